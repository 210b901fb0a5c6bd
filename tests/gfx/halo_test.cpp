/*
 * Checks StampHalo, which grows a glyph image into its halo, byte for byte against
 * StampHaloReference: on real labels of random fonts, sizes, colours and borders, on random
 * partial coverage, and on neighbouring pixels of different colours. Equal halos must also
 * composite equally through DrawPictureAlpha at any opacity. A single-pixel case pins down the
 * geometry, and an empty image must give an empty halo.
 */
#include "gfx/halo.h"

#include <gtest/gtest.h>

#include <random>

#include "gfx/draw.h"
#include "gfx/text.h"

namespace gfx {
namespace {

// A glyph image as the renderer makes it: the label in one colour, coverage as alpha.
Image GlyphImage(Font& font, const std::string& label, int border, Rgba colour) {
    const TextSize size = font.measure(label);
    // The label sits at (0, 0) with the 2 × border margin on the right and bottom, where the halo
    // grows.
    Image glyphs(static_cast<int>(size.width) + 2 * border, static_cast<int>(size.height) + 2 * border, 4);
    DrawTextAllChannels(glyphs, font, label, 0, 0, colour, Rgba{0, 0, 0, 0});
    return glyphs;
}

TEST(Halo, FastPathGivesTheStampingLoopsBytes) {
    FontEngine engine;
    // A fixed seed keeps every run's labels, sizes and colours the same.
    std::mt19937 random(12345);
    const char* labels[] = {"Ep 1", "000", "#00007", "\xE2\x84\x96 42", "End", "Wy", ".", "1"};
    // Each border from 0 to 10 gets one random label, a size from 8 to 47 pixels and an opaque
    // random colour.
    for (int border = 0; border <= 10; ++border) {
        const std::string label = labels[random() % std::size(labels)];
        auto font = engine.makeFont("Arial", 8 + static_cast<int>(random() % 40));
        ASSERT_TRUE(font);
        const Rgba colour{static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                          static_cast<std::uint8_t>(random()), 255};
        const Image glyphs = GlyphImage(*font, label, border, colour);
        const Image reference = StampHaloReference(glyphs, border);
        ASSERT_EQ(StampHalo(glyphs, border), reference) << label << " border " << border;

        // And the same once laid on a picture with any opacity.
        const int opacity = static_cast<int>(random() % 256);
        // Random bytes under a 2-pixel margin make any difference in the halos show after
        // blending.
        Image canvasA(glyphs.width() + 4, glyphs.height() + 4, 3);
        for (std::size_t i = 0; i < canvasA.stride() * canvasA.height(); ++i) canvasA.data()[i] = static_cast<std::uint8_t>(random());
        Image canvasB = canvasA;
        DrawPictureAlpha(canvasA, reference, 2, 2, opacity);
        DrawPictureAlpha(canvasB, StampHalo(glyphs, border), 2, 2, opacity);
        ASSERT_EQ(canvasA, canvasB) << opacity;
    }
}

TEST(Halo, RandomCoverageFoldsInStampOrder) {
    // Speckled partial alphas leave many pixels to the ordered fold.
    std::mt19937 random(99);
    for (int border : {1, 3, 6}) {
        Image glyphs(23, 17, 4);
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 23; ++x) {
                std::uint8_t* px = glyphs.pixel(x, y);
                const std::uint32_t roll = random() % 10;
                // Rolls 0–5 leave the pixel empty, 6–8 give alpha 1 to 254, 9 opaque: about 60, 30
                // and 10 percent.
                if (roll < 6) continue;
                px[0] = 40;
                px[1] = 50;
                px[2] = 60;
                px[3] = roll == 9 ? 255 : static_cast<std::uint8_t>(1 + random() % 254);
            }
        EXPECT_EQ(StampHalo(glyphs, border), StampHaloReference(glyphs, border)) << border;
    }
}

TEST(Halo, GrowsBySquareNeighbourhood) {
    Image glyphs(9, 9, 4);
    std::uint8_t* dot = glyphs.pixel(2, 2);
    dot[0] = 7;
    dot[3] = 255;
    for (int border : {0, 2}) {
        const Image halo = StampHalo(glyphs, border);
        // The dot spreads over [2, 2 + 2 × border] on both axes, diagonal corners included.
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) {
                // Border 2 turns the dot at (2, 2) into the 5 × 5 square from (2, 2) to (6, 6).
                const bool inside = x >= 2 && x <= 2 + 2 * border && y >= 2 && y <= 2 + 2 * border;
                EXPECT_EQ(halo.pixel(x, y)[3], inside ? 255 : 0) << border << ':' << x << ',' << y;
                EXPECT_EQ(halo.pixel(x, y)[0], inside ? 7 : 0);
            }
    }
    // Border 0 must return the glyphs unchanged.
    EXPECT_EQ(StampHalo(glyphs, 0), glyphs);
}

TEST(Halo, MixedColoursFallBackToTheStampingLoop) {
    Image glyphs(5, 5, 4);
    // Red and green at partial alphas on neighbouring pixels put different colours in one
    // neighbourhood.
    glyphs.pixel(1, 1)[0] = 200;
    glyphs.pixel(1, 1)[3] = 100;
    glyphs.pixel(2, 1)[1] = 200;
    glyphs.pixel(2, 1)[3] = 90;
    EXPECT_EQ(StampHalo(glyphs, 1), StampHaloReference(glyphs, 1));
    EXPECT_TRUE(StampHalo(Image(0, 0, 4), 3).empty());
}

}  // namespace
}  // namespace gfx
