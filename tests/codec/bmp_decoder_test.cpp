#include <gtest/gtest.h>

#include <vector>

#include "codec/decode_picture.h"
#include "codec/picture_builders.h"
#include "decoded_picture.h"

namespace {

using test_pictures::Bytes;
using test_pictures::DibLayout;
using test_pictures::EncodeBmp;

constexpr std::uint32_t BiRgb = 0, BiRle8 = 1, BiRle4 = 2, BiBitfields = 3, BiAlphaBitfields = 6;

// Palette entries are stored B, G, R, 0: black, white, red.
const std::vector<std::uint8_t> ThreeColours{0, 0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 0};

struct BmpCase {
    const char* label;
    DibLayout layout;
    int channels;
    std::vector<std::uint8_t> expected;  // rows top to bottom
};

class BmpVariants : public ::testing::TestWithParam<BmpCase> {};

TEST_P(BmpVariants, DecodesToTheExpectedPixels) {
    const BmpCase& c = GetParam();
    const gfx::Image image = test_pictures::DecodedPicture(EncodeBmp(c.layout));
    ASSERT_EQ(image.width(), c.layout.width);
    ASSERT_EQ(image.height(), c.layout.height < 0 ? -c.layout.height : c.layout.height);
    ASSERT_EQ(image.channels(), c.channels);
    const std::vector<std::uint8_t> actual(image.data(), image.data() + image.stride() * image.height());
    EXPECT_EQ(actual, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, BmpVariants,
    ::testing::Values(
        BmpCase{"bgr24BottomUp",
                {40, 2, 2, 24, BiRgb, 0, {}, {}, {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}},
                3,
                {9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4}},
        BmpCase{"bgr24TopDown",
                {40, 2, -2, 24, BiRgb, 0, {}, {}, {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}},
                3,
                {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}},
        // 12-byte header with 3-byte palette entries, 1 bit a pixel: rows 101 and 010.
        BmpCase{"core1bit",
                {12, 3, 2, 1, BiRgb, 0, {}, {0, 0, 0, 255, 255, 255}, {0x40, 0, 0, 0, 0xA0, 0, 0, 0}},
                3,
                {255, 255, 255, 0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 255, 255, 0, 0, 0}},
        BmpCase{"palette4",
                {40, 3, 1, 4, BiRgb, 3, {}, ThreeColours, {0x21, 0x00, 0, 0}},
                3,
                {255, 0, 0, 255, 255, 255, 0, 0, 0}},
        // Index 7 is past the three stored entries: black.
        BmpCase{"palette8IndexPastPalette",
                {40, 2, 1, 8, BiRgb, 3, {}, ThreeColours, {2, 7, 0, 0}},
                3,
                {255, 0, 0, 0, 0, 0}},
        BmpCase{"rgb555",
                {40, 3, 1, 16, BiRgb, 0, {}, {}, {0xFF, 0x7F, 0x1F, 0x00, 0x10, 0x00, 0, 0}},
                3,
                {255, 255, 255, 0, 0, 255, 0, 0, 131}},
        BmpCase{"rgb565Bitfields",
                {40, 3, 1, 16, BiBitfields, 0, {0xF800, 0x07E0, 0x001F}, {}, {0x00, 0xF8, 0xE0, 0x07, 0x00, 0x04, 0, 0}},
                3,
                {255, 0, 0, 0, 255, 0, 0, 129, 0}},
        // The fourth byte of plain 32-bit pixels is ignored.
        BmpCase{"bgrx32", {40, 2, 1, 32, BiRgb, 0, {}, {}, {1, 2, 3, 0, 4, 5, 6, 200}}, 3, {3, 2, 1, 6, 5, 4}},
        BmpCase{"v5Bitfields32Alpha",
                {124, 2, 1, 32, BiBitfields, 0, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {}, {1, 2, 3, 0, 4, 5, 6, 200}},
                4,
                {3, 2, 1, 0, 6, 5, 4, 200}},
        BmpCase{"v4Bitfields32Alpha",
                {108, 1, 1, 32, BiBitfields, 0, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}, {}, {1, 2, 3, 99}},
                4,
                {1, 2, 3, 99}},
        BmpCase{"alphaBitfieldsAfterInfoHeader",
                {40, 1, 1, 32, BiAlphaBitfields, 0, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {}, {1, 2, 3, 99}},
                4,
                {3, 2, 1, 99}},
        // An alpha mask over all-zero alpha means the writer had no alpha to give.
        BmpCase{"alphaMaskButAlphaAllZero",
                {124, 2, 1, 32, BiBitfields, 0, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {}, {1, 2, 3, 0, 4, 5, 6, 0}},
                3,
                {3, 2, 1, 6, 5, 4}},
        BmpCase{"argb1555Bitfields16",
                {56, 2, 1, 16, BiBitfields, 0, {0x7C00, 0x03E0, 0x001F, 0x8000}, {}, {0x1F, 0x80, 0x1F, 0x00}},
                4,
                {0, 0, 255, 255, 0, 0, 255, 0}},
        // Run of 2, move by (1, 1), run of 1, end of line, absolute run of 3 (padded), end.
        BmpCase{"rle8WithDeltaAndEndOfLine",
                {40, 4, 3, 8, BiRle8, 3, {}, ThreeColours,
                 {2, 1, 0, 2, 1, 1, 1, 2, 0, 0, 0, 3, 2, 1, 2, 0, 0, 1}},
                3,
                {255, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0, 0,  //
                 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0,          //
                 255, 255, 255, 255, 255, 255, 0, 0, 0, 0, 0, 0}},
        // Run of 3 alternating nibbles, end of line, move by 2, absolute run of 3 nibbles, end.
        BmpCase{"rle4WithDeltaAndEndOfLine",
                {40, 5, 2, 4, BiRle4, 3, {}, ThreeColours, {3, 0x12, 0, 0, 0, 2, 2, 0, 0, 3, 0x21, 0x20, 0, 1}},
                3,
                {0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 255, 255, 255, 0, 0,  //
                 255, 255, 255, 255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 0, 0}},
        // Run-length pixels carry no alpha, whatever mask a V5 header holds.
        BmpCase{"rle8IgnoresAlphaMask",
                {124, 2, 1, 8, BiRle8, 3, {0, 0, 0, 0xFF000000}, ThreeColours, {2, 1, 0, 1}},
                3,
                {255, 255, 255, 255, 255, 255}},
        // A run may end exactly at the row's end; one step further is damage (a refused case).
        BmpCase{"rle8RunFillsTheRow", {40, 2, 1, 8, BiRle8, 3, {}, ThreeColours, {2, 2, 0, 1}}, 3, {255, 0, 0, 255, 0, 0}}),
    [](const ::testing::TestParamInfo<BmpCase>& info) { return std::string(info.param.label); });

// A BMP's reserved words must be 0 for it to count as a BMP at all.
TEST(BmpDecoder, NonZeroReservedWordIsNotABmp) {
    Bytes file = EncodeBmp({40, 1, 1, 24, BiRgb, 0, {}, {}, {1, 2, 3, 0}});
    ASSERT_TRUE(codec::DecodePicture(file).ok());
    file[6] = 1;
    EXPECT_FALSE(codec::DecodePicture(file).ok());
}

}  // namespace
