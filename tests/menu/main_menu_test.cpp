/*
 * Opens the Menu scene in a test world and checks the rating prompt, the count of starts, the two
 * pages and the scene behind each button. Prefs carry the state from one opening to the next: a
 * test writes "AppStarts" or "never", opens the menu, then compares the prompt, the log and the
 * stored values. Links go to a list through a replaced URL opener, so Rate runs without leaving
 * the program.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_registry.h"
#include "engine/platform/application.h"
#include "engine/platform/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/window.h"
#include "tests/support/scene_test.h"
#include "tests/support/stub_server.h"
#include "tests/support/test_support.h"
#include "ui/main_menu.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

struct MenuFixture : ::testing::Test {
    TestWorld w;
    LogCapture log;
    std::vector<std::string> opened;
    void SetUp() override {
        RegisterAllScenes(w);
        // The opener captures this fixture, so TearDown has to remove it before the fixture is
        // gone.
        Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override { Application::SetUrlOpener(nullptr); }
    // Each call loads the scene anew, so take the returned pointer instead of keeping one from an
    // earlier call. Emptying the log first limits log checks to this opening.
    MainMenu* Open() {
        log.Clear();
        w.LoadSceneNow("Menu");
        w.Frames(2);
        return w.FindObjectOfType<MainMenu>();
    }
    bool PromptShown(MainMenu* m) { return m->uiWidget() && m->uiWidget()->isOpen(); }
};

TEST_F(MenuFixture, AFreshInstallShowsNoPromptAndLogsNothing) {
    MainMenu* m = Open();
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(PromptShown(m));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(MenuFixture, ThePromptComesFromTheSixthCountedStart) {
    struct Case {
        int starts;
        const char* never;  // null: key absent
        bool shown;
    };
    // Five starts are too few, six are enough. The stored text must match exactly: "TRUE" does not
    // silence the prompt, "true" does.
    const Case cases[] = {{5, nullptr, false}, {6, nullptr, true}, {9, "TRUE", true}, {9, "true", false}};
    for (const Case& c : cases) {
        Prefs::SetInt("AppStarts", c.starts);
        // Prefs outlast each round of the loop, so a case without the key has to delete it.
        if (c.never) Prefs::SetString("never", c.never);
        else Prefs::DeleteKey("never");
        MainMenu* m = Open();
        EXPECT_EQ(PromptShown(m), c.shown) << c.starts << " " << (c.never ? c.never : "-");
        if (!c.never || std::string(c.never) != "true") {
            EXPECT_TRUE(log.Contains("COUNT:" + std::to_string(c.starts)));
        }
        EXPECT_EQ(log.Contains("after should showing"), c.shown);
    }
}

TEST_F(MenuFixture, LaterBringsThePromptBackRateAndNeverEndIt) {
    Prefs::SetInt("AppStarts", 7);
    MainMenu* m = Open();
    m->Later();
    EXPECT_EQ(Prefs::GetString("later"), "true");
    m = Open();
    EXPECT_TRUE(PromptShown(m));
    m->Rate();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "market://details?id=com.arcwyn.game");
    EXPECT_EQ(Prefs::GetString("never"), "true");
    w.Frames(30);
    EXPECT_FALSE(PromptShown(m));
    // Fifty starts are far past the sixth, so it is the stored "never" that holds the prompt back.
    Prefs::SetInt("AppStarts", 50);
    EXPECT_FALSE(PromptShown(Open()));

    // Rate left "never" behind; with it still set, the prompt would stay away whatever Never()
    // did.
    Prefs::DeleteKey("never");
    m = Open();
    m->Never();
    EXPECT_FALSE(PromptShown(Open()));
    EXPECT_TRUE(opened.size() == 1u) << "Never opens nothing";
}

TEST_F(MenuFixture, EveryPauseNotificationCountsAStart) {
    Open();
    // Going into the pause and coming out of it each add one: 0, 1, 2. The log shows the number
    // after adding.
    w.NotifyApplicationPause(true);
    w.NotifyApplicationPause(false);
    EXPECT_EQ(Prefs::GetInt("AppStarts"), 2);
    EXPECT_TRUE(log.Contains("Quiting1"));
    EXPECT_TRUE(log.Contains("Quiting2"));
}

TEST_F(MenuFixture, TheCountStopsAtTheLargestNumberInsteadOfWrapping) {
    // One more would overflow a 32-bit int; a count wrapped to -2147483648 would also fall below
    // the six starts the prompt needs.
    Prefs::SetInt("AppStarts", 2147483647);
    Open();
    w.NotifyApplicationPause(true);
    EXPECT_EQ(Prefs::GetInt("AppStarts"), 2147483647);
    EXPECT_TRUE(log.Contains("Quiting2147483647"));
    EXPECT_EQ(log.Count("Quiting-2147483648"), 0u);
}

TEST_F(MenuFixture, PagesSwitch) {
    MainMenu* m = Open();
    auto* page1 = m->Menu1->GetComponent<CanvasGroup>();
    auto* page2 = m->Menu2->GetComponent<CanvasGroup>();
    m->ChangeMenu2();
    EXPECT_EQ(page1->alpha, 0.0f);
    // A page hidden by alpha alone could still catch taps meant for the other one.
    EXPECT_FALSE(page1->blocksRaycasts);
    EXPECT_EQ(page2->alpha, 1.0f);
    EXPECT_TRUE(page2->interactable);
    m->Back();
    EXPECT_EQ(page1->alpha, 1.0f);
    EXPECT_EQ(page2->alpha, 0.0f);
}

// Every button, tapped as a player would (the second page's after "More"), loads its scene.
struct MenuButtons : testing_support::SceneTest {};

TEST_F(MenuButtons, EachOpensItsScene) {
    // The leaderboard screen downloads when it opens: from a port where nobody listens.
    const client_testing::ScopedEnv nowhere(
        "ARCWYN_LEADERBOARD_URL", "http://127.0.0.1:" + std::to_string(client_testing::ClosedPort()) + "/wp-json/leaderboard/v1/");
    struct Case {
        const char* button;
        bool secondPage;
        const char* scene;
    };
    const Case cases[] = {{"Play", false, "survival"},   {"Leaderboard", false, "Leaderboard"}, {"Spell book", true, "skills"},
                          {"Combo book", true, "combos"}, {"Tips", true, "tips"},                {"Training", true, "training"},
                          {"Journey", true, "journey"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(world.LoadSceneNow("Menu"));
        world.Frames(2);
        if (c.secondPage) Tap("More");
        Tap(c.button);
        world.Frames(1);
        EXPECT_EQ(world.sceneName(), c.scene) << c.button;
    }
}

TEST_F(MenuFixture, APageWithoutACanvasGroupIsReportedNotACrash) {
    MainMenu* m = nullptr;
    w.Build([&] {
        m = w.CreateObject("Menu")->AddComponent<MainMenu>();
        m->Menu1 = w.CreateObject("Page 1");
        m->Menu2 = w.CreateObject("Page 2");
    });
    log.Clear();
    m->ChangeMenu2();
    m->Back();
    EXPECT_TRUE(log.Contains("menu page Page 1 has no canvas group"));
    EXPECT_TRUE(log.Contains("menu page Page 2 has no canvas group"));
}

TEST_F(MenuFixture, ButtonsOutlivingTheMenuDoNothing) {
    MainMenu* m = Open();
    // This destroys the component alone; the Play button stays in the scene. The frame lets the
    // destruction take effect before the click.
    w.Destroy(m);
    w.Frames(1);
    w.Find("Play")->GetComponent<Button>()->onClick.Invoke();
    w.Frames(1);
    EXPECT_EQ(w.sceneName(), "Menu");
}

}  // namespace
