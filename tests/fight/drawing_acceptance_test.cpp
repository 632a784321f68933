// Which drawings cast in the real survival fight, drawn with scripted touches: taps, tiny
// drawings and scribbles are "No match" that fizzles and costs nothing; a drawing goes on across a
// pause and is cleared when the talent panel opens; CAST does nothing while paused; quick cast.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "characters/player.h"
#include "engine/core/float_text.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "engine/ui/window.h"
#include "game/constants.h"
#include "game/settings.h"
#include "modes/drawing_fizzle.h"
#include "modes/main.h"
#include "modes/survival_motor.h"
#include "spells/base_spells.h"
#include "tests/fight/survival_fight.h"
#include "ui/training.h"

using namespace engine;
using Arcwyn::Gestures::Verdict;
using T = InputEvent::Type;

namespace {

using Path = std::vector<Vec2>;

struct DrawingsInTheFight : fight_testing::SurvivalFight {
    // One stroke through the corners, a move about every 10 pixels, with a finger or, for the
    // learning screen on the desktop, the mouse.
    void Stroke(const Path& corners, bool mouse = false) {
        Touch(mouse ? T::MouseDown : T::TouchDown, corners.front());
        for (size_t i = 1; i < corners.size(); ++i) {
            const Vec2 a = corners[i - 1], b = corners[i];
            const int steps = std::max(1, static_cast<int>((b - a).Length() / 10));
            for (int k = 1; k <= steps; ++k)
                Touch(mouse ? T::MouseMove : T::TouchMove, a + (b - a) * (static_cast<float>(k) / steps));
        }
        Touch(mouse ? T::MouseUp : T::TouchUp, corners.back());
    }
    void Draw(const std::vector<Path>& strokes) {
        for (const Path& s : strokes) Stroke(s);
    }
    int Fizzling() const { return static_cast<int>(world.FindObjectsOfType<DrawingFizzle>().size()); }
    std::string MessageLine() const {
        GameObject* line = world.Find(Arcwyn::Constant::Constants::AI_MESSAGE);
        return line ? line->GetComponentInChildren<Text>()->text : "<no message line>";
    }
    Main& main() const { return *Main::Instance; }
    std::string TextOf(const std::string& name) const {
        GameObject* o = world.FindIncludingInactive(name);
        const Text* t = o ? o->GetComponentInChildren<Text>(true) : nullptr;
        return t ? t->text : "<missing " + name + ">";
    }
};

const Path kV = {{560, 520}, {660, 320}, {760, 520}};
// A hook no shipped shape is like.
const Path kHook = {{500, 560}, {500, 300}, {680, 300}, {680, 420}, {590, 380}};
// A cross drawn as two strokes.
const Path kCrossA = {{560, 520}, {760, 320}};
const Path kCrossB = {{760, 520}, {560, 320}};

}  // namespace

TEST_F(DrawingsInTheFight, TapsTinyDrawingsAndScribblesShowNoMatchFizzleAndCostNothing) {
    Draw({kV});
    TapCast();
    ASSERT_EQ(casts, (std::vector<std::string>{"Fireball"}));
    const std::vector<int32_t> combo = Arcwyn::Characters::Player::Instance->comboList;
    world.Run(3.0f);  // past Fireball's cooldown

    struct Case {
        const char* what;
        std::vector<Path> strokes;
        Verdict verdict;
    };
    Path scratch;  // a scratch-out: quick runs back and forth
    for (int i = 0; i <= 14; ++i) scratch.push_back({i % 2 ? 780.0f : 500.0f, 280.0f + 16 * static_cast<float>(i)});
    const Case cases[] = {
        {"a tap", {{{640, 360}}}, Verdict::TooSmall},
        {"two taps", {{{640, 360}}, {{700, 380}}}, Verdict::TooSmall},
        {"a V a few millimetres across", {{{630, 370}, {640, 350}, {650, 370}}}, Verdict::TooSmall},
        {"a scratch-out", {scratch}, Verdict::TooBusy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Draw(c.strokes);
        TapCast();
        EXPECT_TRUE(casts.size() == 1) << casts.back();
        EXPECT_EQ(main().lastJudgement().verdict, c.verdict);
        EXPECT_EQ(MessageLine(), "No match");
        EXPECT_EQ(Fizzling(), static_cast<int>(c.strokes.size()));
        EXPECT_TRUE(main().points.empty());
        world.Run(0.6f);
        EXPECT_EQ(Fizzling(), 0);  // the fizzle is short
    }
    // Nothing was spent: no cooldown, and the combo chain is as it was.
    EXPECT_EQ(Arcwyn::Characters::Player::Instance->comboList, combo);
    Draw({kV});
    TapCast();
    EXPECT_EQ(casts, (std::vector<std::string>{"Fireball", "Fireball"}));
}

// A drawing begun before a pause goes on after Resume: the cross's first stroke, drawn before
// the pause, and its second, drawn after, cast as one drawing. While paused the finger draws
// nothing and CAST does nothing.
TEST_F(DrawingsInTheFight, ADrawingBegunBeforeAPauseGoesOnAfterResumeAndCastsAsOne) {
    Stroke(kCrossA);
    const std::vector<Arcwyn::Gestures::Point> before = main().points;
    ASSERT_FALSE(before.empty());
    Tap("PauseButton");
    world.Frames(20);
    ASSERT_TRUE(main().pause);
    EXPECT_EQ(main().points, before);
    EXPECT_EQ(main().strokeId, 0);
    EXPECT_EQ(world.FindGameObjectsWithTag("Gesture").size(), 1u);

    // Over the pause panel's dim nothing is drawn, and a cast waits for the fight.
    Touch(T::TouchDown, {900, 200});
    Touch(T::TouchMove, {950, 250});
    Touch(T::TouchUp, {950, 250});
    main().Cast();
    EXPECT_TRUE(casts.empty());
    EXPECT_EQ(main().points, before);

    WaitForPanel();
    Tap("Resume");
    world.Frames(20);
    ASSERT_FALSE(main().pause);
    EXPECT_EQ(main().points, before);
    EXPECT_EQ(world.FindGameObjectsWithTag("Gesture").size(), 1u);
    Stroke(kCrossB);
    EXPECT_EQ(main().strokeId, 1);  // the second stroke of the same drawing
    TapCast();
    ASSERT_EQ(casts.size(), 1u);
    EXPECT_EQ(main().lastJudgement().nearest.name, "Cross");
    EXPECT_TRUE(main().points.empty());
}

TEST_F(DrawingsInTheFight, TheDrawingIsClearedWhenTheTalentPanelOpens) {
    SurvivalMotor& motor = *SurvivalMotor::Instance;
    world.Run(motor.levelTimer() - 0.3f);
    ASSERT_FALSE(motor.AIPause());
    Touch(T::TouchDown, kV[0]);
    for (int i = 1; i <= 5; ++i) Touch(T::TouchMove, kV[0] + (kV[1] - kV[0]) * (static_cast<float>(i) / 10));
    ASSERT_FALSE(main().points.empty());
    world.Run(0.6f);  // the finger still down when the level rises
    ASSERT_TRUE(motor.AIPause());
    EXPECT_TRUE(main().points.empty());
    EXPECT_EQ(world.FindGameObjectsWithTag("Gesture").size(), 0u);
    Touch(T::TouchMove, kV[1]);
    Touch(T::TouchUp, kV[1]);
    EXPECT_TRUE(main().points.empty());  // nothing is drawn while the panel is open
}

// With quick cast on, a drawing casts itself half a second of game time after the last stroke
// lifts, which leaves time to start the second stroke of a cross; CAST still casts at once.
TEST_F(DrawingsInTheFight, QuickCastCastsAMomentAfterTheLastStrokeLifts) {
    Arcwyn::Settings::kQuickCast.Set(true);
    Draw({kV});
    world.Run(0.4f);
    EXPECT_TRUE(casts.empty());
    world.Run(0.2f);
    ASSERT_EQ(casts, (std::vector<std::string>{"Fireball"}));

    Stroke(kCrossA);
    world.Run(0.3f);  // lifting and starting the next stroke
    Stroke(kCrossB);
    world.Run(0.3f);
    EXPECT_EQ(casts.size(), 1u);
    world.Run(0.3f);
    ASSERT_EQ(casts.size(), 2u);
    EXPECT_NE(casts[1], "Fireball");

    world.Run(5.0f);  // every cooldown over
    Draw({kV});
    TapCast();
    EXPECT_EQ(casts.size(), 3u);
    world.Run(1.0f);
    EXPECT_EQ(casts.size(), 3u);  // cast once, not again by itself
}

TEST_F(DrawingsInTheFight, QuickCastIsOffUnlessTheSettingIsOn) {
    Draw({kV});
    world.Run(2.0f);
    EXPECT_TRUE(casts.empty());
    EXPECT_FALSE(main().points.empty());
}

// The learning screen's drawings join the fight: a hook that is "No match" casts the spell it was
// recorded for, and no longer once its drawing is deleted. Recorded and deleted with the
// learning screen's own controls.
TEST_F(DrawingsInTheFight, ARecordedDrawingChangesWhatTheFightCastsUntilItIsDeleted) {
    auto castHook = [&] {
        LoadSurvival();
        Stroke(kHook);
        TapCast();
    };
    auto clickGui = [&](const Rect& r) {
        const Vec2 at{r.x + r.width / 2, 720 - (r.y + r.height / 2)};
        Touch(T::MouseDown, at);
        Touch(T::MouseUp, at);
    };
    castHook();
    ASSERT_TRUE(casts.empty());
    EXPECT_NE(main().lastJudgement().verdict, Verdict::Casts);

    world.LoadSceneNow("skills");
    world.Frames(2);
    Tap("Record");
    Training* training = world.FindObjectOfType<Training>();
    ASSERT_TRUE(training && training->canDraw);
    const std::string spell = training->newGestureName;
    Stroke(kHook, true);
    clickGui(Training::PanelLayout().learn);
    ASSERT_EQ(training->hint, "Saved for " + spell);
    // Recognize now names the spell with the recognizer's score, and says a fight casts it.
    clickGui(Training::PanelLayout().recognize);
    EXPECT_EQ(training->message.rfind(spell + " ", 0), 0u) << training->message;
    EXPECT_TRUE(engine::ParseFloat(training->message.substr(spell.size() + 1))) << training->message;
    EXPECT_EQ(training->hint.rfind("A fight casts it: ", 0), 0u) << training->hint;

    castHook();
    EXPECT_EQ(casts, (std::vector<std::string>{spell}));

    world.LoadSceneNow("skills");
    world.Frames(2);
    Tap("Record");
    Tap("Row Delete");
    world.Frames(1);
    castHook();
    EXPECT_TRUE(casts.empty());
}

// The pause panel's settings decide what the fight does: Matching at strict turns down a V with
// a tail (it scores about 0.925 against the shipped V's) that casts at normal; Quick cast on
// casts a drawing by itself.
TEST_F(DrawingsInTheFight, ThePausePanelsSettingsMatchingAndQuickCastTakeEffect) {
    const Path tailedV = {{560, 520}, {660, 320}, {760, 520}, {820, 470}};
    auto inSettings = [&](auto change) {
        Tap("PauseButton");
        WaitForPanel();
        Tap("Settings");
        WaitForPanel();
        change();
        Tap("Settings Back");
        WaitForPanel();
        Tap("Resume");
        world.Frames(20);
        ASSERT_FALSE(main().pause);
    };
    inSettings([&] {
        EXPECT_EQ(TextOf("Matching Value"), "normal");
        EXPECT_EQ(TextOf("Quick cast Value"), "Off");
        while (TextOf("Matching Value") != "strict") Tap("Matching Value");
    });
    EXPECT_EQ(Arcwyn::Settings::Matching(), Arcwyn::Gestures::Strictness::Strict);
    Stroke(tailedV);
    TapCast();
    EXPECT_TRUE(casts.empty());
    EXPECT_EQ(main().lastJudgement().verdict, Verdict::NotClose);
    EXPECT_EQ(main().lastJudgement().nearest.name, "V");

    inSettings([&] {
        Tap("Matching Value");  // after strict comes normal
        EXPECT_EQ(TextOf("Matching Value"), "normal");
        Tap("Quick cast Value");
        EXPECT_EQ(TextOf("Quick cast Value"), "On");
    });
    Stroke(tailedV);
    world.Run(0.6f);  // no CAST: quick cast
    EXPECT_EQ(casts, (std::vector<std::string>{"Fireball"}));
}
