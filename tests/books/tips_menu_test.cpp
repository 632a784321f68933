/*
 * Checks the tips page, which shows one window at a time and goes back to the first after the
 * last. The windows animate, so the tests let world time pass before they read which ones are
 * open. The one-tip test also looks in the middle of the animation.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/canvas_group.h"
#include "tests/support/test_support.h"
#include "ui/tips_menu.h"

using engine::Window;

namespace {

struct TipsMenuTest : ::testing::Test {
    testing_support::TestWorld w;
    engine::LogCapture log;
    std::vector<Window*> windows;

    TipsMenu* Open(int tipCount) {
        TipsMenu* menu = nullptr;
        // The tip list is filled inside the build step, so it is complete before Settle runs the
        // world.
        w.Build([&] {
            menu = w.CreateObject("Tips")->AddComponent<TipsMenu>();
            for (int i = 0; i < tipCount; ++i) {
                engine::GameObject* tip = w.CreateObject("Tip " + std::to_string(i + 1));
                tip->AddComponent<engine::CanvasGroup>();
                windows.push_back(tip->AddComponent<Window>());
                // The tips start hidden, so one that is seen open was opened by the menu.
                tip->SetActive(false);
                // Both vectors hold the same windows in the same order, so flag i speaks for tip
                // i.
                menu->tips.push_back(windows.back());
            }
        });
        Settle();
        return menu;
    }
    // Half a second has to outlast the open and close animations, or OpenTips would read a state
    // in between.
    void Settle() { w.Run(0.5f); }
    // Which windows are open and on screen, after their animations.
    std::vector<bool> OpenTips() const {
        std::vector<bool> open;
        // Both tests are needed: a window may count as open while its object is inactive.
        for (Window* window : windows) open.push_back(window->isOpen() && window->gameObject().activeInHierarchy());
        return open;
    }
};

using Flags = std::vector<bool>;

TEST_F(TipsMenuTest, OpensTheFirstTipOnly) {
    TipsMenu* menu = Open(3);
    EXPECT_EQ(menu->currentSkill, 0);
    EXPECT_EQ(OpenTips(), (Flags{true, false, false}));
}

TEST_F(TipsMenuTest, PagingClosesTheShownTipAndWrapsToTheFirst) {
    TipsMenu* menu = Open(3);
    int closed = 0;
    // Three steps close tips 0, 1 and 2 in turn, so the first window finishes closing once.
    windows[0]->onCloseFinished.AddListener([&] { ++closed; });
    const Flags expected[] = {{false, true, false}, {false, false, true}, {true, false, false}};
    for (const Flags& open : expected) {
        menu->ChangeRight();
        Settle();
        EXPECT_EQ(OpenTips(), open) << "tip " << menu->currentSkill;
    }
    EXPECT_EQ(menu->currentSkill, 0);
    EXPECT_EQ(closed, 1);
}

TEST_F(TipsMenuTest, WithOneTipPagingClosesAndReopensIt) {
    TipsMenu* menu = Open(1);
    // The opening animation must be over here, or the check after ChangeRight could be seeing that
    // one.
    ASSERT_FALSE(windows[0]->isAnimating());
    menu->ChangeRight();
    // Closed and shown again in the same call: the window is on its way back in.
    EXPECT_TRUE(windows[0]->isAnimating());
    EXPECT_TRUE(windows[0]->isOpen());
    Settle();
    EXPECT_EQ(menu->currentSkill, 0);
    EXPECT_EQ(OpenTips(), (Flags{true}));
    EXPECT_FALSE(windows[0]->isAnimating());
}

TEST_F(TipsMenuTest, NoTipsIsReportedNotACrash) {
    TipsMenu* menu = Open(0);
    EXPECT_TRUE(log.Contains("Tips: no tip window to show"));
    menu->ChangeRight();
    EXPECT_EQ(menu->currentSkill, 0);
}

TEST_F(TipsMenuTest, BackOpensTheMenu) {
    w.RegisterScene("Menu", [](engine::World&) {});
    Open(2)->Back();
    w.Frames(1);
    EXPECT_EQ(w.sceneName(), "Menu");
}

}  // namespace
