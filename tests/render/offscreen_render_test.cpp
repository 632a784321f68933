#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/offscreen_backend.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/font.h"
#include "engine/ui/gui.h"
#include "engine/ui/image.h"
#include "engine/ui/presentation.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/text.h"
#include "tests/support/test_support.h"

using namespace engine;

namespace {

const Color kSky = Color::Rgb(20, 20, 40);

bool Near(Color a, Color b, float tol = 0.06f) {
    return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
}

// 640 x 360 target: 36 pixels per world unit, canvas scale 0.5.
struct OffscreenRender : ::testing::Test {
    testing_support::TestWorld world;
    OffscreenBackend backend{640, 360};
    Presentation presentation{world, &backend};
    SpriteRenderer* sprite = nullptr;
    Text* text = nullptr;
    Image* bar = nullptr;

    void SetUp() override {
        ASSERT_TRUE(backend.ok());
        world.Build([&] {
            Camera::CreateMain(world)->backgroundColor = kSky;

            GameObject* box = world.CreateObject("Box");
            box->transform().SetPosition({-4, 0, 0});
            sprite = box->AddComponent<SpriteRenderer>();
            sprite->sprite = Sprite::FromImage(Image2D(100, 100, Color::White()), 100);
            sprite->color = {1, 0, 0, 1};

            GameObject* line = world.CreateObject("Line");
            auto* lr = line->AddComponent<LineRenderer>();
            lr->SetPositionCount(2);
            lr->SetPosition(0, {2, -3, 0});
            lr->SetPosition(1, {6, -3, 0});
            lr->width = 0.5f;
            lr->color = {0, 1, 0, 1};

            GameObject* canvas = world.CreateObject("Canvas");
            canvas->AddComponent<Canvas>();
            GameObject* hp = world.CreateObject("Hp", &canvas->transform());
            // Top-left corner, 200 x 40 canvas units = 100 x 20 pixels at (10..110, 10..30).
            hp->AddComponent<RectTransform>()->Place({0, 1}, {20, -20}, {200, 40}, {0, 1});
            bar = hp->AddComponent<Image>();
            bar->color = {0, 0, 1, 1};
            bar->fillMethod = FillMethod::Horizontal;
            bar->SetFillAmount(0.5f);

            GameObject* label = world.CreateObject("Score", &canvas->transform());
            // Bottom-right: 400 x 120 canvas units = pixels (420..620, 280..340).
            label->AddComponent<RectTransform>()->Place({1, 0}, {-40, 40}, {400, 120}, {1, 0});
            text = label->AddComponent<Text>();
            text->text = "SCORE 120";
            text->fontSize = 60;
            text->alignment = TextAnchor::MiddleCenter;
        });
        world.Step(1 / 60.0f);
    }

    int BrightPixels(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (backend.PixelAt(x, y).r > 0.8f && backend.PixelAt(x, y).g > 0.8f) ++n;
        return n;
    }
};

}  // namespace

TEST_F(OffscreenRender, EveryElementLandsWhereItBelongs) {
    ASSERT_EQ(presentation.framesDrawn(), 1u);
    // Sprite: 1 unit = 36 px around screen point (176, 180).
    EXPECT_TRUE(Near(backend.PixelAt(176, 180), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(backend.PixelAt(176 + 15, 180 - 15), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(backend.PixelAt(176 + 22, 180), kSky));
    // Line: y = -3 is pixel row 288; it runs from x 392 to 536, 18 px thick.
    EXPECT_TRUE(Near(backend.PixelAt(464, 288), {0, 1, 0, 1}));
    EXPECT_TRUE(Near(backend.PixelAt(464, 288 + 6), {0, 1, 0, 1}));
    EXPECT_TRUE(Near(backend.PixelAt(464, 288 + 14), kSky));
    EXPECT_TRUE(Near(backend.PixelAt(380, 288), kSky));
    // Half-filled bar: blue on its left half only.
    EXPECT_TRUE(Near(backend.PixelAt(30, 20), {0, 0, 1, 1}));
    EXPECT_TRUE(Near(backend.PixelAt(55, 20), {0, 0, 1, 1}));
    EXPECT_TRUE(Near(backend.PixelAt(70, 20), kSky));
    EXPECT_TRUE(Near(backend.PixelAt(30, 40), kSky));
    // Text: glyph pixels inside its rectangle, none outside.
    EXPECT_GT(BrightPixels(420, 280, 620, 340), 150);
    EXPECT_EQ(BrightPixels(300, 200, 420, 280), 0);
}

TEST_F(OffscreenRender, TintFlipSortingAndFillChangesShow) {
    // A second, green sprite over the red one: the higher sorting order wins.
    GameObject* top = world.CreateObject("Top");
    top->transform().SetPosition({-4, 0, 0});
    auto* green = top->AddComponent<SpriteRenderer>();
    Image2D half(100, 100, Color::Clear());
    half.FillRect({0, 0}, {50, 100}, Paint::Solid(Color::White()));  // left half only
    green->sprite = Sprite::FromImage(std::move(half), 100);
    green->color = {0, 1, 0, 1};
    green->sortingOrder = 1;
    bar->SetFillAmount(2.0f);  // clamped to full
    world.Step(1 / 60.0f);
    EXPECT_TRUE(Near(backend.PixelAt(176 - 10, 180), {0, 1, 0, 1}));
    EXPECT_TRUE(Near(backend.PixelAt(176 + 10, 180), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(backend.PixelAt(100, 20), {0, 0, 1, 1}));
    EXPECT_EQ(bar->fillAmount(), 1.0f);

    // Negative x scale mirrors the sprite: its opaque half moves to the right.
    top->transform().SetLocalScale({-1, 1, 1});
    sprite->sortingOrder = 2;  // red now on top of green ...
    sprite->enabled = false;   // ... but hidden
    world.Step(1 / 60.0f);
    EXPECT_TRUE(Near(backend.PixelAt(176 + 10, 180), {0, 1, 0, 1}));
    EXPECT_TRUE(Near(backend.PixelAt(176 - 10, 180), kSky));
}

TEST_F(OffscreenRender, TextIsRasterisedOnlyWhenItChanges) {
    const int first = text->renderCount();
    EXPECT_EQ(first, 1);
    text->color = {1, 1, 0, 1};
    world.Frames(3);
    EXPECT_EQ(text->renderCount(), 1);
    text->text = "SCORE 130";
    world.Frames(2);
    EXPECT_EQ(text->renderCount(), 2);
}

// The font files changed (the browser's whole font came after the cut one): every text renders
// again, once.
TEST_F(OffscreenRender, TextsRenderAgainWhenTheFontsAreOpenedAgain) {
    world.Frames(1);
    const int before = text->renderCount();
    Fonts::Reopen();
    world.Frames(3);
    EXPECT_EQ(text->renderCount(), before + 1);
}

TEST_F(OffscreenRender, ScreenshotIsAPngOfTheLastFrame) {
    const std::string path = world.dataDir + "/shot.png";
    std::string error;
    ASSERT_TRUE(backend.SavePng(path, &error)) << error;
    Image2D back;
    ASSERT_TRUE(Image2D::LoadPng(path, back, &error)) << error;
    EXPECT_EQ(back.width(), 640);
    EXPECT_TRUE(Near(back.GetPixel(176, 180), {1, 0, 0, 1}));
}

TEST(NullBackend, DrawsNothingButStillRunsTheFrame) {
    testing_support::TestWorld world;
    Presentation presentation{world};
    world.CreateObject("s")->AddComponent<SpriteRenderer>()->sprite = Sprite::FromImage(Image2D(4, 4));
    world.Frames(3);
    EXPECT_EQ(presentation.framesDrawn(), 0u);
    EXPECT_FALSE(presentation.backend().drawsFrames());
}

TEST_F(OffscreenRender, TexturesAreMadeOnceAndFreedWithTheirSprite) {
    const size_t before = backend.cachedTextures();  // the box sprite and the text
    EXPECT_EQ(before, 2u);
    world.Frames(3);
    EXPECT_EQ(backend.cachedTextures(), before);
    sprite->sprite = Sprite::FromImage(Image2D(10, 10, Color::White()));
    world.Step(1 / 60.0f);
    world.Step(1 / 60.0f);
    EXPECT_EQ(backend.cachedTextures(), before);  // the old one went, the new one came
    sprite->sprite.reset();
    world.Step(1 / 60.0f);
    EXPECT_EQ(backend.cachedTextures(), before - 1);
}

TEST_F(OffscreenRender, SpritesOffScreenAreNotSent) {
    const uint64_t before = backend.trianglesDrawn();
    world.Step(1 / 60.0f);
    const uint64_t perFrame = backend.trianglesDrawn() - before;
    sprite->transform().SetPosition({40, 0, 0});  // far to the right of the view
    world.Step(1 / 60.0f);
    EXPECT_EQ(backend.trianglesDrawn() - before - perFrame, perFrame - 2);
    EXPECT_TRUE(Near(backend.PixelAt(176, 180), kSky));
}

namespace {

class Overlay : public ComponentT<Overlay> {
public:
    void OnGui() override { Gui::Box({600, 0, 40, 30}); }  // the top-right corner, from the top-left
};

}  // namespace

TEST_F(OffscreenRender, RadialFillGroupAlphaAndImmediateModeBoxes) {
    GameObject* canvas = world.Find("Canvas");
    GameObject* clock = world.CreateObject("Clock", &canvas->transform());
    // 200 x 200 canvas units = 100 x 100 pixels centred at (320, 180).
    clock->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {200, 200});
    auto* dial = clock->AddComponent<Image>();
    dial->color = {1, 1, 1, 1};
    dial->fillMethod = FillMethod::Radial360;
    dial->SetFillAmount(0.25f);  // a quarter, clockwise from twelve o'clock: the upper right
    GameObject* veil = world.CreateObject("Veil", &canvas->transform());
    veil->AddComponent<RectTransform>()->Place({0, 0}, {0, 0}, {200, 200}, {0, 0});  // pixels (0..100, 260..360)
    veil->AddComponent<Image>()->color = {1, 1, 1, 1};
    veil->AddComponent<CanvasGroup>()->alpha = 0.5f;
    world.CreateObject("gui")->AddComponent<Overlay>();
    world.Step(1 / 60.0f);

    EXPECT_TRUE(Near(backend.PixelAt(345, 155), Color::White()));  // upper right
    EXPECT_TRUE(Near(backend.PixelAt(295, 155), kSky));           // upper left
    EXPECT_TRUE(Near(backend.PixelAt(345, 205), kSky));           // lower right
    dial->SetFillAmount(0.75f);
    world.Step(1 / 60.0f);
    EXPECT_TRUE(Near(backend.PixelAt(345, 205), Color::White()));
    EXPECT_TRUE(Near(backend.PixelAt(295, 205), Color::White()));
    EXPECT_TRUE(Near(backend.PixelAt(295, 155), kSky));

    const Color half = Lerp(kSky, Color::White(), 0.5f);
    EXPECT_TRUE(Near(backend.PixelAt(50, 300), half, 0.03f));
    const Color box = Gui::style().boxColor;
    EXPECT_TRUE(Near(backend.PixelAt(620, 15), Lerp(kSky, box, box.a), 0.03f));
    EXPECT_TRUE(Near(backend.PixelAt(620, 40), kSky));
}

TEST_F(OffscreenRender, LinesKeepTheirWidthRoundACornerAndFadeAtTheEdge) {
    auto* corner = world.CreateObject("Corner")->AddComponent<LineRenderer>();
    // Half a pixel below y = 0, so that pixel centres fall at whole distances from the middle.
    const float y = -0.5f / 36;
    corner->SetPositions({{-2, y, 0}, {0, y, 0}, {0, 2, 0}});
    corner->width = 0.5f;  // 18 pixels
    corner->color = {1, 1, 1, 1};
    world.Step(1 / 60.0f);
    // (0.2, -0.2) lies in the outer corner of the turn: 327, 187 on the target.
    EXPECT_TRUE(Near(backend.PixelAt(327, 187), Color::White()));
    EXPECT_TRUE(Near(backend.PixelAt(300, 180), Color::White()));
    // Nine pixels below the middle of the horizontal part lies its edge: neither sky nor white.
    const Color edge = backend.PixelAt(300, 189);
    EXPECT_FALSE(Near(edge, Color::White()));
    EXPECT_FALSE(Near(edge, kSky));
    EXPECT_TRUE(Near(backend.PixelAt(300, 192), kSky));
}

TEST_F(OffscreenRender, ScrollListsDrawOnlyInsideTheirView) {
    GameObject* canvas = world.Find("Canvas");
    GameObject* view = world.CreateObject("List", &canvas->transform());
    // 200 x 100 canvas units = 100 x 50 pixels, top-left corner at pixel (300, 100).
    view->AddComponent<RectTransform>()->Place({0, 1}, {600, -200}, {200, 100}, {0, 1});
    auto* list = view->AddComponent<ScrollList>();
    GameObject* content = world.CreateObject("Content", &view->transform());
    list->content = content->AddComponent<RectTransform>();
    GameObject* row = world.CreateObject("Row", &content->transform());
    row->AddComponent<RectTransform>()->sizeDelta = {0, 400};  // far taller than the view
    row->AddComponent<Image>()->color = {1, 0, 1, 1};
    world.Step(1 / 60.0f);
    EXPECT_TRUE(Near(backend.PixelAt(350, 125), {1, 0, 1, 1}));
    EXPECT_TRUE(Near(backend.PixelAt(350, 160), kSky));  // below the view: clipped away
    EXPECT_TRUE(Near(backend.PixelAt(350, 95), kSky));
}

TEST_F(OffscreenRender, SlicedImagesKeepTheirBorderAndStretchTheMiddle) {
    // A 30 x 30 frame: a 10-pixel red border round a green middle.
    Image2D art(30, 30, {1, 0, 0, 1});
    art.FillRect({10, 10}, {10, 10}, Paint::Solid({0, 1, 0, 1}));
    const SpritePtr frame = Sprite::FromImage(std::move(art));
    frame->SetBorder({10, 10, 10, 10});
    GameObject* panel = world.CreateObject("Panel", &world.Find("Canvas")->transform());
    // 400 x 200 canvas units = 200 x 100 pixels at (200..400, 100..200) from the top-left.
    panel->AddComponent<RectTransform>()->Place({0, 1}, {400, -200}, {400, 200}, {0, 1});
    auto* img = panel->AddComponent<Image>();
    img->sprite = frame;
    img->sliced = true;
    world.Step(1 / 60.0f);
    // The border is 10 canvas units = 5 pixels wide on every side, whatever the panel's size.
    EXPECT_TRUE(Near(backend.PixelAt(202, 150), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(backend.PixelAt(397, 150), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(backend.PixelAt(300, 102), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(backend.PixelAt(300, 197), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(backend.PixelAt(210, 150), {0, 1, 0, 1}));
    EXPECT_TRUE(Near(backend.PixelAt(390, 110), {0, 1, 0, 1}));
    img->sliced = false;  // stretched whole, the border grows with the panel
    world.Step(1 / 60.0f);
    EXPECT_TRUE(Near(backend.PixelAt(210, 150), {1, 0, 0, 1}));
}

TEST_F(OffscreenRender, TextOutlinesRingTheGlyphs) {
    auto redPixels = [&] {
        int n = 0;
        for (int y = 280; y < 340; ++y)
            for (int x = 420; x < 620; ++x)
                if (Near(backend.PixelAt(x, y), {1, 0, 0, 1}, 0.1f)) ++n;
        return n;
    };
    EXPECT_EQ(redPixels(), 0);
    const int glyphs = BrightPixels(420, 280, 620, 340);
    text->outlineWidth = 6;  // 3 pixels at this size
    text->outlineColor = {1, 0, 0, 1};
    world.Step(1 / 60.0f);
    EXPECT_GT(redPixels(), 200);
    // The glyphs stay on top of their outline.
    EXPECT_GT(BrightPixels(420, 280, 620, 340), glyphs * 8 / 10);
}
