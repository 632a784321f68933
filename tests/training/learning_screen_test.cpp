// The gesture learning screen on a small scene: the spell book ("Skills"), the book's window
// ("Canvas" with a canvas group), the Training and TrainingUI components on one object with a
// list and its row template, a stroke-line template and a camera. Drawn with the scripted mouse.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/float_text.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/data_folder.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/gui.h"
#include "engine/ui/image.h"
#include "engine/ui/presentation.h"
#include "engine/ui/text.h"
#include "gesture/gesture_file.h"
#include "gesture/recognizer.h"
#include "modes/fight_gestures.h"
#include "spells/database/spell_database.h"
#include "tests/support/test_support.h"
#include "tests/training/training_catalogue.h"
#include "ui/skills_menu.h"
#include "ui/training.h"
#include "ui/training_ui.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Input positions count from the bottom-left. At 1280×720 the drawing area is 854 pixels wide, so
// x = 300 lies inside it and 1100 outside.
constexpr Vec2 kInArea{300, 400};
constexpr Vec2 kOutside{1100, 400};  // the right third

// One entry per point, so a single comparison checks both the number of points and the stroke each
// belongs to.
std::vector<int> StrokeIds(const Training& t) {
    std::vector<int> ids;
    for (const auto& p : t.points) ids.push_back(p.strokeId);
    return ids;
}

// Each test sets the screen size, writes the gesture files it needs, calls Open and then drives
// the screen through scripted input or direct calls. The world runs only when a helper or the test
// steps a frame.
class LearningScreenTest : public ::testing::Test {
protected:
    void SetUp() override { SetLogToStderr(false); }
    // Input is global, so what one test scripted or left pressed would otherwise reach the next.
    void TearDown() override { Input::Reset(); }

    // Called by the test and not by SetUp, because the screen measures its drawing area and lists
    // the learned files as it starts: the screen size and files must be in place before.
    void Open() {
        world.Build([&] {
            Camera::CreateMain(world);

            GameObject* canvas = world.CreateObject("Canvas");
            canvas->AddComponent<Canvas>();
            canvas->AddComponent<CanvasGroup>();
            book = world.CreateObject("Skills")->AddComponent<SkillsMenu>();

            GameObject* content = world.CreateObject("Rows");
            GameObject* row = world.CreateObject("Row", &content->transform());
            world.CreateObject("Icon", &row->transform())->AddComponent<Image>();
            world.CreateObject("Name", &row->transform())->AddComponent<Text>();
            world.CreateObject("Delete", &row->transform())->AddComponent<Button>();
            // The sample row is only there to be copied; inactive, it does not appear as an entry
            // of its own.
            row->SetActive(false);

            GameObject* stroke = world.CreateTemplate("Stroke");
            stroke->AddComponent<LineRenderer>();

            GameObject* screen = world.CreateObject("Training");
            training = screen->AddComponent<Training>();
            ui = screen->AddComponent<TrainingUI>();
            // The references are wired inside Build, before the first frame runs the components
            // that use them.
            training->gestureOnScreenPrefab = stroke;
            ui->scrollContent = content;
            ui->scrollContentSample = row;
        });
        // The screen is ready for checks only after this frame.
        world.Frames(1);
    }

    // Each of these three puts one event on the next frame and runs that frame, so events are
    // never merged and the game has handled each one on return.
    void Down(Vec2 at) { Input::Script().NextFrame().MouseDown(0, at); world.Frames(1); }
    void MoveTo(Vec2 at) { Input::Script().NextFrame().MouseMove(at); world.Frames(1); }
    void Up(Vec2 at) { Input::Script().NextFrame().MouseUp(0, at); world.Frames(1); }
    // A stroke from `from`, `moves` steps of `step`.
    void Stroke(Vec2 from, Vec2 step, int moves = 6) {
        // Inside the area a stroke gives moves + 1 points: one for the press and one for each
        // move. The release repeats the last position and adds none, so the default stroke has 7
        // points.
        Down(from);
        Vec2 at = from;
        for (int i = 0; i < moves; ++i) MoveTo(at = at + step);
        Up(at);
    }
    // A click at the centre of an immediate-mode rectangle (pixels from the top-left).
    void ClickGui(const Rect& r) {
        // GUI rectangles count y downwards and input counts it upwards: on a 720-pixel screen a
        // rectangle with y 10 and height 40 is clicked at 720 - 30 = 690. The point is worked out
        // before any frame runs, since r may refer to an element of the last GUI pass.
        const Vec2 at{r.x + r.width / 2, static_cast<float>(Screen::height()) - (r.y + r.height / 2)};
        Down(at);
        Up(at);
    }

    // The list also holds the sample named "Row"; going by the "(Clone)" name counts only the rows
    // made from it.
    std::vector<GameObject*> Rows() const {
        std::vector<GameObject*> rows;
        for (Transform* child : ui->scrollContent->transform().children())
            if (child->gameObject().name == "Row(Clone)") rows.push_back(&child->gameObject());
        return rows;
    }
    static std::string RowName(GameObject* row) { return row->GetComponentInChildren<Text>()->text; }
    // Invokes the button's handler directly, without a mouse click, so a row's place on the screen
    // does not matter.
    static void ClickDelete(GameObject* row) { row->GetComponentInChildren<Button>()->onClick.Invoke(); }
    const CanvasGroup& BookWindow() const { return *world.Find("Canvas")->GetComponent<CanvasGroup>(); }
    // Asked for at run time, so the expected totals stay right when shipped gestures are added or
    // removed.
    static size_t Shipped() { return fight_gestures::ShippedTemplates().size(); }
    // Lists every entry of the data folder, whatever its extension, so a stray file fails the
    // comparison too. Directory order is unspecified; with more than one name expected, the result
    // would need sorting.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(world.dataDir)) names.push_back(e.path().filename().string());
        return names;
    }
    // Opens the drawing panel for the spell with this id.
    void PanelFor(int id) {
        // The skill must be chosen first: ShowDrawPanel takes the name to learn from the book's
        // current skill.
        book->currentSkill = id;
        training->ShowDrawPanel();
    }

    // Members are destroyed in reverse order, so the catalogue outlives the world whose components
    // use its spells, and the presentation goes before the world it refers to.
    training_test::TrainingCatalogue catalogue;
    testing_support::TestWorld world;
    Presentation presentation{world};
    LogCapture log;
    // These three are null until Open and belong to the world.
    SkillsMenu* book = nullptr;
    Training* training = nullptr;
    TrainingUI* ui = nullptr;
};

TEST_F(LearningScreenTest, SetUpMeasuresTheAreaAndListsTheLearnedFiles) {
    Screen::SetSize(1280, 720);
    const auto fire = catalogue.Bolt(Arcwyn::Spells::DamageTypes::Fire);
    const std::vector<Arcwyn::Gestures::Point> drawing{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
    // The files are written before Open because the screen reads them as it starts. One carries a
    // spell's name, the other a name no spell has.
    ASSERT_TRUE(Arcwyn::Gestures::WriteGestureFile(drawing, fire->SpellName(), world.dataDir + "/a.xml"));
    ASSERT_TRUE(Arcwyn::Gestures::WriteGestureFile(drawing, "Nobody", world.dataDir + "/b.xml"));
    Open();
    EXPECT_FALSE(training->canDraw);
    EXPECT_EQ(training->menu.get(), book);
    EXPECT_EQ(training->UiHandler.get(), ui);
    // The right third is left to the panel: 1280 / 3 is 426 in whole numbers, so the area is 854
    // wide.
    EXPECT_EQ(training->drawArea, (Rect{0, 0, 1280 - 426, 720}));
    // Recognize compares with the fight's gestures: the shipped ones, and the learned drawing
    // that names a spell.
    ASSERT_EQ(training->trainingSet.size(), Shipped() + 1);
    // Learned drawings come after the shipped ones. The file stores the spell's name, but the set
    // uses its gesture name, as the fight does.
    EXPECT_EQ(training->trainingSet.back().name(), fire->GestureName());
    std::vector<GameObject*> rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    // The listing order of the two files is not fixed, so the spell's row is moved to the front
    // before the checks.
    if (RowName(rows[0]) != fire->SpellName()) std::swap(rows[0], rows[1]);  // in listing order
    EXPECT_EQ(RowName(rows[0]), fire->SpellName());
    EXPECT_EQ(rows[0]->GetComponentInChildren<Image>()->sprite.get(), training_test::TrainingCatalogue::IconSprite(*fire));
    // A drawing no spell owns keeps a row under its own name, so it can still be deleted.
    EXPECT_EQ(RowName(rows[1]), "Nobody");
    EXPECT_EQ(rows[1]->GetComponentInChildren<Image>()->sprite, nullptr);
}

TEST_F(LearningScreenTest, AnUnreadableFileStopsTheListingThere) {
    Screen::SetSize(1280, 720);
    const std::vector<Arcwyn::Gestures::Point> drawing{{0, 0, 0}, {1, 1, 0}};
    ASSERT_TRUE(Arcwyn::Gestures::WriteGestureFile(drawing, "Fire Bolt", world.dataDir + "/a.xml"));
    // The text breaks off inside a tag, so it cannot be parsed as XML.
    std::ofstream(world.dataDir + "/b.xml") << "<Gesture Name=";
    ASSERT_TRUE(Arcwyn::Gestures::WriteGestureFile(drawing, "Ice Bolt", world.dataDir + "/c.xml"));
    // Counted from the same listing the screen uses, so the test holds in any order: a, b, c gives
    // 1, c, a, b gives 2, and b first gives 0.
    size_t readable = 0;  // the files listed before the broken one
    for (const std::string& path : ListFiles(world.dataDir, "*.xml")) {
        if (fs::path(path).filename() == "b.xml") break;
        ++readable;
    }
    Open();
    // The same count serves for gestures and rows only because both readable files name spells of
    // the catalogue; a file with an unknown name would add a row but no gesture.
    EXPECT_EQ(training->trainingSet.size(), Shipped() + readable);
    EXPECT_EQ(Rows().size(), readable);
    // The file that stopped the listing has to be named in the log.
    EXPECT_TRUE(std::any_of(log.lines().begin(), log.lines().end(),
                            [](const std::string& line) { return line.find("b.xml") != std::string::npos; }));
}

TEST_F(LearningScreenTest, PanelHidesTheBookAndBackShowsIt) {
    Screen::SetSize(1280, 720);
    Open();
    PanelFor(2);
    EXPECT_TRUE(training->canDraw);
    EXPECT_EQ(training->newGestureName, catalogue.ById(2)->SpellName());
    EXPECT_EQ(BookWindow().alpha, 0.0f);
    EXPECT_FALSE(BookWindow().interactable);
    EXPECT_FALSE(BookWindow().blocksRaycasts);

    world.Frames(1);
    const std::vector<Gui::Element>& pass = Gui::lastPass();
    ASSERT_EQ(pass.size(), 7u);
    EXPECT_EQ(pass[0].kind, Gui::Element::Kind::Box);
    EXPECT_EQ(pass[0].text, "Draw Area");
    EXPECT_EQ(pass[0].rect, training->drawArea);
    const Training::Layout layout = Training::PanelLayout();
    EXPECT_EQ(pass[1].rect, layout.message);
    EXPECT_EQ(pass[2].text, "Recognize");
    EXPECT_EQ(pass[2].rect, layout.recognize);
    EXPECT_EQ(pass[3].text, "Learn");
    EXPECT_EQ(pass[3].rect, layout.learn);
    EXPECT_EQ(pass[4].text, "Back");
    EXPECT_EQ(pass[4].rect, layout.back);
    EXPECT_EQ(pass[5].rect, layout.hint);
    // The panel says which spell it records for.
    EXPECT_EQ(pass[6].kind, Gui::Element::Kind::Label);
    EXPECT_EQ(pass[6].text, "Recording: " + catalogue.ById(2)->SpellName());
    EXPECT_EQ(pass[6].rect, layout.spell);

    ClickGui(pass[4].rect);
    EXPECT_FALSE(training->canDraw);
    EXPECT_EQ(BookWindow().alpha, 1.0f);
    EXPECT_TRUE(BookWindow().interactable);
    EXPECT_TRUE(BookWindow().blocksRaycasts);
    world.Frames(1);
    EXPECT_TRUE(Gui::lastPass().empty());
}

// Recognize, Learn and Back stand as the classic panel has them, a column in the top right
// corner in that order, grown to a thumb's size; the result line stays at the bottom left.
TEST_F(LearningScreenTest, TheControlsAreAThumbSizedColumnInTheTopRightCorner) {
    for (const Vec2 size : {Vec2{1280, 720}, Vec2{1600, 720}, Vec2{2400, 1080}}) {
        Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
        const Training::Layout l = Training::PanelLayout();
        const float k = size.y / 720;
        SCOPED_TRACE(size.x);
        for (const Rect& button : {l.recognize, l.learn, l.back}) {
            EXPECT_FLOAT_EQ(button.x + button.width, size.x);  // at the right edge
            EXPECT_GE(button.height, 104 * k);                   // 9 mm on a phone
            EXPECT_GE(button.width, 104 * k);
        }
        EXPECT_NEAR(l.recognize.y, 10 * k, 1e-3f);
        EXPECT_GT(l.learn.y, l.recognize.y + l.recognize.height);
        EXPECT_GT(l.back.y, l.learn.y + l.learn.height);
        EXPECT_LE(l.back.y + l.back.height, 366 * k);  // above the list of learned drawings
        EXPECT_NEAR(l.message.x, 10 * k, 1e-3f);
        EXPECT_LE(l.message.y + l.message.height, size.y);
        EXPECT_GE(l.message.y, size.y - 50 * k - 1e-3f);
    }
}

TEST_F(LearningScreenTest, NothingIsDrawnWhileThePanelIsClosed) {
    Screen::SetSize(1280, 720);
    Open();
    // Starts inside the area, so only the closed panel can be what keeps the points away.
    Stroke(kInArea, {10, 0});
    EXPECT_TRUE(training->points.empty());
    EXPECT_TRUE(training->gestureLinesRenderer.empty());
}

TEST_F(LearningScreenTest, PointsKeepScreenXAndNegatedYWithALinePerStroke) {
    Screen::SetSize(1280, 720);
    Open();
    PanelFor(1);
    Stroke(kInArea, {0, 20}, 3);  // upwards on the screen
    ASSERT_EQ(training->points.size(), 4u);
    for (size_t i = 0; i < training->points.size(); ++i) {
        EXPECT_FLOAT_EQ(training->points[i].x, kInArea.x);
        // y is stored negated: the press at 400 and moves to 420, 440 and 460 give -400, -420,
        // -440 and -460.
        EXPECT_FLOAT_EQ(training->points[i].y, -(kInArea.y + 20.0f * static_cast<float>(i)));
    }
    ASSERT_EQ(training->gestureLinesRenderer.size(), 1u);
    const LineRenderer& line = *training->gestureLinesRenderer[0];
    ASSERT_EQ(line.positionCount(), 4);
    // The line's last vertex belongs to the third move, 400 + 3 * 20 = 460, turned into world
    // coordinates by the same camera.
    const Vec3 expected = Camera::main()->ScreenToWorldPoint({kInArea.x, kInArea.y + 60, 10});
    EXPECT_FLOAT_EQ(line.GetPosition(3).y, expected.y);
    EXPECT_FLOAT_EQ(line.GetPosition(3).x, expected.x);
}

TEST_F(LearningScreenTest, AFingerDrawsWhereTheMouseWouldOffPhonesToo) {
    // A touch screen on a desktop, or a phone's browser: the first finger draws like the mouse.
    Screen::SetSize(1280, 720);
    Open();
    PanelFor(1);
    Input::Script().NextFrame().TouchBegin(0, kInArea);
    world.Frames(1);
    for (int i = 1; i <= 3; ++i) {
        Input::Script().NextFrame().TouchMove(0, kInArea + Vec2{15.0f * static_cast<float>(i), 0});
        world.Frames(1);
    }
    Input::Script().NextFrame().TouchEnd(0, kInArea + Vec2{45, 0});
    // One frame handles the lift and one more follows, to show that nothing is added to the
    // drawing afterwards.
    world.Frames(2);
    // A lower bound: the press and three moves give at least 4 points, and the test leaves open
    // whether the lift adds one.
    ASSERT_GE(training->points.size(), 4u);
    EXPECT_FLOAT_EQ(training->points.front().x, kInArea.x);
    EXPECT_FLOAT_EQ(training->points.back().x, kInArea.x + 45);
    // Every point must carry stroke 0, so the finger's drawing was not split or taken for several
    // strokes.
    EXPECT_EQ(StrokeIds(*training), std::vector<int>(training->points.size(), 0));
    EXPECT_EQ(training->gestureLinesRenderer.size(), 1u);
}

TEST_F(LearningScreenTest, PressOutsideTheAreaStartsNoStrokeButAHeldPointerDrawsInside) {
    Screen::SetSize(1280, 720);
    Open();
    PanelFor(1);
    Down(kOutside);
    EXPECT_TRUE(training->points.empty());
    // -1 means that no stroke has begun since the drawing was last cleared; only a press inside
    // the area raises it.
    EXPECT_EQ(training->strokeId, -1);
    MoveTo({700, 400});  // inside the left two thirds, button still held
    MoveTo({680, 400});
    Up({680, 400});
    // The two moves inside the area are kept although no press started a stroke, so they carry the
    // id -1. The release adds no point.
    EXPECT_EQ(StrokeIds(*training), (std::vector<int>{-1, -1}));
    // The held pointer still gets a line to draw on, without a press to create it.
    EXPECT_EQ(training->gestureLinesRenderer.size(), 1u);
}

// The result line is the nearest gesture's spell, a blank and the recognizer's score as a
// number; the line above it says whether a fight would cast the drawing.
TEST_F(LearningScreenTest, RecognizeShowsTheNearestSpellAndTheScoreAndWhatAFightWouldDo) {
    Screen::SetSize(1280, 720);
    Open();
    PanelFor(1);
    training->Recognize();  // nothing drawn
    EXPECT_EQ(training->message, "No match 0");
    EXPECT_EQ(training->hint, "A fight would not cast it: too small for a shape");

    Stroke(kInArea, {1, 0}, 2);  // a tap-sized dab
    training->Recognize();
    EXPECT_TRUE(training->recognized);
    EXPECT_EQ(training->hint, "A fight would not cast it: too small for a shape");

    // A V, as the fight would have it (y up), and the score the recognizer gives it.
    Down(kInArea);
    for (int i = 1; i <= 10; ++i) MoveTo(kInArea + Vec2{12.0f * static_cast<float>(i), -22.0f * static_cast<float>(i)});
    for (int i = 1; i <= 10; ++i) MoveTo(kInArea + Vec2{120.0f + 12.0f * static_cast<float>(i), -220.0f + 22.0f * static_cast<float>(i)});
    Up(kInArea + Vec2{240, 0});
    std::vector<Arcwyn::Gestures::Point> upright = training->points;
    for (auto& p : upright) p.y = -p.y;
    const Arcwyn::Gestures::Classification nearest =
        Arcwyn::Gestures::Classify(Arcwyn::Gestures::TemplateFromDrawing(upright, ""), training->trainingSet);
    // This small catalogue has no spell drawn with a V: the line names the gesture itself.
    ASSERT_EQ(nearest.name, "V");
    ASSERT_EQ(Arcwyn::Spells::database::SpellDatabase::Instance()->FindSpellByGesture("V"), nullptr);
    training->Recognize();
    EXPECT_EQ(training->message, "V " + FormatFloat(nearest.score));
    EXPECT_EQ(training->message.find('%'), std::string::npos);
    EXPECT_EQ(training->hint.rfind("A fight casts it: ", 0), 0u) << training->hint;

    // A tight scratch-out, back and forth: a fight casts nothing.
    Down(kInArea);
    for (int i = 1; i <= 16; ++i) MoveTo(kInArea + Vec2{i % 2 ? 220.0f : 0.0f, 14.0f * static_cast<float>(i)});
    Up(kInArea + Vec2{0, 224});
    training->Recognize();
    EXPECT_EQ(training->hint.rfind("A fight would not cast it: ", 0), 0u) << training->hint;
}

TEST_F(LearningScreenTest, RecognizeFindsADrawingLearnedInTheSameVisit) {
    Screen::SetSize(1280, 720);
    Open();
    PanelFor(1);
    Stroke(kInArea, {10, 5});
    training->Learn();
    // Its result does not matter here: it marks the drawing as finished, so the next press clears
    // the points.
    training->Recognize();
    Stroke(kInArea + Vec2{0, -100}, {10, 5});  // a new drawing: the same stroke lower down
    // Seven points, all of stroke 0, show that the learned drawing was cleared; otherwise there
    // would be 14 points with ids 0 and 1.
    ASSERT_EQ(StrokeIds(*training), std::vector<int>(7, 0));
    world.Frames(1);
    // Element 2 of the pass is the Recognize button.
    ClickGui(Gui::lastPass()[2].rect);
    const std::string expected = catalogue.ById(1)->SpellName() + " ";
    EXPECT_EQ(training->message.substr(0, expected.size()), expected);
    EXPECT_NE(training->message, expected + "0");
}

// Strokes add up to one drawing until Recognize or Learn; the drawing stays in sight after
// them, and the next press starts a new one at stroke 0.
TEST_F(LearningScreenTest, StrokeNumbersRestartAfterRecognizeAndAfterLearn) {
    Screen::SetSize(1280, 720);
    Open();
    PanelFor(1);
    Stroke(kInArea, {10, 0});
    Stroke(kInArea, {0, 10});
    EXPECT_EQ(training->strokeId, 1);
    training->Learn();
    EXPECT_EQ(training->points.size(), 14u) << "the learned drawing stays on the panel";
    EXPECT_EQ(training->gestureLinesRenderer.size(), 2u);
    Stroke(kInArea, {10, 10});
    EXPECT_EQ(StrokeIds(*training), std::vector<int>(7, 0)) << "a clean drawing after Learn";
    EXPECT_EQ(training->gestureLinesRenderer.size(), 1u);
    training->Recognize();
    Stroke(kInArea, {10, 0}, 2);
    EXPECT_EQ(StrokeIds(*training), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(training->gestureLinesRenderer.size(), 1u);
}

// Opening the panel (for this spell or another) starts a clean drawing and names its spell:
// strokes left from an earlier visit are not stored with the new drawing.
TEST_F(LearningScreenTest, ThePanelOpensOnACleanDrawingForTheSpellItNames) {
    Screen::SetSize(1280, 720);
    Open();
    PanelFor(1);
    Stroke(kInArea, {10, 0});
    training->Recognize();
    Stroke(kInArea, {10, 10});  // a new drawing, left on the panel
    ASSERT_FALSE(training->message.empty());
    training->Back();
    PanelFor(2);
    EXPECT_TRUE(training->points.empty());
    EXPECT_TRUE(training->gestureLinesRenderer.empty());
    EXPECT_EQ(training->message, "");
    EXPECT_EQ(training->hint, "");
    EXPECT_EQ(training->recordingFor, catalogue.ById(2)->SpellName());
    Stroke(kInArea, {0, 10});
    training->Learn();
    const auto stored = Arcwyn::Gestures::ReadGestureDrawingFile(world.dataDir + "/" + catalogue.ById(2)->SpellName() + ".xml");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->points.size(), 7u) << "only the strokes drawn for this spell";
    EXPECT_EQ(training->recordingFor, catalogue.ById(2)->SpellName()) << "still named after Learn";
}

// The spell's file holds one drawing, so learning the spell again replaces its drawing and its
// row; deleting the row takes the drawing out of recognition at once.
TEST_F(LearningScreenTest, LearningTheSameSpellTwiceReplacesItsDrawingAndDeletingForgetsIt) {
    Screen::SetSize(1280, 720);
    Open();
    const auto* spell = catalogue.ById(3);
    const std::string name = spell->SpellName();
    PanelFor(3);
    Stroke(kInArea, {10, 0});
    training->Learn();
    EXPECT_EQ(training->newGestureName, "");
    EXPECT_EQ(training->hint, "Saved for " + name);
    training->Learn();  // the name is used up: nothing happens
    EXPECT_EQ(training->trainingSet.size(), Shipped() + 1);
    PanelFor(3);
    Stroke(kInArea, {0, 10});
    training->Learn();

    EXPECT_EQ(Files(), (std::vector<std::string>{name + ".xml"}));
    const auto stored = Arcwyn::Gestures::ReadGestureDrawingFile(world.dataDir + "/" + name + ".xml");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->points.size(), training->points.size());  // the second learn's drawing
    world.Frames(1);
    std::vector<GameObject*> rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(training->trainingSet.size(), Shipped() + 1);
    EXPECT_EQ(training->trainingSet.back().name(), spell->GestureName());

    ClickDelete(rows[0]);
    world.Frames(1);
    EXPECT_TRUE(Files().empty());
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(training->trainingSet.size(), Shipped());
}

// A drawing no shipped shape resembles counts once it is learned, under the spell's name with its
// score, and no longer once it is deleted.
TEST_F(LearningScreenTest, RecognizeNamesTheSpellOfALearnedDrawingUntilItIsDeleted) {
    Screen::SetSize(1280, 720);
    Open();
    auto drawHook = [&](Vec2 shift) {
        Down(kInArea + shift);
        const Vec2 path[] = {{0, -200}, {120, -200}, {120, -120}, {60, -150}};
        for (const Vec2& corner : path)
            for (int i = 1; i <= 6; ++i) MoveTo(kInArea + shift + corner * (static_cast<float>(i) / 6));
        Up(kInArea + shift + path[3]);
    };
    PanelFor(2);
    drawHook({});
    training->Recognize();
    const std::string before = training->message;
    const std::string spell = catalogue.ById(2)->SpellName();
    EXPECT_EQ(before.rfind(spell, 0), std::string::npos) << before;
    drawHook({});
    training->Learn();
    training->Recognize();  // the next press starts a new drawing

    drawHook({40, 30});  // the same hook a little further on
    training->Recognize();
    ASSERT_EQ(training->message.rfind(spell + " ", 0), 0u) << training->message;
    const auto score = ParseFloat(training->message.substr(spell.size() + 1));
    ASSERT_TRUE(score) << training->message;
    EXPECT_GE(*score, 0.9f);
    EXPECT_LE(*score, 1.0f);

    ClickDelete(Rows().at(0));
    world.Frames(1);
    training->Recognize();
    EXPECT_EQ(training->message.rfind(spell, 0), std::string::npos) << training->message;
}

TEST_F(LearningScreenTest, LearnWithoutADrawingDoesNothing) {
    Screen::SetSize(1280, 720);
    Open();
    PanelFor(1);
    // The panel is open and a name is chosen, so the missing points are the only reason to refuse.
    training->Learn();
    EXPECT_TRUE(Files().empty());
    EXPECT_TRUE(Rows().empty());
    // The name survives a refused Learn, unlike a successful one, so the player can still draw and
    // save for the same spell.
    EXPECT_EQ(training->newGestureName, catalogue.ById(1)->SpellName());
}

// A spell name is only a file name once path separators, ".." and control characters are
// made harmless; the name inside the file stays as it is.
TEST_F(LearningScreenTest, SpellNameCannotLeaveTheDataFolder) {
    Screen::SetSize(1280, 720);
    Open();
    PanelFor(1);
    Stroke(kInArea, {10, 0});
    // Replaces the name the panel took from the catalogue; the stroke is there because Learn
    // ignores an empty drawing.
    training->newGestureName = "../up/out";
    training->Learn();
    // Each dot of ".." and each slash becomes one underscore: "../" turns into "___" and "up/out"
    // into "up_out". The file is found directly in the data folder.
    EXPECT_EQ(Files(), (std::vector<std::string>{"___up_out.xml"}));
    const auto stored = Arcwyn::Gestures::ReadGestureDrawingFile(world.dataDir + "/___up_out.xml");
    ASSERT_TRUE(stored);
    // The stored name is what links a drawing to its spell, so it must not take on the changes
    // made for the file name.
    EXPECT_EQ(stored->name, "../up/out");
}

}  // namespace
