#pragma once
// What the two fight drivers (Main for survival, IngameMain for the map-journey fight) share:
// strokes drawn with a finger or the mouse on a plane facing the camera, a trail per stroke,
// and Cast, which judges the whole drawing (gesture/acceptance.h) and hands the template name to
// the player character — or, for a drawing that is no shape, shows "No match" and lets its
// trails fizzle, at no cost. With quick cast on, the drawing casts by itself kQuickCastSeconds
// of game time after the last stroke lifts. While the game is paused, or a panel (talents, game
// over) is open, nothing is drawn and Cast does nothing; a panel also clears the drawing, while a
// pause keeps it, trails and stroke numbers, for the player to go on with after Resume. The
// drivers differ only in the hooks below.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/render/ray.h"
#include "gesture/acceptance.h"
#include "gesture/gesture_template.h"
#include "gesture/point.h"

namespace engine {
class Text;
class Window;
}
namespace Arcwyn::Characters {
class Player;
}

class FightDriver : public engine::Component {
public:
    engine::Ref<engine::GameObject> gestureOnScreenPrefab;  // trail template, tagged "Gesture"
    engine::Ref<engine::GameObject> thisTrail;
    engine::Vec3 startPos{};
    engine::Plane objPlane;
    bool pause = false;
    Arcwyn::Gestures::TrainingSet trainingSet;
    std::vector<Arcwyn::Gestures::Point> points;
    int strokeId = -1;
    engine::Ref<Arcwyn::Characters::Player> player;
    bool testerMod = false;
    bool wannaInstantiate = false;
    engine::Ref<engine::GameObject> playerObject;
    std::string newGestureName;
    // The game-over panel (Main::widget): shown when the player character found at set-up dies.
    static engine::Ref<engine::Window> widget;

    // Long enough to lift the finger and start the next stroke of a multi-stroke shape.
    static constexpr float kQuickCastSeconds = 0.5f;

    void OnStart() override;
    void OnUpdate() override;
    void DigestState(engine::StateDigest& digest) const override;

    // Forgets the drawing: its trails go, its points and stroke number are reset.
    void ClearDrawing();
    // How the last Cast judged its drawing.
    const Arcwyn::Gestures::Judgement& lastJudgement() const { return lastJudgement_; }
    // The rules a drawing is judged by now: the player's strictness, and the smallest shape
    // measured on this screen in world units.
    Arcwyn::Gestures::AcceptanceRules CurrentRules() const;

    // A line on the HUD's timed message line ("No match", "Second chance!"), cleared after 2 s.
    static void ShowMessage(const std::string& message);

    // Bound to the scene's controls.
    void Cast();
    void Save();
    void SetGestureName(const engine::Text& text);
    Arcwyn::Gestures::TrainingSet GetTrainingSet() const { return trainingSet; }
    void Pause();
    void PostScore();

protected:
    FightDriver() = default;
    FightDriver(const FightDriver&) = default;

    // First thing at set-up: Main records the game-over panel, IngameMain holds itself off.
    virtual void PrepareSetUp() = 0;
    // After the pointer passed the UI test: whether input is taken this frame.
    virtual bool AcceptsInput() = 0;
    // The name sent with the score.
    virtual std::string PlayerName() const = 0;

private:
    void CreatePlayerCharacter();
    void FindPlayerCharacter();
    void LoadTrainingSet();
    engine::GameObject* NewTrail() const;
    void Draw(bool began, engine::Vec3 screen);
    // Paused, or a panel that stops the fight is open.
    bool HeldOff() const;
    // The talent panel or the game-over panel is open.
    bool APanelStopsTheFight() const;
    // A drawing that casts nothing: "No match", and its trails fizzle out.
    void Reject();
    void RunQuickCast(bool strokeLifted);
    void SoundTheStroke(bool drawing, bool began, engine::Vec3 screen);

    Arcwyn::Gestures::Judgement lastJudgement_;
    double quickCastAt_ = -1;  // game time the drawing casts itself; < 0: not armed
    engine::Vec3 strokeScreen_{};  // the pointer at the last frame, for the stroke's speed
};
