/*
 * Scripted touches and mouse events are played at a small UI, and the checks cover when click
 * listeners run, how the button is tinted and which pointers count as being over the UI. The
 * fixture builds a canvas, a stretched panel and a button whose two listeners bump separate
 * counters. A test queues events on Input::Script(), steps the world so that they are handled, and
 * then reads the counters and the button's state. Queueing, stepping and checking must stay in
 * that order, because queued input has no effect until a frame runs.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/presentation.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/test_support.h"

using namespace engine;

namespace {

struct ButtonTest : ::testing::Test {
    testing_support::TestWorld world;
    // Takes the world by reference, so it is declared after it: members are built in this order
    // and destroyed in reverse.
    Presentation presentation{world};
    GameObject* canvas = nullptr;
    GameObject* panel = nullptr;
    Button* button = nullptr;
    int first = 0, second = 0;

    void SetUp() override {
        // The pixel positions in the tests rest on this size. The canvas scale is 1 here, so the
        // 200 x 80 button covers x 540 to 740 and y 320 to 400 around (640, 360).
        Screen::SetSize(1280, 720);
        world.Build([&] {
            canvas = world.CreateObject("Canvas");
            canvas->AddComponent<Canvas>();
            panel = world.CreateObject("Panel", &canvas->transform());
            panel->AddComponent<RectTransform>()->Stretch();
            GameObject* b = world.CreateObject("Play", &panel->transform());
            // 200 x 80 at the centre of the screen.
            b->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {200, 80});
            b->AddComponent<Image>();
            button = b->AddComponent<Button>();
        });
        // Separate counters let a test tell a listener that was skipped from one that ran twice.
        button->onClick.AddListener([&] { ++first; });
        button->onClick.AddListener([&] { ++second; });
        world.Step(1 / 60.0f);
    }

    // Press and release get a frame each, so the button goes through a pressed state before the
    // click. The release is at the same point as the press.
    void Tap(Vec2 at, int finger = 0) {
        Input::Script().TouchBegin(finger, at);
        world.Step(1 / 60.0f);
        Input::Script().TouchEnd(finger, at);
        world.Step(1 / 60.0f);
    }
};

}  // namespace

TEST_F(ButtonTest, ClickCallsEachListenerOnceAndRemoveAllLeavesNone) {
    EXPECT_EQ(button->onClick.listenerCount(), 2);
    Tap({640, 360});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    // A mouse click works the same way.
    Input::Script().MouseDown(0, {700, 380});
    world.Step(1 / 60.0f);
    // The pressed state has to be read between the two steps, while the mouse button is still
    // down. (700, 380) is off centre but within the button.
    EXPECT_TRUE(button->isPressed());
    Input::Script().MouseUp(0, {700, 380});
    world.Step(1 / 60.0f);
    EXPECT_EQ(first, 2);

    button->onClick.RemoveAllListeners();
    EXPECT_EQ(button->onClick.listenerCount(), 0);
    Tap({640, 360});
    // Both counters stay at 2, one from the first tap and one from the mouse click; this last tap
    // adds nothing.
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 2);
}

TEST_F(ButtonTest, TheMouseOverAButtonHighlightsIt) {
    Image* look = button->gameObject().GetComponent<Image>();
    Input::Script().MouseMove({640, 360});
    world.Step(1 / 60.0f);
    EXPECT_TRUE(button->isHighlighted());
    // Compared with the button's own colour set and not with fixed values, so the check holds
    // whatever the default colours are.
    EXPECT_EQ(look->stateTint, button->colors.highlightedColor);
    Input::Script().MouseDown(0, {640, 360});
    world.Step(1 / 60.0f);
    EXPECT_EQ(look->stateTint, button->colors.pressedColor);
    // The release lands in the first frame, still over the button, and the move away in the
    // second. That is why two frames are run, and why one click is counted below even though the
    // mouse ends up elsewhere.
    Input::Script().MouseUp(0, {640, 360}).NextFrame().MouseMove({10, 10});
    world.Frames(2);
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(look->stateTint, button->colors.normalColor);
    EXPECT_EQ(first, 1);
}

TEST_F(ButtonTest, PressOutsideOrReleaseElsewhereIsNoClick) {
    // A whole tap outside the button. It has no check of its own; a click from it would show in
    // the zero expected at the end.
    Tap({100, 100});
    Input::Script().TouchBegin(0, {640, 360});
    world.Step(1 / 60.0f);
    Input::Script().TouchMove(0, {1000, 600}).NextFrame();
    world.Step(1 / 60.0f);
    Input::Script().TouchEnd(0, {1000, 600});
    world.Step(1 / 60.0f);
    EXPECT_EQ(first, 0);
    EXPECT_FALSE(button->isPressed());
}

TEST_F(ButtonTest, PointerOverUiOnlyWhereABlockingElementIs) {
    // Two fingers go down in the same frame, and the answer is given per finger id. (50, 50) is
    // inside the stretched panel, but the panel has no Image, so finger 5 is over nothing that
    // blocks.
    Input::Script().TouchBegin(4, {640, 360}).TouchBegin(5, {50, 50});
    world.Step(1 / 60.0f);
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(4));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(5));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(9));  // no such finger
}

TEST_F(ButtonTest, GroupThatDoesNotBlockRaysLetsTouchesThrough) {
    auto* group = panel->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    Input::Script().TouchBegin(0, {640, 360});
    world.Step(1 / 60.0f);
    // Asked while the finger is still down on the button. The flag sits on the panel's group and
    // yet reaches the button, which is a child of the panel.
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0));
    Input::Script().TouchEnd(0, {640, 360});
    world.Step(1 / 60.0f);
    EXPECT_EQ(first, 0);

    // Blocking again but not interactable: counts as UI, yet no click and the disabled look.
    group->blocksRaycasts = true;
    group->interactable = false;
    Tap({640, 360});
    EXPECT_EQ(first, 0);
    world.Step(1 / 60.0f);
    // The button's own interactable flag was not touched, so the disabled tint comes from the
    // group above it.
    EXPECT_EQ(button->gameObject().GetComponent<Image>()->stateTint, button->colors.disabledColor);
}

TEST_F(ButtonTest, InactiveButtonsAndHiddenParentsTakeNoClicks) {
    button->interactable = false;
    Tap({640, 360});
    EXPECT_EQ(first, 0);
    button->interactable = true;
    panel->SetActive(false);
    Tap({640, 360});
    EXPECT_EQ(first, 0);
    panel->SetActive(true);
    // With both switches back on the same tap counts, which shows that the zeros above came from
    // the switches and not from a tap that missed.
    Tap({640, 360});
    EXPECT_EQ(first, 1);
}

TEST_F(ButtonTest, TheCanvasWithTheHigherSortingOrderIsOnTop) {
    int popupClicks = 0;
    world.Build([&] {
        GameObject* popup = world.CreateObject("Popup");
        popup->AddComponent<Canvas>()->sortingOrder = -1;  // below the first canvas for now
        GameObject* b = world.CreateObject("Ok", &popup->transform());
        // The same centre as the first button but larger, so both lie under (640, 360) and the
        // sorting order alone decides which one is clicked.
        b->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {300, 120});
        b->AddComponent<Image>();
        b->AddComponent<Button>()->onClick.AddListener([&] { ++popupClicks; });
    });
    world.Step(1 / 60.0f);
    Tap({640, 360});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(popupClicks, 0);
    // The order is changed on a live canvas with no extra step; the frames inside Tap are enough
    // for it to count.
    world.Find("Popup")->GetComponent<Canvas>()->sortingOrder = 5;
    Tap({640, 360});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(popupClicks, 1);
}
