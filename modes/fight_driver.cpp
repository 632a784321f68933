#include "modes/fight_driver.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "characters/player.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/core/run_report.h"
#include "engine/core/scene_api.h"
#include "engine/core/state_digest.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/resources.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "engine/ui/window.h"
#include "game/constants.h"
#include "game/settings.h"
#include "game/sound_cues.h"
#include "gesture/gesture_file.h"
#include "modes/drawing_fizzle.h"
#include "modes/fight_gestures.h"
#include "modes/survival_motor.h"
#include "services/leaderboard/post.h"
#include "spells/base_spells.h"
#include "spells/cast.h"
#include "spells/database/spell_database.h"
#include "spells/message_line.h"

using namespace engine;
using Arcwyn::Characters::Player;
using Arcwyn::Gestures::GestureFileStem;
using Arcwyn::Gestures::GestureTemplate;

namespace {

constexpr const char* kGestureTag = "Gesture";
constexpr const char* kMissMessage = "No match";
constexpr const char* kSaveFailedMessage = "Could not save, try again";

// The pointer this frame: touch 0 when a finger is down, else the mouse.
struct PointerFrame {
    bool began = false;      // a stroke starts
    bool continues = false;  // a stroke goes on (finger moved, mouse button held)
    bool lifted = false;     // the finger or the button came up this frame
    bool down = false;       // a finger touches, or the button is held
    Vec3 screen{};
    int fingerId = -1;  // the touch's, or -1: the mouse
    // Whether the pointer is over the UI: a hit test of the whole UI, so asked only when a
    // stroke starts or goes on.
    bool OverUi() const {
        return fingerId >= 0 ? EventSystem::IsPointerOverGameObject(fingerId) : EventSystem::IsPointerOverGameObject();
    }
};

PointerFrame ReadPointer() {
    PointerFrame p;
    if (Input::touchCount() > 0) {
        const Touch touch = Input::GetTouch(0);
        p.began = touch.phase == TouchPhase::Began;
        p.continues = touch.phase == TouchPhase::Moved;
        p.lifted = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        p.down = !p.lifted;
        p.screen = {touch.position.x, touch.position.y, 0};
        p.fingerId = touch.fingerId;
        return p;
    }
    p.began = Input::GetMouseButtonDown(0);
    p.continues = Input::GetMouseButton(0);
    p.lifted = Input::GetMouseButtonUp(0);
    p.down = p.continues;
    p.screen = Input::mousePosition();
    p.screen.z = 0;
    return p;
}

// The point of the drawing plane under a screen point, if the camera's ray meets it in front.
std::optional<Vec3> PointOnPlane(const Plane& plane, Vec3 screen) {
    const Camera* camera = Camera::main();
    if (!camera) return std::nullopt;
    const Ray ray = camera->ScreenPointToRay(screen);
    float enter = 0;
    if (!plane.Raycast(ray, enter)) return std::nullopt;
    return ray.GetPoint(enter);
}

// Whether a spell of the catalogue is cast by this gesture name.
bool AnySpellAnswers(const std::string& gestureName) {
    const auto* db = Arcwyn::Spells::database::SpellDatabase::Instance();
    return db && db->FindSpellByGesture(gestureName);
}

// A drawing that casts nothing: the no-match sound and "No match" on the message line.
void ShowMiss() {
    Arcwyn::Sound::NoMatch();
    FightDriver::ShowMessage(kMissMessage);
}

std::string Describe(const Player* p) {
    return p ? p->gameObject().name + " (Player)" : std::string();
}

}  // namespace

Ref<Window> FightDriver::widget;
namespace {
const engine::ProcessReset kResetWidget{"FightDriver::widget", [] { FightDriver::widget = nullptr; }};
}  // namespace

void FightDriver::ShowMessage(const std::string& message) {
    GameObject* ui = Find("UI");
    auto* messages = ui ? ui->GetComponent<Arcwyn::Spells::MessageLine>() : nullptr;
    if (!messages) return;
    messages->ErrorMessage(Arcwyn::Constant::Constants::AI_MESSAGE, message, "");  // cleared after 2 s
    // ErrorMessage writes "message{spell}"; these name no spell, so the braces go.
    if (GameObject* line = Find(Arcwyn::Constant::Constants::AI_MESSAGE))
        if (auto* text = line->GetComponentInChildren<Text>()) text->text = message;
}

void FightDriver::OnStart() {
    PrepareSetUp();
    if (wannaInstantiate) CreatePlayerCharacter();
    FindPlayerCharacter();
    if (Player* p = player.get())
        p->OnDied.Subscribe([] {
            if (Window* panel = widget.get()) panel->Show();
        });
    if (const Camera* camera = Camera::main())
        objPlane = Plane(-camera->transform().forward(), transform().position());
    thisTrail = gestureOnScreenPrefab;
    LoadTrainingSet();
}

void FightDriver::CreatePlayerCharacter() {
    const Camera* camera = Camera::main();
    if (!playerObject || !camera) {
        Log("fight driver: no player template or camera to create the player character");
        return;
    }
    const Vec3 corner = camera->ScreenToWorldPoint({0, 0, 0});
    Instantiate(*playerObject, {corner.x + 1.0f, corner.y + 2.0f, 0}, Quat::Identity());
}

void FightDriver::FindPlayerCharacter() {
    player = FindObjectOfType<Player>();
    Log("player" + Describe(player.get()));
}

void FightDriver::LoadTrainingSet() {
    if (testerMod) {
        const std::string& folder = DataFolder();
        Log(folder);
        for (const std::string& path : ListFiles(folder, "*.xml")) {
            std::string error;
            auto t = Arcwyn::Gestures::ReadGestureFromFile(path, &error);
            if (!t) {
                Log(error);
                return;
            }
            trainingSet.push_back(std::move(*t));
        }
        return;
    }
    trainingSet = fight_gestures::FightTrainingSet();
}

void FightDriver::OnUpdate() {
    const PointerFrame pointer = ReadPointer();
    // The panels end the drawing (there is nothing under them to go on with); a pause only
    // holds it, so that a drawing begun before the pause goes on after it.
    if (APanelStopsTheFight()) ClearDrawing();
    const bool heldOff = HeldOff();
    const bool drawing = !heldOff && AcceptsInput() && (pointer.began || pointer.continues) && !pointer.OverUi();
    SoundTheStroke(drawing, pointer.began, pointer.screen);
    if (heldOff) return;
    if (drawing) Draw(pointer.began, pointer.screen);
    if (pointer.down) quickCastAt_ = -1;  // a stroke in progress: the drawing is not finished
    RunQuickCast(pointer.lifted);
}

// A stroke begins (no point recorded), or goes on with the point under the pointer.
void FightDriver::Draw(bool began, Vec3 screen) {
    if (began) {
        if (const auto hit = PointOnPlane(objPlane, screen)) startPos = *hit;
        thisTrail = NewTrail();
        ++strokeId;
        return;
    }
    const auto hit = PointOnPlane(objPlane, screen);
    if (!hit) return;
    points.push_back({hit->x, hit->y, strokeId});
    if (GameObject* trail = thisTrail.get())
        trail->transform().SetPosition(*hit);
    else
        thisTrail = NewTrail();
}

void FightDriver::RunQuickCast(bool strokeLifted) {
    if (!Arcwyn::Settings::kQuickCast.Get()) {
        quickCastAt_ = -1;
        return;
    }
    if (strokeLifted && strokeId >= 0) quickCastAt_ = Time::time() + kQuickCastSeconds;
    if (quickCastAt_ >= 0 && Time::time() >= quickCastAt_) Cast();
}

bool FightDriver::HeldOff() const { return pause || APanelStopsTheFight(); }

bool FightDriver::APanelStopsTheFight() const {
    if (const SurvivalMotor* motor = SurvivalMotor::Instance.get(); motor && motor->AIPause()) return true;
    const Window* gameOver = widget.get();
    return gameOver && gameOver->isOpen();
}

void FightDriver::ClearDrawing() {
    quickCastAt_ = -1;
    if (points.empty() && strokeId == -1) return;
    for (GameObject* trail : FindGameObjectsWithTag(kGestureTag)) Destroy(trail);
    strokeId = -1;
    points.clear();
}

Arcwyn::Gestures::AcceptanceRules FightDriver::CurrentRules() const {
    Arcwyn::Gestures::AcceptanceRules rules;
    rules.threshold = Arcwyn::Gestures::AcceptanceThreshold(Arcwyn::Settings::Matching());
    // The screen's shorter side in world units, on the drawing plane.
    const float side = static_cast<float>(std::min(Screen::width(), Screen::height()));
    const auto from = PointOnPlane(objPlane, {0, 0, 0}), to = PointOnPlane(objPlane, {side, 0, 0});
    if (from && to) rules.minExtent = Arcwyn::Gestures::kSmallestShapeOfScreen * (*to - *from).Length();
    return rules;
}

// The stroke's sound follows the finger: its speed in screen heights a second.
void FightDriver::SoundTheStroke(bool drawing, bool began, Vec3 screen) {
    float speed = 0.0f;
    if (drawing && !began && Time::unscaledDeltaTime() > 0.0f && Screen::height() > 0)
        speed = std::hypot(screen.x - strokeScreen_.x, screen.y - strokeScreen_.y) / Time::unscaledDeltaTime() / static_cast<float>(Screen::height());
    strokeScreen_ = screen;
    const Camera* camera = Camera::main();
    Arcwyn::Sound::Stroke(speed, camera ? camera->ScreenToWorldPoint(screen).x : 0.0f);
}

GameObject* FightDriver::NewTrail() const {
    if (!gestureOnScreenPrefab) return nullptr;
    return Instantiate(*gestureOnScreenPrefab, startPos, Quat::Identity());
}

void FightDriver::Cast() {
    quickCastAt_ = -1;
    // Nothing drawn since the last cast: nothing to judge. A tap began a stroke and is judged.
    if (HeldOff() || (points.empty() && strokeId == -1)) return;
    if (!player) {
        Log("cast: no player character in the scene");
        return;
    }
    lastJudgement_ = Arcwyn::Gestures::JudgeDrawing(points, trainingSet, CurrentRules());
    if (!lastJudgement_.casts()) {
        Reject();
        return;
    }
    ClearDrawing();
    Log(Describe(player.get()));
    player->Casting(lastJudgement_.nearest.name);
    if (!AnySpellAnswers(lastJudgement_.nearest.name)) ShowMiss();
}

void FightDriver::Reject() {
    for (GameObject* trail : FindGameObjectsWithTag(kGestureTag)) {
        trail->tag = "Untagged";  // no longer part of a drawing
        trail->AddComponent<DrawingFizzle>();
    }
    thisTrail = nullptr;  // a fizzling trail follows no finger
    strokeId = -1;
    points.clear();
    RunReport::Add("no_match", 1);
    ShowMiss();
}

void FightDriver::Save() {
    if (points.empty()) {
        Log("save: nothing drawn");
        return;
    }
    const std::string stamp = "-" + std::to_string(LocalFileTime()) + ".xml";
    const std::string path = DataFolder() + "/" + GestureFileStem(newGestureName, stamp.size()) + stamp;
    std::string error;
    if (!Arcwyn::Gestures::WriteGestureFile(points, newGestureName, path, &error)) {
        // Nothing is added and the name stays, so that the player can try again.
        Log("save: " + error);
        ShowMessage(kSaveFailedMessage);
        return;
    }
    trainingSet.push_back(Arcwyn::Gestures::TemplateFromDrawing(points, newGestureName));
    newGestureName.clear();
}

void FightDriver::SetGestureName(const Text& text) { newGestureName = text.text; }

void FightDriver::Pause() {
    if (Time::timeScale() != 0) {
        pause = true;
        Time::SetTimeScale(0);
    } else {
        pause = false;
        Time::SetTimeScale(1);
    }
}

void FightDriver::PostScore() {
    auto* post = gameObject().GetComponent<Post>();
    Player* p = Player::Instance.get();
    if (!post || !p) {
        Log("post score: no leaderboard client or no player character");
        return;
    }
    post->SendGameData(SurvivalMotor::matchID, PlayerName(), p->score);
}

void FightDriver::DigestState(engine::StateDigest& digest) const {
    digest.Value(pause);
    digest.Values(points);
    digest.Value(strokeId);
    digest.Value(quickCastAt_);
}
