/*
 * Tests two ways of handling pointers: a scroll list made of UI objects, and the immediate Gui
 * whose controls are issued anew in OnGui. The list tests play wheel, drag and flick input frame
 * by frame and compare the scroll offset with the distance moved, while the click count shows
 * whether a press ended as a tap on a row or as a scroll. The Gui test relies on a button call
 * returning true in the pass where the click completes. Screen positions start at the bottom left,
 * Gui rectangles at the top left.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/gui.h"
#include "engine/ui/image.h"
#include "engine/ui/presentation.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_list.h"
#include "tests/support/test_support.h"

using namespace engine;

namespace {

// A 400 x 300 list in the middle of the screen with 10 entries of 80 units (8 spacing, 8 padding).
struct ScrollTest : ::testing::Test {
    testing_support::TestWorld world;
    Presentation presentation{world};
    ScrollList* list = nullptr;
    int clicks = 0;

    void SetUp() override {
        Screen::SetSize(1280, 720);
        world.Build([&] {
            GameObject* canvas = world.CreateObject("Canvas");
            canvas->AddComponent<Canvas>();
            GameObject* view = world.CreateObject("List", &canvas->transform());
            view->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {400, 300});
            view->AddComponent<Image>();
            list = view->AddComponent<ScrollList>();
            GameObject* content = world.CreateObject("Content", &view->transform());
            // No size is set for the content here; the list works it out from the rows and writes
            // it to sizeDelta.
            list->content = content->AddComponent<RectTransform>();
            for (int i = 0; i < 10; ++i) {
                GameObject* row = world.CreateObject("Row" + std::to_string(i), &content->transform());
                row->AddComponent<RectTransform>()->sizeDelta = {0, 80};
                // Anchored along the content's top edge from side to side, so a width delta of 0
                // is the full width and 80 is the height.
                row->GetComponent<RectTransform>()->anchorMin = {0, 1};
                row->GetComponent<RectTransform>()->anchorMax = {1, 1};
                row->AddComponent<Image>();
                row->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
            }
        });
        world.Step(1 / 60.0f);
    }
};

}  // namespace

TEST_F(ScrollTest, ContentStacksAndScrollsWithinItsEnds) {
    // 10 * 80 + 9 * 8 + 2 * 8 = 888 units of content in a 300 unit view.
    EXPECT_FLOAT_EQ(list->content->sizeDelta.y, 888);
    // The content height less the view height: 888 - 300.
    EXPECT_FLOAT_EQ(list->maxScrollOffset(), 588);
    const Rect first = world.Find("Row0")->GetComponent<RectTransform>()->screenRect();
    // The view's top edge is its centre plus half its height, 510, and the padding puts the first
    // row 8 below that.
    EXPECT_FLOAT_EQ(first.yMax(), 360 + 150 - 8);

    Input::Script().Wheel(-2);  // the mouse is not over the list: nothing moves
    world.Step(1 / 60.0f);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 0);
    Input::Script().MouseMove({640, 360}).Wheel(-2);  // towards the user: down the list
    world.Step(1 / 60.0f);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 120);
    // Two notches moved the list by 120, so 100 the other way would go far past the start. The
    // offset stops at 0.
    Input::Script().Wheel(100);
    world.Step(1 / 60.0f);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 0);
}

TEST_F(ScrollTest, DragScrollsAndDoesNotClickTheRowUnderTheFinger) {
    // Without inertia the offset after the release is the finger's travel alone and can be checked
    // exactly.
    list->inertia = false;
    Input::Script().TouchBegin(0, {640, 300});
    world.Step(1 / 60.0f);
    // Ten moves of 20 pixels, one a frame. At canvas scale 1 that is 200 units, and a finger going
    // up moves the content up with it.
    for (int y = 320; y <= 500; y += 20) {
        Input::Script().TouchMove(0, {640, static_cast<float>(y)});
        world.Step(1 / 60.0f);
    }
    Input::Script().TouchEnd(0, {640, 500});
    world.Step(1 / 60.0f);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 200);
    EXPECT_EQ(clicks, 0);
    const Rect first = world.Find("Row0")->GetComponent<RectTransform>()->screenRect();
    // Row0's top is now at 702 and Row1 spans 534 to 614. The next tap, at y = 600, is therefore
    // on Row1's rectangle but above the view, which ends at 510.
    EXPECT_FLOAT_EQ(first.yMax(), 360 + 150 - 8 + 200);

    // A row scrolled out of the view cannot be tapped where it would be.
    Input::Script().TouchBegin(0, {640, 600});
    world.Step(1 / 60.0f);
    Input::Script().TouchEnd(0, {640, 600});
    world.Step(1 / 60.0f);
    EXPECT_EQ(clicks, 0);
    // A tap on a visible row is a click.
    Input::Script().TouchBegin(0, {640, 400});
    world.Step(1 / 60.0f);
    // Released 2 pixels from where it was pressed: so small a movement is still a tap. At this
    // offset y = 400 lies on Row3, which spans 358 to 438.
    Input::Script().TouchEnd(0, {640, 402});
    world.Step(1 / 60.0f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollTest, AFlickCarriesOnAndSlowsDownUnlessInertiaIsOff) {
    // Five moves of 20 units, then a release at the last point. The release frame adds no
    // movement, so the speed left over comes from the frames before it.
    auto flick = [&] {
        Input::Script().TouchBegin(0, {640, 250});
        world.Step(1 / 60.0f);
        for (int y = 270; y <= 350; y += 20) {
            Input::Script().TouchMove(0, {640, static_cast<float>(y)});
            world.Step(1 / 60.0f);
        }
        Input::Script().TouchEnd(0, {640, 350});
        world.Step(1 / 60.0f);
    };
    flick();
    const float released = list->scrollOffset();
    EXPECT_GT(list->velocity(), 300.0f);  // 20 units a frame at 60 frames a second, smoothed
    world.Run(0.2f);
    const float later = list->scrollOffset();
    // A speed above 300 would cover 60 units in 0.2 s if it held, so 40 leaves room for slowing
    // down.
    EXPECT_GT(later, released + 40);
    // A finger on the moving list holds it at once.
    Input::Script().TouchBegin(0, {640, 300});
    world.Step(1 / 60.0f);
    EXPECT_EQ(list->velocity(), 0.0f);
    const float held = list->scrollOffset();
    world.Run(0.2f);
    // The speed is dropped when the finger lands, not when it lifts, so nothing moves while it is
    // held.
    EXPECT_FLOAT_EQ(list->scrollOffset(), held);
    Input::Script().TouchEnd(0, {640, 300});
    world.Step(1 / 60.0f);
    EXPECT_EQ(clicks, 1);  // and the row under it takes the tap

    flick();
    world.Run(3.0f);
    // Exactly zero, not merely small: the motion comes to a full stop within the 3 seconds, and
    // the offset is still within its end.
    EXPECT_EQ(list->velocity(), 0.0f);
    EXPECT_LE(list->scrollOffset(), list->maxScrollOffset());
    EXPECT_EQ(clicks, 1);

    // Back to the start, so the last flick has room to scroll whatever the earlier ones left.
    list->SetScrollOffset(0);
    list->inertia = false;
    flick();
    const float stopped = list->scrollOffset();
    world.Run(0.5f);
    EXPECT_FLOAT_EQ(list->scrollOffset(), stopped);
}

namespace {

// Issues the same three controls in each pass and counts the passes in which the button call
// returns true, so a click reported twice would show as an extra save.
class TrainingGui : public ComponentT<TrainingGui> {
public:
    int saves = 0;
    void OnGui() override {
        Gui::Box({10, 10, 300, 200}, "Training");
        Gui::Label({20, 40, 200, 30}, "Draw the shape");
        if (Gui::Button({20, 100, 120, 40}, "Save")) ++saves;
    }
};

}  // namespace

TEST(Gui, ButtonReportsAClickInTheSamePassAndRectsAreTopLeft) {
    testing_support::TestWorld world;
    Presentation presentation{world};
    Screen::SetSize(1280, 720);
    auto* gui = world.CreateObject("gui")->AddComponent<TrainingGui>();
    world.Step(1 / 60.0f);
    // The pass is recorded in call order: box, label, button. Index 2 is therefore the Save
    // button.
    ASSERT_EQ(Gui::lastPass().size(), 3u);
    EXPECT_EQ(Gui::lastPass()[2].text, "Save");

    // (80, 120) from the top-left is (80, 600) from the bottom-left.
    Input::Script().MouseDown(0, {80, 600});
    world.Step(1 / 60.0f);
    // The press alone reports nothing. The button covers y 100 to 140 from the top, which is 580
    // to 620 from the bottom, so the press and the release that follows are both inside.
    EXPECT_EQ(gui->saves, 0);
    Input::Script().MouseUp(0, {82, 598});
    world.Step(1 / 60.0f);
    EXPECT_EQ(gui->saves, 1);
    // Later passes issue the button again without new input, and the finished click must not be
    // reported again.
    world.Frames(3);
    EXPECT_EQ(gui->saves, 1);

    // Pressed outside and released inside: no click. Touches work like the mouse.
    Input::Script().TouchBegin(1, {500, 100});
    world.Step(1 / 60.0f);
    // The finger slides onto the button in one frame and lifts there in the next. Where the press
    // began decides, so the release does not count.
    Input::Script().TouchMove(1, {80, 600}).NextFrame().TouchEnd(1, {80, 600});
    world.Frames(2);
    EXPECT_EQ(gui->saves, 1);
    // Begin and end are queued with no NextFrame between them, and the tap still counts once. The
    // point is 140 from the top, right on the button's lower edge.
    Input::Script().TouchBegin(2, {30, 580}).TouchEnd(2, {30, 580});
    world.Frames(2);
    EXPECT_EQ(gui->saves, 2);
}
