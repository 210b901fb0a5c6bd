/*
 * Checks how the icon decoder picks one directory entry and how it turns AND masks and 32-bit
 * alpha into transparency. Each case builds single-colour DIBs with SolidIconDib, wraps them with
 * EncodeIco, decodes them with DecodedPicture and reads back the size and the top-left colour.
 * Every entry of a case has its own colour, so that colour shows which entry was chosen.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "codec/decode_picture.h"
#include "codec/picture_builders.h"
#include "decoded_picture.h"

namespace {

using test_pictures::Bytes;
using test_pictures::EncodeDib;
using test_pictures::EncodeIco;
using test_pictures::IconEntry;

using Rgb = std::array<std::uint8_t, 3>;

// Bytes per DIB row, padded up to a multiple of four. At width 4, 24 bits give (96 + 31) / 32 * 4
// = 12 and 1 bit gives (4 + 31) / 32 * 4 = 4.
std::size_t RowBytes(int width, int bits) { return (static_cast<std::size_t>(width) * bits + 31) / 32 * 4; }

// An icon DIB of one colour at the given depth (1, 4, 8 through a palette; 24; 32 with
// `alpha`), followed by `mask` (one AND-mask row pattern, repeated) unless it is left out.
Bytes SolidIconDib(int size, int bits, Rgb colour, std::uint8_t alpha = 255, std::uint8_t maskByte = 0,
                   bool withMask = true) {
    test_pictures::DibLayout layout;
    layout.width = size;
    // An icon DIB's header height covers the colour bitmap and the AND mask together, so it is
    // twice the picture's height.
    layout.height = size * 2;
    layout.bitCount = static_cast<std::uint16_t>(bits);
    const std::size_t rowBytes = RowBytes(size, bits);
    if (bits <= 8) {
        // One palette entry, stored blue, green, red, reserved; the all-zero indices then point
        // every pixel at it, whatever the depth.
        layout.coloursUsed = 1;
        layout.palette = {colour[2], colour[1], colour[0], 0};
        layout.pixels.assign(rowBytes * size, 0);
    } else {
        // Each row is made at its padded size and filled by index.
        const std::size_t pixelBytes = static_cast<std::size_t>(bits) / 8;
        // For 24 bits at width 4 the row is 12 bytes with no padding; at width 2 it is 8 bytes,
        // and the last two stay zero.
        std::vector<std::uint8_t> row(rowBytes, 0);
        for (std::size_t x = 0; x < static_cast<std::size_t>(size); ++x) {
            std::uint8_t* pixel = row.data() + x * pixelBytes;
            pixel[0] = colour[2];
            pixel[1] = colour[1];
            pixel[2] = colour[0];
            if (bits == 32) pixel[3] = alpha;
        }
        // Every row is the same, so the bottom-up row order of a DIB makes no difference.
        for (int y = 0; y < size; ++y) layout.pixels.insert(layout.pixels.end(), row.begin(), row.end());
    }
    if (withMask)
        for (int y = 0; y < size; ++y) {
            // Each mask row is padded like a 1-bit row. Only its first byte takes maskByte, so the
            // pattern reaches the first eight pixels of a row and the rest stay unmasked.
            std::vector<std::uint8_t> row(RowBytes(size, 1), 0);
            row[0] = maskByte;
            layout.pixels.insert(layout.pixels.end(), row.begin(), row.end());
        }
    return EncodeDib(layout);
}

// Reads only the first three channels, so alpha plays no part in the colour checks.
Rgb ColourAt(const gfx::Image& image, int x, int y) {
    const std::uint8_t* p = image.pixel(x, y);
    return {p[0], p[1], p[2]};
}

constexpr Rgb Red{255, 0, 0}, Green{0, 255, 0}, Blue{0, 0, 255}, Grey{90, 90, 90}, White{255, 255, 255};

// One entry-choice case: label names the generated test, and expectedSize with expectedColour
// identify the entry that must win.
struct ChoiceCase {
    const char* label;
    std::vector<IconEntry> entries;
    int expectedSize;
    Rgb expectedColour;
};

class IconChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(IconChoice, PicksTheDeepestEntryOfTheFirstEntrysSize) {
    const ChoiceCase& c = GetParam();
    const gfx::Image image = test_pictures::DecodedPicture(EncodeIco(c.entries));
    ASSERT_EQ(image.width(), c.expectedSize);
    ASSERT_EQ(image.height(), c.expectedSize);
    EXPECT_EQ(ColourAt(image, 0, 0), c.expectedColour);
}

// In order: a 24-bit entry beats 4- and 8-bit ones; of two 24-bit entries the first wins; 8×8 and
// 4×8 entries lose to the first entry's 4×4 size despite having 32 bits; a directory depth of 0
// falls back to each DIB's own bit count; a PNG entry (RGB, all blue) can win; and width and
// height bytes of 0 mean 256.
INSTANTIATE_TEST_SUITE_P(
    Rule, IconChoice,
    ::testing::Values(
        ChoiceCase{"deeperEntryLater",
                   {{4, 4, 4, SolidIconDib(4, 4, Red)},
                    {4, 4, 24, SolidIconDib(4, 24, Green)},
                    {4, 4, 8, SolidIconDib(4, 8, Blue)}},
                   4,
                   Green},
        ChoiceCase{"tieKeepsTheEarlier",
                   {{4, 4, 8, SolidIconDib(4, 8, Red)},
                    {4, 4, 24, SolidIconDib(4, 24, Green)},
                    {4, 4, 24, SolidIconDib(4, 24, Blue)}},
                   4,
                   Green},
        ChoiceCase{"otherSizesIgnoredEvenWhenDeeper",
                   {{4, 4, 8, SolidIconDib(4, 8, Red)},
                    {8, 8, 32, SolidIconDib(8, 32, Green)},
                    {4, 8, 32, SolidIconDib(4, 32, Blue)}},
                   4,
                   Red},
        ChoiceCase{"depthFromTheEmbeddedHeaderWhenTheDirectorySaysZero",
                   {{4, 4, 0, SolidIconDib(4, 1, Red)},
                    {4, 4, 0, SolidIconDib(4, 24, Green)},
                    {4, 4, 0, SolidIconDib(4, 24, Blue)},
                    {4, 4, 0, SolidIconDib(4, 8, Grey)}},
                   4,
                   Green},
        ChoiceCase{"pngEntry",
                   {{2, 2, 8, SolidIconDib(2, 8, Red)},
                    {2, 2, 32,
                     test_pictures::EncodePng({2, 2, 2, 8, false, {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255}, {}, {}})}},
                   2,
                   Blue},
        ChoiceCase{"sizeZeroMeans256", {{0, 0, 24, SolidIconDib(256, 24, Grey)}}, 256, Grey}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.label); });

TEST(IconTransparency, AndMaskBitsBecomeTransparentPixels) {
    // Mask byte 0xA0: of each row, pixels 0 and 2 are transparent.
    for (int bits : {1, 4, 8, 24}) {
        const gfx::Image image = test_pictures::DecodedPicture(EncodeIco({{4, 4, bits, SolidIconDib(4, bits, White, 255, 0xA0)}}));
        // A fourth channel is expected even at depths with no alpha of their own, since the mask
        // supplies it.
        ASSERT_EQ(image.channels(), 4) << bits;
        for (int y = 0; y < 4; ++y) {
            const std::uint8_t alphas[4] = {image.pixel(0, y)[3], image.pixel(1, y)[3], image.pixel(2, y)[3],
                                            image.pixel(3, y)[3]};
            EXPECT_EQ(std::vector<std::uint8_t>(alphas, alphas + 4), (std::vector<std::uint8_t>{0, 255, 0, 255}))
                << bits << " bits, row " << y;
        }
        // Pixel 1 is unmasked, so its colour must come through unchanged.
        EXPECT_EQ(ColourAt(image, 1, 1), White);
    }
}

TEST(IconTransparency, ThirtyTwoBitEntriesUseTheirAlphaUnlessItIsAllZero) {
    // Mask 0xC0 marks both pixels of each row, yet alpha 77 is kept, so a 32-bit entry with
    // non-zero alpha ignores its mask.
    const gfx::Image withAlpha = test_pictures::DecodedPicture(EncodeIco({{2, 2, 32, SolidIconDib(2, 32, Blue, 77, 0xC0)}}));
    ASSERT_EQ(withAlpha.channels(), 4);
    EXPECT_EQ(withAlpha.pixel(0, 0)[3], 77);
    EXPECT_EQ(withAlpha.pixel(1, 1)[3], 77);

    // With all alpha zero the mask decides: 0x40 marks only pixel 1 of each row.
    const gfx::Image zeroAlpha = test_pictures::DecodedPicture(EncodeIco({{2, 2, 32, SolidIconDib(2, 32, Blue, 0, 0x40)}}));
    ASSERT_EQ(zeroAlpha.channels(), 4);
    EXPECT_EQ(zeroAlpha.pixel(0, 0)[3], 255);
    EXPECT_EQ(zeroAlpha.pixel(1, 0)[3], 0);

    // No mask after the colour bitmap: every pixel opaque.
    const gfx::Image noMask =
        test_pictures::DecodedPicture(EncodeIco({{2, 2, 32, SolidIconDib(2, 32, Blue, 0, 0, false)}}));
    ASSERT_EQ(noMask.channels(), 4);
    EXPECT_EQ(noMask.pixel(1, 1)[3], 255);
}

}  // namespace
