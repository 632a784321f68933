/*
 * Checks that a window's close and show animations run to their end and that the finished event
 * fires once for each close. Every test runs at a normal and at a zero time scale, so the
 * animation must not depend on scaled time. The checks are placed around its length: still running
 * after 0.1 s, finished after 0.3 s.
 */
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/presentation.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/window.h"
#include "tests/support/test_support.h"

using namespace engine;

namespace {

struct WindowTest : ::testing::TestWithParam<float> {
    testing_support::TestWorld world;
    Presentation presentation{world};
    Window* window = nullptr;
    int closed = 0;

    void SetUp() override {
        world.Build([&] {
            GameObject* canvas = world.CreateObject("Canvas");
            canvas->AddComponent<Canvas>();
            GameObject* panel = world.CreateObject("GameOver", &canvas->transform());
            panel->AddComponent<RectTransform>()->Stretch(50);
            window = panel->AddComponent<Window>();
        });
        window->onCloseFinished.AddListener([&] { ++closed; });
        // At 0 the game is paused, and the window must still open and close.
        world.time().timeScale = GetParam();
        world.Step(1 / 60.0f);
    }
};

}  // namespace

TEST_P(WindowTest, CloseFinishedFiresOnceAfterTheAnimation) {
    EXPECT_TRUE(window->isOpen());
    window->Close();
    EXPECT_FALSE(window->isOpen());
    world.Run(0.1f);
    EXPECT_EQ(closed, 0);  // still animating
    EXPECT_TRUE(window->gameObject().activeSelf());
    window->Close();  // a second close changes nothing
    // Together with the 0.1 s above this makes 0.3 s. The object is switched off when the
    // animation ends, not when Close is called.
    world.Run(0.2f);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(window->gameObject().activeSelf());
    world.Run(0.5f);
    window->Close();
    EXPECT_EQ(closed, 1);
}

TEST_P(WindowTest, ShowOpensAgainAndFadesIn) {
    window->Close();
    world.Run(0.3f);
    ASSERT_EQ(closed, 1);
    window->Show();
    EXPECT_TRUE(window->gameObject().activeSelf());
    world.Step(1 / 60.0f);
    // The fixture adds no CanvasGroup, so the window has to provide the one it fades with.
    auto* group = window->gameObject().GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_LT(group->alpha, 1.0f);
    world.Run(0.3f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_FLOAT_EQ(window->transform().localScale().x, 1.0f);
    window->Close();
    world.Run(0.3f);
    // Showing the window arms it again, so a new close raises the event a second time.
    EXPECT_EQ(closed, 2);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, WindowTest, ::testing::Values(1.0f, 0.0f));
