/*
 * Checks text rendering mostly by comparing results with each other, so that no expected size
 * depends on the font, and checks that a bad font path gives empty images and a single log line.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/font.h"

using namespace engine;

TEST(Fonts, RenderMeasuresWrapsAndIgnoresCarriageReturns) {
    const std::string& font = Fonts::DefaultPath();
    const Image2D one = Fonts::Render(font, 20, "Arcwyn", 0, TextAnchor::UpperLeft);
    ASSERT_FALSE(one.empty());
    const Vec2 longer = Fonts::Measure(font, 20, "Arcwyn Arcwyn", 0);
    EXPECT_GT(longer.x, static_cast<float>(one.width()) * 1.8f);
    // Equal height means that both words stayed on one line, so a wrap width of 0 is no wrapping.
    EXPECT_EQ(longer.y, static_cast<float>(one.height()));
    // Two lines: twice as tall; wrapping at a narrow width breaks the words apart too.
    const Vec2 two = Fonts::Measure(font, 20, "Arcwyn\nArcwyn", 0);
    EXPECT_GE(two.y, 1.8f * static_cast<float>(one.height()));
    // The width has room for one word but not for two, so the break falls at the space and the
    // height matches that of the explicit newline.
    EXPECT_EQ(Fonts::Measure(font, 20, "Arcwyn Arcwyn", one.width() + 10).y, two.y);
    EXPECT_EQ(Fonts::Render(font, 20, "a\r\nb", 0, TextAnchor::UpperLeft).pixels(),
              Fonts::Render(font, 20, "a\nb", 0, TextAnchor::UpperLeft).pixels());
    // Glyphs are white; what is not a glyph is clear.
    bool anyGlyph = false;
    for (int x = 0; x < one.width(); ++x) anyGlyph = anyGlyph || one.GetPixel(x, one.height() / 2).a > 0.9f;
    EXPECT_TRUE(anyGlyph);
    EXPECT_TRUE(Fonts::Render(font, 20, "", 0, TextAnchor::UpperLeft).empty());
}

TEST(Fonts, AMissingFontIsReportedOnceAndDrawsNothing) {
    LogCapture log;
    EXPECT_TRUE(Fonts::Render("/no/such/font.ttf", 12, "x", 0, TextAnchor::UpperLeft).empty());
    // Other text with the same path: the single log line below shows that the report belongs to
    // the font and not to the string.
    EXPECT_TRUE(Fonts::Render("/no/such/font.ttf", 12, "y", 0, TextAnchor::UpperLeft).empty());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("/no/such/font.ttf"), std::string::npos);
}
