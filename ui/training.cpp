#include "ui/training.h"

#include "engine/core/float_text.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_api.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/platform/data_folder.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/screen.h"
#include "engine/ui/gui.h"
#include "gesture/gesture_file.h"
#include "gesture/recognizer.h"
#include "spells/base_spells.h"
#include "ui/skills_menu.h"
#include "ui/training_ui.h"

using namespace engine;
using Arcwyn::Gestures::GestureFileStem;
using Arcwyn::Gestures::GestureTemplate;

namespace {

constexpr const char* kBookObject = "Skills";
constexpr float kLineDistance = 10.0f;  // in front of the camera

int DrawWidth() { return Screen::width() - Screen::width() / 3; }

// Where the pointer is pressed this frame: the first finger on phones and tablets; elsewhere the
// first finger while one is down (a touch screen, a phone's browser), else the mouse.
struct Press {
    bool down = false;  // went down this frame
    bool held = false;  // down (also on the frame it went down)
};

Press ReadPress(bool touchScreen) {
    if (touchScreen || Input::touchCount() > 0) {
        if (Input::touchCount() == 0) return {};
        const TouchPhase phase = Input::GetTouch(0).phase;
        const bool held = phase != TouchPhase::Ended && phase != TouchPhase::Canceled;
        return {phase == TouchPhase::Began, held};
    }
    return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0)};
}

}  // namespace

std::string Training::GesturePath(const std::string& spellName) {
    // The spell name is the file name; the shared stem keeps it inside the data folder and
    // within the file-name limit.
    const std::string extension = ".xml";
    return DataFolder() + "/" + GestureFileStem(spellName, extension.size()) + extension;
}

void Training::OnStart() {
    canDraw = false;
    GameObject* book = Find(kBookObject);
    menu = book ? book->GetComponent<SkillsMenu>() : nullptr;
    if (!menu) Log("learning screen: no spell book named Skills");
    platform = Application::isMobilePlatform();
    drawArea = Rect(0, 0, static_cast<float>(DrawWidth()), static_cast<float>(Screen::height()));
    UiHandler = gameObject().GetComponent<TrainingUI>();
    LoadLearnedGestures();
}

void Training::LoadLearnedGestures() {
    for (const std::string& path : ListFiles(DataFolder(), "*.xml")) {
        std::string error;
        auto learned = Arcwyn::Gestures::ReadGestureFromFile(path, &error);
        if (!learned) {
            Log(error);
            return;  // the files after an unreadable one stay unlisted
        }
        const std::string name = learned->name();
        trainingSet.push_back(std::move(*learned));
        AddRow(path, name);
    }
}

// A drawing whose name no spell carries still gets a row (under its own name, without an
// icon), so the player can delete it.
void Training::AddRow(const std::string& path, const std::string& gestureName) {
    TrainingUI* ui = UiHandler.get();
    if (!ui) return;
    const SkillsMenu* book = menu.get();
    const Arcwyn::Spells::BaseSpells* spell = book ? book->FindSpellByName(gestureName) : nullptr;
    if (spell)
        ui->AddGestureToView(path, spell->SpellName(), spell->Icon());
    else
        ui->AddGestureToView(path, gestureName, nullptr);
}

void Training::ReadPointer() {
    if (platform || Input::touchCount() > 0) {
        if (Input::touchCount() > 0) {
            const Vec2 at = Input::GetTouch(0).position;
            virtualKeyPosition = {at.x, at.y, 0};
        }
    } else if (Input::GetMouseButton(0)) {
        const Vec3 at = Input::mousePosition();
        virtualKeyPosition = {at.x, at.y, 0};
    }
}

bool Training::InDrawArea(Vec3 screen) const {
    return screen.x >= 0 && screen.x < static_cast<float>(DrawWidth()) && screen.y >= 0 &&
           screen.y < static_cast<float>(Screen::height());
}

void Training::OnUpdate() {
    ReadPointer();
    if (!InDrawArea(virtualKeyPosition) || !canDraw) return;
    const Press press = ReadPress(platform);
    if (press.down) {
        if (recognized) StartDrawingAgain();
        ++strokeId;
        StartStroke();
    }
    if (press.held) AddPoint();
}

void Training::StartDrawingAgain() {
    strokeId = -1;
    recognized = false;
    points.clear();
    for (const Ref<LineRenderer>& line : gestureLinesRenderer) {
        if (LineRenderer* l = line.get()) {
            l->SetPositionCount(0);
            Destroy(&l->gameObject());
        }
    }
    gestureLinesRenderer.clear();
    currentGestureLineRenderer = nullptr;
}

void Training::StartStroke() {
    vertexCount = 0;
    if (!gestureOnScreenPrefab) return;
    GameObject* copy = Instantiate(*gestureOnScreenPrefab, transform().position(), transform().rotation());
    currentGestureLineRenderer = copy->GetComponent<LineRenderer>();
    gestureLinesRenderer.push_back(currentGestureLineRenderer);
}

void Training::AddPoint() {
    const Vec3 at = virtualKeyPosition;
    points.push_back({at.x, -at.y, strokeId});
    // A press that began outside the area has no line yet: it gets one when it comes in.
    if (!currentGestureLineRenderer) StartStroke();
    LineRenderer* line = currentGestureLineRenderer.get();
    if (!line) return;
    ++vertexCount;
    line->SetPositionCount(vertexCount);
    if (const Camera* camera = Camera::main())
        line->SetPosition(vertexCount - 1, camera->ScreenToWorldPoint({at.x, at.y, kLineDistance}));
}

void Training::OnGui() {
    if (!canDraw) return;
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // A light veil, so the strokes under it stay easy to see.
    const Color boxColor = Gui::style().boxColor;
    Gui::style().boxColor = Color::Rgb(255, 255, 255, 28);
    Gui::Box(drawArea, "Draw Area");
    Gui::style().boxColor = boxColor;
    Gui::Label({10, h - 40, 500, 50}, message);
    if (Gui::Button({w - 100, 10, 100, 30}, "Recognize")) Recognize();
    if (Gui::Button({w - 100, 50, 100, 30}, "Learn")) Learn();
    if (Gui::Button({w - 100, 90, 100, 30}, "Back")) Back();
}

void Training::Recognize() {
    recognized = true;
    // Nothing drawn: nothing to compare, so no template can answer.
    const Arcwyn::Gestures::Classification result =
        points.empty() ? Arcwyn::Gestures::Classification{}
                       : Arcwyn::Gestures::Classify(GestureTemplate(points, ""), trainingSet);
    message = result.name + " " + engine::FormatFloat(result.score);
}

void Training::Learn() {
    if (points.empty() || newGestureName.empty()) return;
    const std::string path = GesturePath(newGestureName);
    trainingSet.emplace_back(points, newGestureName);
    std::string error;
    if (Arcwyn::Gestures::WriteGestureFile(points, newGestureName, path, &error))
        AddRow(path, trainingSet.back().name());
    else
        Log("learn: " + error);  // no row for a file that is not there
    newGestureName.clear();
}

void Training::Back() {
    canDraw = false;
    if (TrainingUI* ui = UiHandler.get()) ui->ToggleSkills();
}

void Training::ShowDrawPanel() {
    const SkillsMenu* book = menu.get();
    const Arcwyn::Spells::BaseSpells* spell = book ? book->FindSpellByID(book->currentSkill) : nullptr;
    newGestureName = spell ? spell->SpellName() : std::string();
    canDraw = true;
    if (TrainingUI* ui = UiHandler.get()) ui->ToggleSkills();
}

void Training::BackToMenu() { LoadScene("Menu"); }
