// The fight drivers: strokes, trails, casts, saves, pause and the variant's differences,
// driven through scripted touches on a small scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "characters/player.h"
#include "engine/core/scene_api.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/resources.h"
#include "engine/ui/text.h"
#include "engine/ui/window.h"
#include "gesture/gesture_file.h"
#include "modes/journey/ingame_main.h"
#include "modes/main.h"
#include "tests/fight/fight_fixture.h"

using namespace engine;
using fight_testing::FightWorld;
using fight_testing::kFree;
using fight_testing::kOverButton;

namespace {

// Gives one number for each recorded point, in drawing order, so {0, 0, 1} reads as two points of
// stroke 0 and one of stroke 1. A stroke that recorded no point leaves no trace here.
std::vector<int> StrokeIds(const FightDriver& d) {
    std::vector<int> ids;
    for (const auto& p : d.points) ids.push_back(p.strokeId);
    return ids;
}

// A "V": down to the right, then up to the right.
void DrawV(FightWorld& w) {
    // The first leg runs from (520, 520) to (640, 300) and the second back up to (760, 520).
    // Screen y grows upwards, so the smaller y is the tip of the V.
    w.Begin({520, 520});
    for (int i = 1; i <= 10; ++i) w.Move({520.0f + 12 * i, 520.0f - 22 * i});
    for (int i = 1; i <= 10; ++i) w.Move({640.0f + 12 * i, 300.0f + 22 * i});
    w.End({760, 520});
}

// The order of a directory iterator is unspecified, so the names are sorted to give the same
// result on every run. The iterator throws if the folder does not exist.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().extension() == ".xml") names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

Text& NameText(FightWorld& w, const std::string& value) {
    auto* text = w.CreateObject("Name")->AddComponent<Text>();
    text->text = value;
    return *text;
}

}  // namespace

TEST(FightDriver, TouchBegunOverUiDrawsUnderThePreviousStrokeNumber) {
    FightWorld w;
    Main& main = w.Load<Main>();
    // An ordinary stroke and a cast come first, so that the number is back at -1 and no trail is
    // left. The press over the button then has a known state to start from.
    w.Stroke(kFree, 3);
    main.Cast();
    w.Frames(1);
    ASSERT_EQ(w.LiveTrails(), 0);

    w.Begin(kOverButton);
    w.Move(kFree);
    w.Move(kFree + Vec2{30, 10});
    EXPECT_EQ(main.strokeId, -1);
    // The press on the button did not raise the number, yet both moves were recorded, each under
    // the -1 that the cast had left.
    EXPECT_EQ(StrokeIds(main), (std::vector<int>{-1, -1}));
    // The destroyed trail is replaced by one at the old start point that follows the finger.
    EXPECT_EQ(w.LiveTrails(), 1);
    ASSERT_TRUE(main.thisTrail);
    EXPECT_FLOAT_EQ(main.thisTrail->transform().position().x, main.points.back().x);
}

// A tap begins a stroke but records no point: Cast turns it down as "No match", and its trails
// fizzle out instead of staying on the field.
TEST(FightDriver, TapsRecordNoPointAndCastTurnsThemDown) {
    FightWorld w;
    Main& main = w.Load<Main>();
    w.Begin(kFree);
    w.End(kFree);
    w.Begin(kFree + Vec2{50, 0});
    w.End(kFree + Vec2{50, 0});
    EXPECT_TRUE(main.points.empty());
    // Each press raises the number, from -1 to 0 and then to 1, even though neither tap added a
    // point.
    EXPECT_EQ(main.strokeId, 1);
    EXPECT_EQ(w.LiveTrails(), 2);

    main.Cast();
    w.Frames(1);
    EXPECT_EQ(main.lastJudgement().verdict, Arcwyn::Gestures::Verdict::TooSmall);
    // A refused cast resets the stroke number just as an accepted one does.
    EXPECT_EQ(main.strokeId, -1);
    EXPECT_EQ(w.LiveTrails(), 0);
    EXPECT_TRUE(w.casts.empty());
}

TEST(FightDriver, TwoStrokesAreNumberedZeroAndOneAndTheCastStartsAfresh) {
    FightWorld w;
    Main& main = w.Load<Main>();
    w.Stroke(kFree, 2);
    w.Stroke(kFree + Vec2{0, -80}, 3);
    // Only the moves record points: strokes of 2 and 3 moves give two 0s and three 1s, with
    // nothing added by the press or the lift.
    EXPECT_EQ(StrokeIds(main), (std::vector<int>{0, 0, 1, 1, 1}));
    EXPECT_EQ(w.LiveTrails(), 2);

    main.Cast();
    w.Frames(1);
    EXPECT_EQ(main.strokeId, -1);
    EXPECT_TRUE(main.points.empty());
    EXPECT_EQ(w.LiveTrails(), 0);

    w.Stroke(kFree, 1);
    EXPECT_EQ(StrokeIds(main), (std::vector<int>{0}));
}

TEST(FightDriver, CastHandsTheRecognisedNameToThePlayerOnce) {
    FightWorld w;
    Main& main = w.Load<Main>();
    // Without templates there is nothing to recognise the V against, so the test stops here rather
    // than fail later with a misleading result.
    ASSERT_FALSE(main.trainingSet.empty());
    DrawV(w);
    main.Cast();
    // No frame runs between the two calls, so this covers a double press within a single frame: it
    // must still give one Fireball.
    main.Cast();
    w.Frames(1);
    EXPECT_EQ(w.casts, (std::vector<std::string>{"Fireball"}));
}

TEST(FightDriver, SetUpLogsThePlayerCharacterItFound) {
    for (const bool withPlayer : {true, false}) {
        FightWorld w;
        // The capture has to exist before the scene loads, because the expected line is written
        // during loading.
        LogCapture log;
        w.Load<Main>(withPlayer);
        std::vector<std::string> lines;
        for (const std::string& line : log.lines())
            if (line.rfind("player", 0) == 0) lines.push_back(line);
        // Comparing the whole list also checks that the line is logged exactly once. Without a
        // player character, the bare prefix "player" remains.
        EXPECT_EQ(lines, std::vector<std::string>{withPlayer ? "playerPlayer(Clone) (Player)" : "player"}) << withPlayer;
    }
}

TEST(FightDriver, CastWithoutAPlayerCharacterKeepsTheDrawing) {
    FightWorld w;
    LogCapture log;
    Main& main = w.Load<Main>(/*withPlayer=*/false);
    EXPECT_EQ(log.Count("player"), 1u);
    w.Stroke(kFree, 3);
    main.Cast();
    EXPECT_TRUE(log.Contains("cast: no player character in the scene"));
    // Unlike a cast that was judged, this one leaves all three points in place.
    EXPECT_EQ(main.points.size(), 3u);
}

TEST(FightDriver, PauseHoldsInputAndKeepsTheDrawingForAfterResume) {
    FightWorld w;
    Main& main = w.Load<Main>();
    w.Begin(kFree);
    w.Move(kFree + Vec2{10, 0});
    ASSERT_EQ(w.LiveTrails(), 1);
    // Pause is a toggle: this call stops the time scale at 0, and the second call below brings it
    // back to 1.
    main.Pause();
    EXPECT_TRUE(main.pause);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    w.Frames(3);
    w.Move(kFree + Vec2{20, 0});  // the same finger, still down: nothing is recorded
    EXPECT_EQ(StrokeIds(main), (std::vector<int>{0}));
    EXPECT_EQ(w.LiveTrails(), 1);

    main.Pause();
    EXPECT_FALSE(main.pause);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    w.Move(kFree + Vec2{30, 0});  // the stroke goes on with its number
    w.End(kFree + Vec2{30, 0});
    w.Begin(kFree);
    w.Move(kFree + Vec2{0, 30});
    // The two 0s are the moves to +10 and +30. The move to +20 came during the pause and is
    // missing, and the 1 belongs to the new press after the resume.
    EXPECT_EQ(StrokeIds(main), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(w.LiveTrails(), 2);
}

TEST(FightDriver, ANewRunAfterPauseIsNotFrozen) {
    FightWorld w;
    // The time scale is global and not part of the scene, so a run left while paused would hand
    // its 0 to the next one unless starting a fight resets it.
    w.Load<Main>().Pause();
    ASSERT_EQ(Time::timeScale(), 0.0f);
    w.LoadScene("fight");
    w.Frames(1);
    const float before = Time::time();
    w.Frames(30);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // Scaled time would not advance at all at a scale of 0, so any real gain over these 30 frames
    // shows that the clock runs.
    EXPECT_GT(Time::time(), before + 0.4f);
    EXPECT_FALSE(FindObjectOfType<Main>()->pause);
}

TEST(FightDriver, TwoSavesUnderOneNameMakeTwoFilesAndTwoTemplates) {
    FightWorld w;
    Main& main = w.Load<Main>();
    // New templates are appended, so this count is also the index of the first one saved below.
    const size_t shipped = main.trainingSet.size();
    w.Stroke(kFree, 4);
    main.SetGestureName(NameText(w, "Shield"));
    main.Save();
    // A successful save clears the name, which is why it has to be set again before the second
    // save.
    EXPECT_EQ(main.newGestureName, "");
    main.SetGestureName(NameText(w, "Shield"));
    main.Save();

    const auto files = FilesIn(w.dataDir);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_NE(files[0], files[1]);
    // rfind with position 0 is a starts-with test. The part after the dash is what keeps two saves
    // under one name apart.
    for (const auto& f : files) EXPECT_EQ(f.rfind("Shield-", 0), 0u) << f;
    ASSERT_EQ(main.trainingSet.size(), shipped + 2);
    EXPECT_EQ(main.trainingSet[shipped].name(), "Shield");
    EXPECT_EQ(main.trainingSet[shipped + 1].name(), "Shield");
    EXPECT_EQ(main.points.size(), 4u);  // the drawing stays
}

TEST(FightDriver, SaveKeepsATypedNameFromLeavingTheDataFolder) {
    FightWorld w;
    Main& main = w.Load<Main>();
    w.Stroke(kFree, 3);
    main.newGestureName = "../a\\b";
    main.Save();
    const auto files = FilesIn(w.dataDir);
    ASSERT_EQ(files.size(), 1u);
    // Both dots, the slash and the backslash each become an underscore, so "../a\b" turns into
    // "___a_b" and can no longer name a parent folder.
    EXPECT_EQ(files[0].rfind("___a_b-", 0), 0u) << files[0];
    const auto read = Arcwyn::Gestures::ReadGestureDrawingFile(w.dataDir + "/" + files[0]);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, "../a\\b");  // the name inside the file is the typed one
    EXPECT_EQ(read->points.size(), 3u);
}

TEST(FightDriver, ANameTooLongForAFileNameIsSavedWholeInsideAShortenedFileName) {
    FightWorld w;
    Main& main = w.Load<Main>();
    w.Stroke(kFree, 3);
    // 150 + 2 + 148 bytes, with a two-byte UTF-8 character in the middle that a careless cut could
    // split.
    const std::string longName = std::string(150, 'a') + "\xC3\xA9" + std::string(148, 'b');  // 300 bytes
    // The second name differs from the first only in its 300th byte, so shortened file names that
    // kept just the start would collide.
    for (const std::string& name : {longName, longName.substr(0, 299) + "c"}) {
        main.newGestureName = name;
        main.Save();
        // Save reports no result, so the cleared name serves as the sign that it succeeded.
        EXPECT_EQ(main.newGestureName, "") << "the save failed";
        EXPECT_EQ(main.trainingSet.back().name(), name);
    }
    const auto files = FilesIn(w.dataDir);
    ASSERT_EQ(files.size(), 2u);  // two names, two files, however alike their starts
    for (const std::string& file : files) {
        EXPECT_LE(file.size(), Arcwyn::Gestures::kMaxFileNameBytes) << file;
        EXPECT_EQ(file.rfind(std::string(150, 'a'), 0), 0u) << file;
        const auto read = Arcwyn::Gestures::ReadGestureDrawingFile(w.dataDir + "/" + file);
        ASSERT_TRUE(read) << file;
        EXPECT_EQ(read->name.size(), 300u);  // the name inside the file is whole
    }
}

TEST(FightDriver, SaveWithoutADrawingWritesNothing) {
    FightWorld w;
    Main& main = w.Load<Main>();
    main.newGestureName = "Empty";
    main.Save();
    EXPECT_TRUE(FilesIn(w.dataDir).empty());
}

TEST(FightDriver, SavedFilesAreLoadedAtTheNextStartOnlyInTesterMod) {
    FightWorld w;
    Main& first = w.Load<Main>();
    const size_t shipped = first.trainingSet.size();
    // A normal start takes one template from each shipped text, which makes the count a firm base
    // for the comparisons below.
    ASSERT_EQ(shipped, Resources::LoadAllText("xmls").size());
    w.Stroke(kFree, 4);
    first.newGestureName = "Mine";
    first.Save();

    // Loading again replaces the scene, so the first driver must not be used from here on. The
    // saved file is already in the data folder but adds nothing to this set.
    Main& again = w.Load<Main>();
    EXPECT_EQ(again.trainingSet.size(), shipped);

    LogCapture log;
    Main& tester = w.Load<Main>(true, /*testerMod=*/true);
    // In this mode the saved files replace the shipped templates instead of joining them, hence
    // exactly one.
    ASSERT_EQ(tester.trainingSet.size(), 1u);
    EXPECT_EQ(tester.trainingSet[0].name(), "Mine");
    EXPECT_TRUE(log.Contains(w.dataDir));
}

TEST(FightDriver, MouseDrawsWhenNoFingerIsDown) {
    FightWorld w;
    Main& main = w.Load<Main>();
    Input::Script().NextFrame().MouseDown(0, kFree);
    w.Frames(1);
    Input::Script().NextFrame().MouseMove(kFree + Vec2{20, 0});
    w.Frames(1);
    Input::Script().NextFrame().MouseMove(kFree + Vec2{40, 0});
    w.Frames(1);
    Input::Script().NextFrame().MouseUp(0, kFree + Vec2{40, 0});
    w.Frames(2);
    EXPECT_EQ(main.strokeId, 0);
    EXPECT_GE(main.points.size(), 2u);
}

TEST(IngameMain, WaitsUntilItsFightClearsDisabledAndLogsTheFlag) {
    FightWorld w;
    LogCapture log;
    IngameMain& driver = w.Load<IngameMain>();
    EXPECT_TRUE(driver.disabled);
    // Drops whatever was logged while loading, so the counts below cover the stroke alone.
    log.Clear();
    w.Stroke(kFree, 3);
    EXPECT_EQ(driver.strokeId, -1);
    EXPECT_TRUE(driver.points.empty());
    // A stroke of 3 moves takes 5 frames: the press, three moves and the lift.
    EXPECT_GE(log.Count("True"), 5u);  // every frame of the stroke

    driver.SetDisabled(false);
    log.Clear();
    w.Stroke(kFree, 3);
    // Numbering starts at 0, so the stroke ignored while disabled did not use up a number.
    EXPECT_EQ(StrokeIds(driver), (std::vector<int>{0, 0, 0}));
    EXPECT_GE(log.Count("False"), 5u);
    EXPECT_EQ(log.Count("True"), 0u);
}

TEST(IngameMain, LeavesTheGameOverPanelAlone) {
    FightWorld w;
    w.Load<Main>();
    ASSERT_TRUE(Main::Instance);
    ASSERT_TRUE(Main::widget);
    // Kept only to compare addresses: the next Load destroys this driver, so the pointer must not
    // be dereferenced afterwards.
    const Main* survivalDriver = Main::Instance.get();
    w.Load<IngameMain>();
    // The variant sets no Instance of its own; the survival driver of the old scene is gone.
    EXPECT_NE(Main::Instance.get(), survivalDriver);
    EXPECT_FALSE(Main::Instance);
    // Its scene has a "GameOver" panel as well: the variant neither records it (the old scene's
    // panel went with its scene) nor shows it when its player character falls.
    GameObject* panel = w.FindIncludingInactive("GameOver");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(Main::widget);
    w.player()->TakeDamage(150);
    w.Frames(1);
    EXPECT_FALSE(panel->GetComponent<Window>()->isOpen());
    EXPECT_FALSE(panel->activeSelf());
}

TEST(FightDriver, MainRecordsTheGameOverPanelThatThePlayerShowsWhenItDies) {
    FightWorld w;
    w.Load<Main>();
    ASSERT_TRUE(Main::widget);
    EXPECT_EQ(&Main::widget->gameObject(), w.FindIncludingInactive("GameOver"));
    EXPECT_FALSE(Main::widget->isOpen());
    // The score is set before the fatal blow because the panel's text is expected to show the
    // score at the time of death.
    w.player()->score = 12;
    w.player()->TakeDamage(150);
    w.Frames(1);
    EXPECT_TRUE(Main::widget->isOpen());
    EXPECT_EQ(Find("Yourscore")->GetComponent<Text>()->text, "Your score: 12");
}
