/*
 * Tests the PNG path of codec::DecodePicture on files built by test_pictures::EncodePng. A
 * parameterised test covers every colour type and bit depth, with tRNS and interlaced variants. It
 * rebuilds each expected RGB or RGBA byte from the stored samples, palette and transparency.
 * Another test decodes every size up to 17 × 17, plain and interlaced, and a third shows that a
 * truncated file is refused.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <vector>

#include "codec/decode_picture.h"
#include "codec/picture_builders.h"
#include "decoded_picture.h"

namespace {

using test_pictures::EncodePng;
using test_pictures::PngLayout;

constexpr int Width = 7;  // odd, and not a multiple of any packing
constexpr int Height = 5;

// One parameter set. withTransparency adds a tRNS chunk whose form depends on the colour type, and
// the defaults let most cases list only label, type and depth.
struct PngCase {
    const char* label;
    int colourType;
    int bitDepth;
    bool interlaced = false;
    bool withTransparency = false;
};

// A palette of 2^depth entries (at most 256), each a distinct colour.
std::vector<std::uint8_t> PaletteFor(int bitDepth) {
    std::vector<std::uint8_t> rgb;
    // The entries differ because 255 − i is distinct for each i, even where i * 13 wraps past 255
    // at depth 8.
    for (int i = 0; i < (1 << bitDepth); ++i) {
        rgb.push_back(static_cast<std::uint8_t>(i * 13));
        rgb.push_back(static_cast<std::uint8_t>(255 - i));
        rgb.push_back(static_cast<std::uint8_t>(i * 7 + 1));
    }
    return rgb;
}

// What the decoder must produce from one stored sample at the given depth: 16-bit samples
// keep their high byte, low depths scale up so that the maximum becomes 255.
std::uint8_t To8Bits(std::uint16_t sample, int bitDepth) {
    if (bitDepth == 16) return static_cast<std::uint8_t>(sample >> 8);
    // Low depths scale so the top value maps to 255. At depth 2, sample 1 gives 1 * 255 / 3 = 85
    // and sample 3 gives 255; at depth 1, sample 1 gives 255.
    return static_cast<std::uint8_t>(sample * 255 / ((1 << bitDepth) - 1));
}

class PngFamilies : public ::testing::TestWithParam<PngCase> {};

// Builds a 7 × 5 picture of scattered samples, decodes it, and compares every channel of every
// pixel with the value derived from what was stored.
TEST_P(PngFamilies, DecodesToRgbOrRgbaWithTheStoredValues) {
    const PngCase c = GetParam();
    PngLayout layout;
    layout.width = Width;
    layout.height = Height;
    layout.colourType = c.colourType;
    layout.bitDepth = c.bitDepth;
    layout.interlaced = c.interlaced;
    // Palette pictures have one channel, so the samples below are indices below 2^depth and always
    // fall inside PaletteFor's table.
    const int channels = test_pictures::PngChannelsOf(c.colourType);
    // The unsigned multiply wraps modulo 2^32, and the modulo keeps each sample within the bit
    // depth, e.g. 0..15 at depth 4.
    const int maxSample = (1 << c.bitDepth) - 1;
    for (int i = 0; i < Width * Height * channels; ++i)
        layout.samples.push_back(static_cast<std::uint16_t>((i * 2654435761u >> 7) % (maxSample + 1)));
    if (c.colourType == PNG_COLOR_TYPE_PALETTE) layout.paletteRgb = PaletteFor(c.bitDepth);
    if (c.withTransparency) {
        // Entry 0 becomes fully transparent and entry 1 gets alpha 100. The check at the palette
        // case treats indices past the list as opaque.
        if (c.colourType == PNG_COLOR_TYPE_PALETTE) layout.transparency = {0, 100};  // entries past 1 are opaque
        else if (c.colourType == PNG_COLOR_TYPE_GRAY) layout.transparency = {layout.samples[0]};
        else layout.transparency = {layout.samples[0], layout.samples[1], layout.samples[2]};
    }

    const gfx::Image image = test_pictures::DecodedPicture(EncodePng(layout));
    ASSERT_EQ(image.width(), Width);
    ASSERT_EQ(image.height(), Height);
    // Either an alpha colour type or a tRNS chunk makes the decoder add a fourth channel.
    const bool alpha = c.withTransparency || c.colourType == PNG_COLOR_TYPE_GRAY_ALPHA ||
                       c.colourType == PNG_COLOR_TYPE_RGB_ALPHA;
    ASSERT_EQ(image.channels(), alpha ? 4 : 3);

    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            // Samples are stored pixel after pixel in row order with `channels` entries each, so s
            // points at this pixel's first sample.
            const std::uint16_t* s = layout.samples.data() + (y * Width + x) * channels;
            // Alpha starts opaque; it is compared only when the image has four channels.
            std::uint8_t expected[4] = {0, 0, 0, 255};
            switch (c.colourType) {
                case PNG_COLOR_TYPE_PALETTE:
                    for (int k = 0; k < 3; ++k) expected[k] = layout.paletteRgb[s[0] * 3 + k];
                    if (c.withTransparency && s[0] < layout.transparency.size())
                        expected[3] = static_cast<std::uint8_t>(layout.transparency[s[0]]);
                    break;
                case PNG_COLOR_TYPE_GRAY:
                case PNG_COLOR_TYPE_GRAY_ALPHA:
                    expected[0] = expected[1] = expected[2] = To8Bits(s[0], c.bitDepth);
                    if (channels == 2) expected[3] = To8Bits(s[1], c.bitDepth);
                    // Grey tRNS names one grey value, the first pixel's, so at least pixel (0, 0)
                    // must come out fully transparent. The match is on the stored sample, before
                    // scaling.
                    if (c.withTransparency && s[0] == layout.transparency[0]) expected[3] = 0;
                    break;
                default:
                    for (int k = 0; k < channels; ++k) expected[k] = To8Bits(s[k], c.bitDepth);
                    // RGB tRNS makes a pixel transparent only when all three stored samples equal
                    // the triple.
                    if (c.withTransparency && s[0] == layout.transparency[0] && s[1] == layout.transparency[1] &&
                        s[2] == layout.transparency[2])
                        expected[3] = 0;
                    break;
            }
            for (int k = 0; k < image.channels(); ++k)
                ASSERT_EQ(image.pixel(x, y)[k], expected[k]) << "pixel " << x << "," << y << " channel " << k;
        }
    }
}

// The name generator turns each label into the test's name, so labels must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    AllColourTypes, PngFamilies,
    ::testing::Values(PngCase{"grey1", PNG_COLOR_TYPE_GRAY, 1}, PngCase{"grey2", PNG_COLOR_TYPE_GRAY, 2},
                      PngCase{"grey4", PNG_COLOR_TYPE_GRAY, 4}, PngCase{"grey8", PNG_COLOR_TYPE_GRAY, 8},
                      PngCase{"grey16", PNG_COLOR_TYPE_GRAY, 16},
                      PngCase{"greyAlpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
                      PngCase{"greyAlpha16", PNG_COLOR_TYPE_GRAY_ALPHA, 16}, PngCase{"rgb8", PNG_COLOR_TYPE_RGB, 8},
                      PngCase{"rgb16", PNG_COLOR_TYPE_RGB, 16}, PngCase{"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8},
                      PngCase{"rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16},
                      PngCase{"palette1", PNG_COLOR_TYPE_PALETTE, 1}, PngCase{"palette2", PNG_COLOR_TYPE_PALETTE, 2},
                      PngCase{"palette4", PNG_COLOR_TYPE_PALETTE, 4}, PngCase{"palette8", PNG_COLOR_TYPE_PALETTE, 8},
                      PngCase{"paletteTrns", PNG_COLOR_TYPE_PALETTE, 4, false, true},
                      PngCase{"grey4Trns", PNG_COLOR_TYPE_GRAY, 4, false, true},
                      PngCase{"grey16Trns", PNG_COLOR_TYPE_GRAY, 16, false, true},
                      PngCase{"rgb8Trns", PNG_COLOR_TYPE_RGB, 8, false, true},
                      PngCase{"interlacedRgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16, true},
                      PngCase{"interlacedPalette2", PNG_COLOR_TYPE_PALETTE, 2, true},
                      PngCase{"interlacedGrey1Trns", PNG_COLOR_TYPE_GRAY, 1, true, true}),
    [](const ::testing::TestParamInfo<PngCase>& info) { return std::string(info.param.label); });

// Reading stops once the last row of the last pass is in. Interlaced pictures smaller
// than 8 × 8 have empty passes, and every size must still come out whole.
TEST(PngDecoder, EverySmallSizeComesOutWhole) {
    // Sizes 1 to 17 run below, at and past the 8 × 8 and 16 × 16 grids that interlace passes step
    // over.
    for (const bool interlaced : {false, true}) {
        for (int height = 1; height <= 17; ++height) {
            for (int width = 1; width <= 17; ++width) {
                // The fields go in declaration order: width, height, colour type, depth,
                // interlaced, then empty samples, palette and tRNS.
                PngLayout layout{width, height, PNG_COLOR_TYPE_RGB, 8, interlaced, {}, {}, {}};
                for (int i = 0; i < width * height * 3; ++i)
                    layout.samples.push_back(static_cast<std::uint16_t>(i * 37 % 256));
                const gfx::Image image = test_pictures::DecodedPicture(EncodePng(layout));
                ASSERT_EQ(image.width(), width) << width << "x" << height << (interlaced ? " interlaced" : "");
                ASSERT_EQ(image.height(), height) << width << "x" << height << (interlaced ? " interlaced" : "");
                // Each decoded byte is widened to compare with the 8-bit samples. The whole buffer
                // matches only if the stride equals width × 3, with no row padding.
                const std::vector<std::uint16_t> actual(image.data(), image.data() + image.stride() * height);
                EXPECT_EQ(actual, layout.samples) << width << "x" << height << (interlaced ? " interlaced" : "");
            }
        }
    }
}

// A PNG whose image data stops early is refused, not shown half-grey.
TEST(PngDecoder, RefusesMissingImageData) {
    // A 16 × 16 RGB picture with every sample 77, large enough that cutting 20 bytes off still
    // leaves a file that libpng can begin reading.
    PngLayout layout{16, 16, PNG_COLOR_TYPE_RGB, 8, false, std::vector<std::uint16_t>(16 * 16 * 3, 77), {}, {}};
    test_pictures::Bytes bytes = EncodePng(layout);
    // Decoding the intact file first shows that the refusal below comes from the cut alone.
    ASSERT_TRUE(codec::DecodePicture(bytes).ok());
    bytes.resize(bytes.size() - 20);  // cuts into the last IDAT
    EXPECT_FALSE(codec::DecodePicture(bytes).ok());
}

}  // namespace
