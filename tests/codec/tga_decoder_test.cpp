// TGA pictures made byte by byte, with the pixels they must give worked out by hand. How
// ImageMagick's files decode is in reference_pixels_test.cpp; this covers the choices
// made where files disagree and the corners a writer rarely produces.
#include <gtest/gtest.h>

#include <vector>

#include "codec/decode_picture.h"
#include "codec/picture_builders.h"
#include "decoded_picture.h"

namespace {

using test_pictures::Bytes;
using test_pictures::EncodeTga;

struct TgaCase {
    const char* label;
    Bytes tga;
    int width, height, channels;
    std::vector<std::uint8_t> pixels;  // top row first, left to right
};

class TgaPictures : public ::testing::TestWithParam<TgaCase> {};

TEST_P(TgaPictures, DecodeToTheExpectedPixels) {
    const TgaCase& c = GetParam();
    EXPECT_EQ(codec::RecognisePicture(c.tga), codec::PictureFormat::Tga);
    const gfx::Image image = test_pictures::DecodedPicture(c.tga);
    ASSERT_EQ(image.width(), c.width);
    ASSERT_EQ(image.height(), c.height);
    ASSERT_EQ(image.channels(), c.channels);
    EXPECT_EQ(std::vector<std::uint8_t>(image.data(), image.data() + image.stride() * image.height()), c.pixels);
}

// Four pixels stored blue, green, red: A B / C D as stored.
const Bytes FourStored = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

INSTANTIATE_TEST_SUITE_P(
    Files, TgaPictures,
    ::testing::Values(
        TgaCase{"trueColourOnePixel", {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0, 1, 2, 3}, 1, 1, 3, {3, 2, 1}},
        TgaCase{"runLengthOnePixel", {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0, 0x80, 1, 2, 3}, 1, 1, 3,
                {3, 2, 1}},
        // Rows bottom-up unless the descriptor says the top row comes first.
        TgaCase{"bottomUp", EncodeTga({2, 2, 2, 24, 0, 0, 0, {}, FourStored}), 2, 2, 3,
                {9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4}},
        TgaCase{"topDown", EncodeTga({2, 2, 2, 24, 0x20, 0, 0, {}, FourStored}), 2, 2, 3,
                {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}},
        TgaCase{"rightToLeftBottomUp", EncodeTga({2, 2, 2, 24, 0x10, 0, 0, {}, FourStored}), 2, 2, 3,
                {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
        // A run of 4 crosses from the first row into the second; a raw packet of 2 ends it.
        TgaCase{"runsCrossRows", EncodeTga({10, 3, 2, 24, 0x20, 0, 0, {}, {0x83, 9, 9, 9, 0x01, 1, 2, 3, 4, 5, 6}}), 3, 2,
                3, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 3, 2, 1, 6, 5, 4}},
        // A packet that runs past the last pixel is cut there.
        TgaCase{"runPastTheLastPixel", EncodeTga({10, 2, 1, 24, 0, 0, 0, {}, {0xFF, 7, 8, 9}}), 2, 1, 3,
                {9, 8, 7, 9, 8, 7}},
        TgaCase{"greyRunLength", EncodeTga({11, 3, 1, 8, 0, 0, 0, {}, {0x81, 40, 0x00, 200}}), 3, 1, 3,
                {40, 40, 40, 40, 40, 40, 200, 200, 200}},
        // 32 bits with alpha bits counted: RGBA; every alpha 0 means no alpha at all; no
        // alpha bits counted leaves the fourth byte unused.
        TgaCase{"thirtyTwoBitsWithAlpha", EncodeTga({2, 2, 1, 32, 8, 0, 0, {}, {1, 2, 3, 0, 4, 5, 6, 128}}), 2, 1, 4,
                {3, 2, 1, 0, 6, 5, 4, 128}},
        TgaCase{"thirtyTwoBitsAllAlphaZero", EncodeTga({2, 2, 1, 32, 8, 0, 0, {}, {1, 2, 3, 0, 4, 5, 6, 0}}), 2, 1, 3,
                {3, 2, 1, 6, 5, 4}},
        TgaCase{"thirtyTwoBitsNoAlphaBits", EncodeTga({2, 2, 1, 32, 0, 0, 0, {}, {1, 2, 3, 0, 4, 5, 6, 99}}), 2, 1, 3,
                {3, 2, 1, 6, 5, 4}},
        // 5-5-5: 31 is 255, 16 is 131, 1 is 8 (value × 255 / 31, truncating); the top bit
        // is alpha when the descriptor counts one alpha bit.
        TgaCase{"sixteenBitsWithAlphaBit",
                EncodeTga({2, 2, 1, 16, 1, 0, 0, {}, {0x01, 0xFE, 0x1F, 0x40}}), 2, 1, 4,
                {255, 131, 8, 255, 131, 0, 255, 0}},
        TgaCase{"fifteenBits", EncodeTga({2, 1, 1, 15, 0, 0, 0, {}, {0x01, 0x7E}}), 1, 1, 3, {255, 131, 8}},
        // Indices count from the map's first entry; those before it or past its end are black.
        TgaCase{"colourMapped",
                EncodeTga({1, 4, 1, 8, 0, 2, 24, {10, 20, 30, 40, 50, 60}, {2, 3, 1, 4}}), 4, 1, 3,
                {30, 20, 10, 60, 50, 40, 0, 0, 0, 0, 0, 0}},
        TgaCase{"colourMappedRunLengthSixteenBitEntries",
                EncodeTga({9, 3, 1, 8, 1, 0, 16, {0x00, 0x7C, 0xE0, 0x83}, {0x81, 0, 0x00, 1}}), 3, 1, 4,
                {255, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 255}}),
    [](const ::testing::TestParamInfo<TgaCase>& info) { return std::string(info.param.label); });

// Without a signature, a header is only taken for TGA when it could be one and its data
// fits in the file; anything else is no picture at all.
TEST(TgaRecognition, OnlyPlausibleHeadersWhoseDataFits) {
    struct Case {
        const char* label;
        Bytes bytes;
        bool tga;
    } const cases[] = {
        {"plain data one byte short", EncodeTga({2, 2, 2, 24, 0, 0, 0, {}, Bytes(11, 0)}), false},
        {"plain data complete", EncodeTga({2, 2, 2, 24, 0, 0, 0, {}, Bytes(12, 0)}), true},
        {"run-length data shorter than one packet", EncodeTga({10, 2, 2, 24, 0, 0, 0, {}, {0x83, 1, 2}}), false},
        {"unknown image type", EncodeTga({4, 1, 1, 24, 0, 0, 0, {}, {1, 2, 3}}), false},
        {"true colour of 8 bits", EncodeTga({2, 1, 1, 8, 0, 0, 0, {}, {1}}), false},
        {"colour-mapped without a map", EncodeTga({1, 1, 1, 8, 0, 0, 0, {}, {0}}), false},
        {"grey of 24 bits", EncodeTga({3, 1, 1, 24, 0, 0, 0, {}, {1, 2, 3}}), false},
        {"zero width", EncodeTga({2, 0, 1, 24, 0, 0, 0, {}, {1, 2, 3}}), false},
        {"interleaving bits set", EncodeTga({2, 1, 1, 24, 0x40, 0, 0, {}, {1, 2, 3}}), false},
        {"colour map but no pixels", EncodeTga({1, 1, 1, 8, 0, 0, 24, Bytes(3, 0), {}}), false},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', ',', ' ', 't', 'h', 'i', 's', ' ', 'i', 's'},
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(codec::RecognisePicture(c.bytes) == codec::PictureFormat::Tga, c.tga) << c.label;
}

}  // namespace
