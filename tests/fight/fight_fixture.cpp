/*
 * Builds a small fight scene in code and plays touches into it, one input event per frame. Loading
 * registers the scene, runs it until the driver and the player character are set up, and then
 * listens for casts, so tests can compare the names of the spells cast. The gesture calls feed the
 * engine's shared input script, which is cleared when the world is destroyed, so one test's
 * touches do not reach the next.
 */
#include "tests/fight/fight_fixture.h"

#include "characters/player.h"
#include "engine/core/scene_api.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/trail_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/window.h"
#include "modes/fight_driver.h"
#include "spells/base_spells.h"
#include "spells/cast.h"
#include "ui/ui_messages.h"

using namespace engine;

namespace fight_testing {

FightWorld::FightWorld() { Screen::SetSize(1280, 720); }

FightWorld::~FightWorld() { Input::Reset(); }

// The scene function copies its arguments, because it runs again whenever "fight" is loaded by
// name, long after this call has returned. The cast listener is attached once, to the player of
// this first load, and a player from a later reload is not heard.
void FightWorld::BuildScene(World& w, FightDriver* (*addDriver)(GameObject&), bool withPlayer, bool testerMod) {
    w.RegisterScene("fight", [=](World& s) {
        Camera::CreateMain(s);

        GameObject* canvas = s.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* button = s.CreateObject("Button", &canvas->transform());
        button->AddComponent<RectTransform>()->Place({0, 1}, {0, 0}, {200, 120}, {0, 1});
        button->AddComponent<Image>();
        button->AddComponent<Button>();
        s.CreateObject("UI")->AddComponent<Arcwyn::UI::UIMessages>();
        GameObject* gameOver = s.CreateObject("GameOver", &canvas->transform());
        gameOver->AddComponent<RectTransform>()->Stretch();
        gameOver->AddComponent<Window>();
        s.CreateObject("Yourscore", &gameOver->transform())->AddComponent<Text>();
        gameOver->SetActive(false);

        GameObject* trail = s.CreateTemplate("Trail");
        // Trails made from this template carry the tag, which is how LiveTrails counts them.
        trail->tag = "Gesture";
        trail->AddComponent<TrailRenderer>();

        GameObject* main = s.CreateObject("Main");
        FightDriver* d = addDriver(*main);
        d->gestureOnScreenPrefab = trail;
        d->testerMod = testerMod;
        if (withPlayer) {
            GameObject* player = s.CreateTemplate("Player");
            player->AddComponent<Arcwyn::Characters::Cast>();
            player->AddComponent<Arcwyn::Characters::Player>();
            d->wannaInstantiate = true;
            d->playerObject = player;
        }
    });
    w.LoadSceneNow("fight");
    driver_ = w.FindObjectOfType<FightDriver>();
    Frames(2);  // driver set-up, then the player's own
    if (Arcwyn::Characters::Player* p = player())
        p->OnCast.Subscribe([this](Arcwyn::Spells::BaseSpells* s) { casts.push_back(s ? s->SpellName() : "?"); });
}

void FightWorld::Begin(Vec2 at) {
    Input::Script().NextFrame().TouchBegin(0, at);
    Frames(1);
}

void FightWorld::Move(Vec2 at) {
    Input::Script().NextFrame().TouchMove(0, at);
    Frames(1);
}

void FightWorld::End(Vec2 at) {
    Input::Script().NextFrame().TouchEnd(0, at);
    Frames(1);
}

// Takes moves + 2 frames and lifts where the last move ended: three moves finish 36 to the right
// of the start.
void FightWorld::Stroke(Vec2 from, int moves) {
    Begin(from);
    Vec2 at = from;
    for (int i = 0; i < moves; ++i) Move(at = at + Vec2{12, 0});
    End(at);
}

int FightWorld::LiveTrails() const { return static_cast<int>(FindGameObjectsWithTag("Gesture").size()); }

// Null when the scene was built without a player character.
Arcwyn::Characters::Player* FightWorld::player() const { return Arcwyn::Characters::Player::Instance.get(); }

}  // namespace fight_testing
