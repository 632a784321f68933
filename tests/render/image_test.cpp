/*
 * Draws shapes, gradients, blends and glows into small images and samples single pixels, then
 * takes images through PNG files and sprites. The sprite tests follow a picture from Load, which
 * reads the size, to image(), which decodes or paints the pixels on first use. They share the
 * global resource root and the sprite cache with the rest of the program, so each test that
 * changes the root puts the old one back and clears the cache.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "engine/platform/resources.h"
#include "engine/render/image.h"
#include "engine/render/sprite.h"
#include "tests/support/test_support.h"

using namespace engine;

namespace {

// Compares channel by channel, alpha included; the default tolerance is about five steps of an
// 8-bit channel.
bool Near(Color a, Color b, float tol = 0.02f) {
    return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol &&
           std::fabs(a.a - b.a) <= tol;
}

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

}  // namespace

TEST(Image2D, ShapesCoverInsideLeaveOutsideAndSoftenEdges) {
    struct Case {
        const char* name;
        void (*draw)(Image2D&);
        Vec2 inside, outside, edge;  // pixel centres: fully in, fully out, cut by the outline
    };
    // Pixel 42 covers 42 to 43. The circle ends at 32 + 10.5 = 42.5 and cuts it in half, while
    // pixel 45 lies wholly outside. The ring is 3 wide around radius 20, so it spans 50.5 to 53.5:
    // pixel 52 is full, 53 is cut and the middle stays clear.
    const Case cases[] = {
        {"circle", [](Image2D& i) { i.FillCircle({32, 32}, 10.5f, Paint::Solid(kRed)); }, {32, 32}, {45, 32}, {42, 32}},
        {"ellipse", [](Image2D& i) { i.FillEllipse({32, 32}, {20, 6.5f}, Paint::Solid(kRed)); }, {48, 32}, {32, 42}, {32, 38}},
        {"polygon", [](Image2D& i) { i.FillPolygon({{10, 10}, {50, 10}, {10, 50}}, Paint::Solid(kRed)); }, {15, 15}, {45, 45}, {29, 30}},
        {"rounded", [](Image2D& i) { i.FillRoundedRect({10, 10}, {40, 40}, 12, Paint::Solid(kRed)); }, {30, 30}, {10, 10}, {13, 13}},
        {"line", [](Image2D& i) { i.DrawLine({10, 32}, {54, 32}, 5, Paint::Solid(kRed)); }, {32, 32}, {32, 40}, {32, 34}},
        {"ring", [](Image2D& i) { i.DrawCircle({32, 32}, 20, 3, Paint::Solid(kRed)); }, {52, 32}, {32, 32}, {53, 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image2D img(64, 64);
        c.draw(img);
        auto at = [&](Vec2 p) { return img.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y)); };
        EXPECT_TRUE(Near(at(c.inside), kRed));
        EXPECT_EQ(at(c.outside).a, 0.0f);
        // A hard edge would give exactly 0 or 1 here; the bounds demand partial cover.
        EXPECT_GT(at(c.edge).a, 0.05f);
        EXPECT_LT(at(c.edge).a, 0.95f);
    }
}

TEST(Image2D, GradientsRunFromStartToEnd) {
    Image2D img(100, 10);
    img.FillRect({0, 0}, {100, 10}, Paint::Linear({0, 0}, kRed, {100, 0}, kBlue));
    // The centre of pixel 2 is at 2.5 of 100, so red is still about 0.975; pixel 97 mirrors that
    // for blue.
    EXPECT_GT(img.GetPixel(2, 5).r, 0.9f);
    EXPECT_GT(img.GetPixel(97, 5).b, 0.9f);
    const Color mid = img.GetPixel(50, 5);
    EXPECT_NEAR(mid.r, 0.5f, 0.05f);
    EXPECT_NEAR(mid.b, 0.5f, 0.05f);

    Image2D radial(41, 41);
    // Alpha falls from 1 at the centre to 0 at radius 20. Pixel 38 has its centre 18 away, which
    // leaves about 0.1.
    radial.FillCircle({20.5f, 20.5f}, 20, Paint::Radial({20.5f, 20.5f}, 20, Color::White(), Color{1, 1, 1, 0}));
    EXPECT_GT(radial.GetPixel(20, 20).a, 0.9f);
    EXPECT_LT(radial.GetPixel(38, 20).a, 0.2f);
}

TEST(Image2D, BlendingKeepsWhatIsUnderneath) {
    Image2D img(4, 4, kBlue);
    // Half of the red and half of the blue remain, and alpha is 0.5 + 1 * 0.5 = 1: an opaque
    // ground stays opaque.
    img.BlendPixel(1, 1, Color{1, 0, 0, 0.5f});
    const Color c = img.GetPixel(1, 1);
    EXPECT_NEAR(c.r, 0.5f, 0.02f);
    EXPECT_NEAR(c.b, 0.5f, 0.02f);
    EXPECT_NEAR(c.a, 1.0f, 0.01f);
    // Out-of-range pixels are ignored and read as clear.
    img.SetPixel(-1, 9, kRed);
    EXPECT_EQ(img.GetPixel(-1, 9), Color::Clear());
}

TEST(Image2D, GlowSpreadsColourAroundOpaquePartsOnly) {
    Image2D img(64, 64);
    img.FillCircle({32, 32}, 8, Paint::Solid(Color::White()));
    img.Glow(6, Color{1, 0.5f, 0, 1});
    EXPECT_TRUE(Near(img.GetPixel(32, 32), Color::White(), 0.05f));  // the shape stays on top
    // The circle ends at x = 40, so this pixel's centre is 3.5 beyond it and within the glow's 6.
    const Color halo = img.GetPixel(32 + 11, 32);
    EXPECT_GT(halo.a, 0.05f);
    EXPECT_GT(halo.r, halo.b);
    EXPECT_EQ(img.GetPixel(2, 2).a, 0.0f);
}

TEST(Image2D, PngRoundTripKeepsPixels) {
    const std::string dir = testing_support::MakeTempDir("png");
    Image2D img(7, 5, Color::Clear());
    img.SetPixel(0, 0, kRed);
    // Marks in opposite corners of an image with unequal sides would expose flipped rows or
    // swapped dimensions. The half-transparent one shows that colour survives beside partial
    // alpha, and whole byte values allow the exact comparison below.
    img.SetPixel(6, 4, Color::Rgb(10, 200, 30, 128));
    const std::string path = dir + "/a.png";
    std::string error;
    ASSERT_TRUE(img.SavePng(path, &error)) << error;
    Image2D back;
    ASSERT_TRUE(Image2D::LoadPng(path, back, &error)) << error;
    EXPECT_EQ(back.width(), 7);
    EXPECT_EQ(back.height(), 5);
    EXPECT_EQ(back.pixels(), img.pixels());
    EXPECT_FALSE(Image2D::LoadPng(dir + "/missing.png", back, &error));
    EXPECT_NE(error.find("missing.png"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(Sprite, LoadsFromResourcesOnceAndReportsMissingFiles) {
    const std::string root = testing_support::MakeTempDir("sprites");
    std::filesystem::create_directories(root + "/sprites");
    Image2D img(20, 10, Color{0, 1, 0, 1});
    ASSERT_TRUE(img.SavePng(root + "/sprites/leaf.png"));
    const std::string oldRoot = Resources::Root();
    Resources::SetRoot(root);
    // The cache is keyed by path, so a sprite loaded under the old root could otherwise answer for
    // the same path here.
    Sprite::ClearCache();
    const SpritePtr a = Sprite::Load("sprites/leaf.png", 10);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->width(), 20);
    EXPECT_EQ(a->size(), (Vec2{2, 1}));
    // The same sprite comes back although no scale is passed, so it keeps the first call's 10
    // pixels per unit.
    EXPECT_EQ(Sprite::Load("sprites/leaf.png"), a);  // cached by path
    EXPECT_TRUE(Sprite::Load("sprites/leaf"));       // the extension may be left out
    LogCapture log;
    EXPECT_EQ(Sprite::Load("sprites/none.png"), nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("sprites/none.png"), std::string::npos);
    Resources::SetRoot(oldRoot);
    Sprite::ClearCache();
    std::filesystem::remove_all(root);
}

TEST(Sprite, AFileIsDecodedWhenFirstDrawnAndADamagedOneShowsNothing) {
    const std::string root = testing_support::MakeTempDir("sprites");
    std::filesystem::create_directories(root + "/sprites");
    Image2D img(20, 10, Color{0, 1, 0, 1});
    ASSERT_TRUE(img.SavePng(root + "/sprites/leaf.png"));
    // The same header with its pixels cut off: the size reads, the decoding fails.
    {
        std::ifstream in(root + "/sprites/leaf.png", std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration.
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A PNG's signature and header chunk take 33 bytes, so 40 keep the size and lose the pixel
        // data. The temporary stream closes at the end of the statement, so the file is complete
        // before it is loaded.
        std::ofstream(root + "/sprites/cut.png", std::ios::binary) << bytes.substr(0, 40);
        std::ofstream(root + "/sprites/text.png", std::ios::binary) << "no picture at all, only some words";
    }
    const std::string oldRoot = Resources::Root();
    Resources::SetRoot(root);
    Sprite::ClearCache();

    const SpritePtr leaf = Sprite::Load("sprites/leaf", 10);
    ASSERT_TRUE(leaf);
    EXPECT_FALSE(leaf->pixelsMade()) << "loading reads the size alone";
    EXPECT_EQ(leaf->size(), (Vec2{2, 1}));
    // This first call to image() does the decoding, which is why pixelsMade() changes after it.
    EXPECT_EQ(leaf->image().pixels(), img.pixels());
    EXPECT_TRUE(leaf->pixelsMade());

    LogCapture log;
    EXPECT_EQ(Sprite::Load("sprites/text"), nullptr) << "no PNG header: no sprite, as for a missing file";
    ASSERT_EQ(log.lines().size(), 1u);
    const SpritePtr cut = Sprite::Load("sprites/cut");
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->width(), 20);
    EXPECT_EQ(log.lines().size(), 1u) << "the damage is found when the pixels are decoded";
    // Asking for the pixels triggers the failing decode: the sprite stays usable with an empty
    // image, and one more log line names the file.
    EXPECT_TRUE(cut->image().empty());
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines()[1].find("cut.png"), std::string::npos);

    Resources::SetRoot(oldRoot);
    Sprite::ClearCache();
    std::filesystem::remove_all(root);
}

TEST(Sprite, APaintingIsMadeOnceWhenFirstAskedForAndMustHaveItsSize) {
    int paintings = 0;
    const SpritePtr s = Sprite::Painted(4, 2, [&] {
        ++paintings;
        return Image2D(4, 2, kRed);
    });
    // Creating the sprite must not run the painter; the first image() call does, and the second
    // reuses its result.
    EXPECT_EQ(paintings, 0);
    EXPECT_EQ(s->width(), 4);
    EXPECT_TRUE(Near(s->image().GetPixel(3, 1), kRed));
    s->image();
    EXPECT_EQ(paintings, 1);
    const SpritePtr wrong = Sprite::Painted(4, 4, [] { return Image2D(3, 3, kRed); });
    EXPECT_TRUE(wrong->image().empty()) << "a painting of another size would be drawn stretched";
}
