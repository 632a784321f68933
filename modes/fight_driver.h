#pragma once
// What the two fight drivers (Main for survival, IngameMain for the map-journey fight) share:
// strokes drawn with a finger or the mouse on a plane facing the camera, a trail per stroke,
// and Cast, which classifies the whole drawing and hands the template name to the player
// character. The drivers differ only in the hooks below.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/render/ray.h"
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

    void OnStart() override;
    void OnUpdate() override;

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
    void SoundTheStroke(bool drawing, bool began, engine::Vec3 screen);

    engine::Vec3 strokeScreen_{};  // the pointer at the last frame, for the stroke's speed
};
