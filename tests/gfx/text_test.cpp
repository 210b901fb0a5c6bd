/*
 * Tests font sizing, measuring and the two text drawing calls. PixelSizeForPoints turns points and
 * dots per inch into whole pixels. FontEngine makes fonts by family name, and measure gives a
 * line-box width and height. DrawTextTransparent blends glyph coverage onto the target in the text
 * colour. DrawTextAllChannels also writes a background colour into the line box and coverage into
 * alpha. The checks include a zero-size font, empty text and positions at the int64 limits.
 */
#include "gfx/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace gfx {
namespace {

TEST(FontSize, PointsBecomeRoundedPixels) {
    struct Case {
        std::int64_t points;
        double dpi;
        int pixels;
    };
    // Pixels are points × dpi / 72, rounded: 80 × 96 / 72 = 106.7 gives 107. Sizes stop at 1333,
    // so 5000 points and the int64 maximum give the same as 1000. Zero or negative points give 0.
    // A dpi of 0, NaN or below 0 is taken as 96, giving 12 × 96 / 72 = 16.
    const Case cases[] = {
        {80, 96, 107},       {200, 96, 267},         {72, 144, 144},
        {1000, 96, 1333},    {5000, 96, 1333},       {std::numeric_limits<std::int64_t>::max(), 96, 1333},
        {0, 96, 0},          {-20, 96, 0},           {12, 0, 16},
        {12, std::nan(""), 16}, {12, -96, 16},
    };
    for (const Case& c : cases) EXPECT_EQ(PixelSizeForPoints(c.points, c.dpi), c.pixels) << c.points << ' ' << c.dpi;
}

class Fonts : public testing::Test {
protected:
    FontEngine engine;
};

TEST_F(Fonts, ArialResolvesToItsMetricTwin) {
    auto arial = engine.makeFont("Arial", 50);
    auto liberation = engine.makeFont("Liberation Sans", 50);
    ASSERT_TRUE(arial && liberation);
    // Arial and Liberation Sans must measure identically on every sample.
    for (const char* text : {"Ep 1", "000", "Wij", "End"}) EXPECT_EQ(arial->measure(text), liberation->measure(text)) << text;
}

TEST_F(Fonts, HeightIsTheLineHeightOfEveryNonEmptyString) {
    auto font = engine.makeFont("Arial", 40);
    ASSERT_TRUE(font);
    // Empty text measures zero on both axes; any non-empty text, even a single blank, has the full
    // line height ascender + descender.
    EXPECT_EQ(font->measure(""), TextSize{});
    const std::int64_t line = font->ascender() + font->descender();
    EXPECT_GT(line, 40);
    for (const char* text : {".", "Ep 1", "\xE2\x84\x96 7", "\xC3\xA9t\xC3\xA9", "\xD0\x9F\xD1\x80\xD0\xB8", " ",
                             "\xFF\xFE broken"}) {
        const TextSize size = font->measure(text);
        EXPECT_EQ(size.height, line) << text;
        EXPECT_GT(size.width, 0) << text;
    }
    EXPECT_GT(font->measure("888").width, font->measure("88").width);
}

TEST_F(Fonts, FontOfNoSizeMeasuresAndDrawsNothing) {
    auto font = engine.makeFont("Arial", 0);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->measure("123"), TextSize{});
    Image target(20, 20, 3);
    DrawTextTransparent(target, *font, "123", 0, 0, Rgba{255, 255, 255, 255});
    EXPECT_EQ(target, Image(20, 20, 3));
}

TEST_F(Fonts, DefaultFontDrawsText) {
    auto font = engine.defaultFont();
    ASSERT_TRUE(font);
    EXPECT_GT(font->measure("Ep 1").width, 0);
}

TEST_F(Fonts, TransparentTextChangesOnlyGlyphPixelsWithAnOpaqueColour) {
    auto font = engine.makeFont("Arial", 30);
    ASSERT_TRUE(font);
    const TextSize size = font->measure("H");
    Image target(60, 60, 3);
    std::fill(target.data(), target.data() + target.stride() * 60, 255);
    // The white target and a colour with alpha 0 show that alpha is not used: changed pixels still
    // move toward the colour.
    DrawTextTransparent(target, *font, "H", 10, 10, Rgba{200, 0, 0, 0});  // alpha byte ignored
    int full = 0;
    int changed = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
            const std::uint8_t* px = target.pixel(x, y);
            if (px[1] == 255) continue;
            ++changed;
            // Every changed pixel lies in the line box at (10, 10), yet fewer than all of the
            // box's pixels change.
            EXPECT_TRUE(x >= 10 && x < 10 + size.width && y >= 10 && y < 10 + size.height) << x << ',' << y;
            EXPECT_EQ(px[1], px[2]);  // green and blue fall together, red toward 200
            full += px[0] == 200 && px[1] == 0;
        }
    EXPECT_GT(full, 20);  // solid stems take the colour exactly
    EXPECT_LT(changed, size.width * size.height);
}

TEST_F(Fonts, AllChannelsTextWritesTheLineBoxAndCoverageAlpha) {
    auto font = engine.makeFont("Arial", 30);
    ASSERT_TRUE(font);
    const TextSize size = font->measure("H");
    Image target(60, 60, 4);
    DrawTextAllChannels(target, *font, "H", 5, 6, Rgba{10, 20, 30, 128}, Rgba{1, 2, 3, 4});
    int glyphPixels = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
            const std::uint8_t* px = target.pixel(x, y);
            const bool inBox = x >= 5 && x < 5 + size.width && y >= 6 && y < 6 + size.height;
            // Red 10 marks a glyph pixel, since the background's red is 1. There alpha is at most
            // the colour's 128, scaled by coverage. Elsewhere in the box alpha is the background's
            // 4, and outside the box it stays 0.
            if (px[0] == 10) {
                ++glyphPixels;
                EXPECT_EQ(px[1], 20);
                EXPECT_LE(px[3], 128);
            } else if (inBox) {
                EXPECT_EQ(px[3], 4) << x << ',' << y;
            } else {
                EXPECT_EQ(px[3], 0) << x << ',' << y;
            }
        }
    EXPECT_GT(glyphPixels, 20);
}

TEST_F(Fonts, TextFarOutsideTheTargetDrawsNothing) {
    constexpr std::int64_t Big = std::numeric_limits<std::int64_t>::max();
    auto font = engine.makeFont("Arial", 30);
    ASSERT_TRUE(font);
    Image target(30, 30, 3);
    Image glyphs(30, 30, 4);
    // −Big − 1 is the int64 minimum; at every position both images must stay as freshly made.
    for (const auto& [x, y] : {std::pair{Big, Big}, std::pair{-Big - 1, -Big - 1}, std::pair{Big, std::int64_t{0}},
                               std::pair{std::int64_t{-500}, std::int64_t{0}}}) {
        DrawTextTransparent(target, *font, "Ep 1", x, y, Rgba{255, 255, 255, 255});
        DrawTextAllChannels(glyphs, *font, "Ep 1", x, y, Rgba{255, 255, 255, 255}, Rgba{0, 0, 0, 0});
    }
    EXPECT_EQ(target, Image(30, 30, 3));
    EXPECT_EQ(glyphs, Image(30, 30, 4));
}

}  // namespace
}  // namespace gfx
