/*
 * Checks where the layout puts rectangles on screen and which canvases a world lists. Positions go
 * from canvas units through anchors, pivot, size and local scale to screen pixels, with the origin
 * at the bottom left. The expected numbers are worked out by hand from the screen size, which each
 * layout test sets itself. Rectangles and scale factors are read with no frame run in between, so
 * they must follow the current values when asked.
 */
#include <gtest/gtest.h>

#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/test_support.h"

using namespace engine;

namespace {

// The small tolerance takes up float rounding from the scale and anchor sums.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

struct LayoutTest : ::testing::Test {
    testing_support::TestWorld world;
    GameObject* canvas = nullptr;
    void SetUp() override {
        canvas = world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    RectTransform* Child(GameObject* parent, const char* name) {
        return world.CreateObject(name, &parent->transform())->AddComponent<RectTransform>();
    }
};

}  // namespace

TEST_F(LayoutTest, CanvasScalesFromTheReferenceResolutionMatchingHeight) {
    struct Case { int w, h; float scale; };
    // By default the scale is the screen height over 720, so 1920 x 720 stays at 1 however wide it
    // is, and 640 x 480 gives 480 / 720.
    for (const Case c : {Case{1280, 720, 1}, Case{2560, 1440, 2}, Case{1920, 720, 1}, Case{640, 480, 480 / 720.0f}}) {
        Screen::SetSize(c.w, c.h);
        EXPECT_NEAR(canvas->GetComponent<Canvas>()->scaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h;
    }
    canvas->GetComponent<Canvas>()->matchWidthOrHeight = 0;  // match width instead
    Screen::SetSize(2560, 720);
    // 2560 over a reference width of 1280 is 2; matching the height would have given 1.
    EXPECT_NEAR(canvas->GetComponent<Canvas>()->scaleFactor(), 2.0f, 1e-4f);
}

TEST_F(LayoutTest, AnchorsPivotAndPositionPlaceRectanglesOnScreen) {
    Screen::SetSize(2560, 1440);  // scale 2
    RectTransform* topRight = Child(canvas, "a");
    // Anchor and pivot are both the top right corner, so the offset is the gap to the screen's
    // edges: 10 units become 20 pixels, and 100 x 50 units become 200 x 100.
    topRight->Place({1, 1}, {-10, -10}, {100, 50}, {1, 1});
    ExpectRect(topRight->screenRect(), 2560 - 20 - 200, 1440 - 20 - 100, 200, 100);

    RectTransform* band = Child(canvas, "b");
    band->anchorMin = {0, 0};
    band->anchorMax = {1, 0.25f};
    band->sizeDelta = {-40, 0};  // 20 canvas units in from each side
    // The size is added to the span between the anchors: 1280 - 40 = 1240 units, or 2480 pixels.
    // The height is a quarter of 720, 180 units or 360 pixels.
    ExpectRect(band->screenRect(), 40, 0, 2480, 360);

    // A child centred in the band, scaled by its transform about its pivot.
    RectTransform* inner = Child(&band->gameObject(), "c");
    inner->Place({0.5f, 0.5f}, {0, 0}, {100, 100});
    inner->transform().SetLocalScale({0.5f, 0.5f, 1});
    // 100 units at canvas scale 2 and local scale 0.5 are 100 pixels around the band's centre
    // (1280, 180). size() below leaves the local scale out.
    ExpectRect(inner->screenRect(), 1280 - 50, 180 - 50, 100, 100);
    EXPECT_NEAR(inner->size().x, 100, 1e-3f);

    // An object without a RectTransform covers its parent.
    GameObject* plain = world.CreateObject("plain", &band->gameObject().transform());
    ExpectRect(ScreenRectOf(*plain), 40, 0, 2480, 360);
}

TEST_F(LayoutTest, ScreenPositionPutsThePivotOnAScreenPoint) {
    Screen::SetSize(2560, 1440);
    RectTransform* panel = Child(canvas, "panel");
    panel->Place({1, 1}, {-100, -100}, {400, 400});
    RectTransform* number = Child(&panel->gameObject(), "number");
    number->Place({0, 0}, {10, 10}, {80, 40}, {0.5f, 0});
    // The panel is offset from a corner and the canvas scale is 2, so the call has to work back
    // from screen pixels through both to the anchored position.
    number->SetScreenPosition({300, 250});
    EXPECT_NEAR(number->screenPosition().x, 300, 1e-3f);
    EXPECT_NEAR(number->screenPosition().y, 250, 1e-3f);
    // The pivot is the middle of the bottom edge, so the 160 pixel width extends 80 to the left of
    // x = 300 and the rectangle starts at y = 250.
    ExpectRect(number->screenRect(), 300 - 80, 250, 160, 80);
}

namespace {

// The canvases the UI passes walk: this world's active ones, oldest first, whenever they were
// switched on; gone ones and other worlds' never.
TEST(CanvasList, HoldsThisWorldsActiveCanvasesOldestFirst) {
    testing_support::TestWorld world, other;
    other.CreateObject("Elsewhere")->AddComponent<Canvas>();
    GameObject* first = world.CreateObject("First");
    // Switched off before the canvas is added, so this canvas has never been active when the list
    // is first read.
    first->SetActive(false);
    first->AddComponent<Canvas>();
    Canvas* second = world.CreateObject("Second")->AddComponent<Canvas>();
    GameObject* third = world.CreateObject("Third");
    third->AddComponent<Canvas>();
    EXPECT_EQ(Canvas::ActiveIn(world), (std::vector<Canvas*>{second, third->GetComponent<Canvas>()}));

    first->SetActive(true);  // created now, listed by its age
    world.Destroy(third);
    // The frame lets the destroyed object go before the list is read again.
    world.Frames(1);
    EXPECT_EQ(Canvas::ActiveIn(world), (std::vector<Canvas*>{first->GetComponent<Canvas>(), second}));
    EXPECT_EQ(Canvas::ActiveIn(other).size(), 1u);
}

}  // namespace
