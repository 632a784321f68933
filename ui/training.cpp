#include "ui/training.h"

#include <algorithm>
#include <cmath>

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
#include "game/settings.h"
#include "gesture/acceptance.h"
#include "gesture/gesture_file.h"
#include "gesture/recognizer.h"
#include "modes/fight_gestures.h"
#include "spells/base_spells.h"
#include "spells/database/spell_database.h"
#include "ui/skills_menu.h"
#include "ui/training_ui.h"

using namespace engine;
using Arcwyn::Gestures::GestureFileStem;
using Arcwyn::Gestures::GestureTemplate;

namespace {

constexpr const char* kBookObject = "Skills";
constexpr float kLineDistance = 10.0f;  // in front of the camera
constexpr float kLayoutHeight = 720.0f;  // the panel is laid out for this height and scaled
constexpr float kButtonWidth = 170.0f, kButtonHeight = 108.0f;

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
    if (TrainingUI* ui = UiHandler.get())
        removedToken_ = ui->onRemoved.Subscribe([self = Ref<Training>(this)](const std::string& path) {
            if (Training* t = self.get()) t->Forget(path);
        });
    shipped_ = fight_gestures::ShippedTemplates();
    LoadLearnedGestures();
}

void Training::OnDestroy() {
    if (TrainingUI* ui = UiHandler.get()) ui->onRemoved.Unsubscribe(removedToken_);
}

void Training::LoadLearnedGestures() {
    for (fight_gestures::LearnedDrawing& file : fight_gestures::LearnedDrawings()) {
        AddRow(file.path, file.drawing.name);
        learned_.push_back({file.path, std::move(file.drawing.points), file.drawing.name});
    }
    RebuildTrainingSet();
}

void Training::RebuildTrainingSet() {
    trainingSet = shipped_;
    for (const LearnedRow& row : learned_)
        if (auto t = fight_gestures::FightTemplateOf({row.spellName, row.drawing})) trainingSet.push_back(std::move(*t));
}

void Training::Forget(const std::string& path) {
    std::erase_if(learned_, [&](const LearnedRow& row) { return row.path == path; });
    RebuildTrainingSet();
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

std::string Training::SpellNameOfGesture(const std::string& gestureName) const {
    const auto* db = Arcwyn::Spells::database::SpellDatabase::Instance();
    const Arcwyn::Spells::BaseSpells* spell = db ? db->FindSpellByGesture(gestureName) : nullptr;
    return spell ? spell->SpellName() : gestureName;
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
        if (recognized || freshAfterLearn_) StartDrawingAgain();
        ++strokeId;
        StartStroke();
    }
    if (press.held) AddPoint();
}

void Training::StartDrawingAgain() {
    strokeId = -1;
    recognized = false;
    freshAfterLearn_ = false;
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

Training::Layout Training::PanelLayout() {
    // The controls stand where the classic panel has them, grown to a thumb's size: Recognize,
    // Learn and Back in a column at the top right corner (there 30 pixels high, here 108), the
    // result line at the bottom left. Laid out for a screen 720 pixels high and scaled with its
    // height, like the canvases: a 6-inch phone held sideways is 62.5 mm (20:9) to 74.7 mm
    // (16:9) high, so 108 px is at least 9.3 mm and 30 px text at least 2.6 mm.
    const float k = static_cast<float>(Screen::height()) / kLayoutHeight;
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const float wide = kButtonWidth * k, high = kButtonHeight * k, edge = 10 * k, gap = 10 * k;
    Layout l;
    l.recognize = {w - wide, edge, wide, high};
    l.learn = {w - wide, l.recognize.y + high + gap, wide, high};
    l.back = {w - wide, l.learn.y + high + gap, wide, high};
    l.message = {edge, h - 50 * k, 500 * k, 44 * k};
    l.hint = {edge, l.message.y - 46 * k, static_cast<float>(DrawWidth()) - 2 * edge, 44 * k};
    l.spell = {edge, 56 * k, static_cast<float>(DrawWidth()) - 2 * edge, 44 * k};  // under the box's title
    l.fontSize = static_cast<int>(std::lround(30 * k));
    return l;
}

void Training::OnGui() {
    if (!canDraw) return;
    const Layout layout = PanelLayout();
    Gui::style().fontSize = layout.fontSize;
    // A light veil, so the strokes under it stay easy to see.
    const Color boxColor = Gui::style().boxColor;
    Gui::style().boxColor = Color::Rgb(255, 255, 255, 28);
    Gui::Box(drawArea, "Draw Area");
    Gui::style().boxColor = boxColor;
    Gui::Label(layout.message, message);
    if (Gui::Button(layout.recognize, "Recognize")) Recognize();
    if (Gui::Button(layout.learn, "Learn")) Learn();
    if (Gui::Button(layout.back, "Back")) Back();
    Gui::Label(layout.hint, hint);
    if (!recordingFor.empty()) Gui::Label(layout.spell, RecordingLine(recordingFor));
}

void Training::Recognize() {
    recognized = true;
    // The screen stores y growing downwards; the fight's gestures have it growing upwards.
    std::vector<Arcwyn::Gestures::Point> upright = points;
    for (Arcwyn::Gestures::Point& p : upright) p.y = -p.y;
    // The result line: the nearest gesture's spell and the recognizer's score.
    Arcwyn::Gestures::Classification nearest;
    if (!upright.empty()) nearest = Arcwyn::Gestures::Classify(Arcwyn::Gestures::TemplateFromDrawing(upright, ""), trainingSet);
    message = SpellNameOfGesture(nearest.name) + " " + FormatFloat(nearest.score);
    // Beside it, whether a fight would cast the drawing, judged as the fight judges it.
    Arcwyn::Gestures::AcceptanceRules rules;
    rules.threshold = Arcwyn::Gestures::AcceptanceThreshold(Arcwyn::Settings::Matching());
    rules.minExtent = Arcwyn::Gestures::kSmallestShapeOfScreen * static_cast<float>(std::min(Screen::width(), Screen::height()));
    hint = FightVerdict(Arcwyn::Gestures::JudgeDrawing(upright, trainingSet, rules), rules);
}

std::string Training::FightVerdict(const Arcwyn::Gestures::Judgement& j, const Arcwyn::Gestures::AcceptanceRules& rules) {
    using Arcwyn::Gestures::Verdict;
    const auto percent = [](float score) { return std::to_string(std::lround(100 * score)) + "%"; };
    switch (j.verdict) {
    case Verdict::Casts: return "A fight casts it: " + percent(j.nearest.score) + " close";
    case Verdict::TooSmall: return "A fight would not cast it: too small for a shape";
    case Verdict::NotClose:
        return "A fight would not cast it: " + percent(j.nearest.score) + " close, " + percent(rules.threshold) + " needed";
    case Verdict::TooBusy: return "A fight would not cast it: more ink than the shape takes";
    }
    return {};
}

void Training::Learn() {
    if (points.empty() || newGestureName.empty()) return;
    const std::string path = GesturePath(newGestureName);
    std::string error;
    if (!Arcwyn::Gestures::WriteGestureFile(points, newGestureName, path, &error)) {
        Log("learn: " + error);  // no row for a file that is not there
        newGestureName.clear();
        return;
    }
    // Learning a spell again replaces its file: its old row and drawing go.
    if (TrainingUI* ui = UiHandler.get()) ui->DropRow(path);
    std::erase_if(learned_, [&](const LearnedRow& row) { return row.path == path; });
    AddRow(path, newGestureName);
    learned_.push_back({path, points, newGestureName});
    RebuildTrainingSet();
    hint = "Saved for " + newGestureName;
    newGestureName.clear();
    freshAfterLearn_ = true;
}

void Training::Back() {
    canDraw = false;
    if (TrainingUI* ui = UiHandler.get()) ui->ToggleSkills();
}

void Training::ShowDrawPanel() {
    const SkillsMenu* book = menu.get();
    const Arcwyn::Spells::BaseSpells* spell = book ? book->FindSpellByID(book->currentSkill) : nullptr;
    newGestureName = spell ? spell->SpellName() : std::string();
    recordingFor = newGestureName;
    // A drawing left from an earlier visit of the panel (perhaps for another spell) would be
    // stored with this one's strokes.
    StartDrawingAgain();
    message.clear();
    hint.clear();
    canDraw = true;
    if (TrainingUI* ui = UiHandler.get()) ui->ToggleSkills();
}

void Training::BackToMenu() { LoadScene("Menu"); }
