/*
 * Checks the files WriteJpeg produces by reading their header segments back with ReadMarkers. The
 * quantisation tables must equal the standard tables scaled for the quality a level maps to. The
 * frame must be baseline JFIF with the library's default sampling and no restart interval.
 * Decoding with DecodeJpeg must give back the two colours of TwoColourImage within JPEG's loss.
 */
#include "codec/jpeg_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "codec/jpeg_decoder.h"
#include "decoded_picture.h"
#include "support/temp_folder.h"

namespace {

using testing_support::ReadBytes;
using testing_support::TempFolder;

// The example tables of the JPEG standard (Annex K), in natural row-major order.
constexpr std::array<int, 64> kLuminance = {
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
    14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
    18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr std::array<int, 64> kChrominance = {
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99,
    99, 99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};
// Position in natural order of the k-th value stored in a DQT segment.
constexpr std::array<int, 64> kZigZag = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// The IJG quality scaling: quality 1 … 100 maps to a percentage of the standard table.
std::array<int, 64> ScaledTable(const std::array<int, 64>& standard, int quality) {
    // Quality below 50 scales by 5000 / quality percent, otherwise by 200 - 2 × quality; at
    // quality 70 the scale is 60, and luminance 16 becomes (16 × 60 + 50) / 100 = 10.
    quality = std::clamp(quality, 1, 100);
    const long scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
    std::array<int, 64> table{};
    // Adding 50 before dividing by 100 rounds to the nearest value. Results are held to 1 … 32767,
    // so quality 100, whose scale is 0, gives 1 everywhere.
    for (int i = 0; i < 64; ++i)
        table[static_cast<std::size_t>(i)] =
            static_cast<int>(std::clamp((standard[static_cast<std::size_t>(i)] * scale + 50) / 100, 1L, 32767L));
    return table;
}

// Facts gathered from one file's header segments by ReadMarkers, for the tests to compare.
struct JpegMarkers {
    std::map<int, std::array<int, 64>> quantTables;  // by table id, natural order
    std::vector<int> frameMarkers;                    // SOFn marker codes seen
    std::vector<std::array<int, 3>> components;       // id, sampling (h << 4 | v), table id
    bool restartInterval = false;
    bool jfif = false;
};

// Walks the segments from SOI up to the first SOS.
JpegMarkers ReadMarkers(const std::vector<unsigned char>& file) {
    JpegMarkers markers;
    // Starts past the two-byte start-of-image marker.
    std::size_t at = 2;
    // Stops at the first byte that does not begin a marker, or when fewer than four bytes remain
    // for marker and length.
    while (at + 4 <= file.size() && file[at] == 0xFF) {
        const int code = file[at + 1];
        // The big-endian length counts its own two bytes but not the marker, so the segment spans
        // 2 + length bytes from at.
        const std::size_t length = std::size_t{file[at + 2]} << 8 | file[at + 3];
        // Stops at the start of scan, since coded data follows it, and at any segment that would
        // run past the end of the file.
        if (at + 2 + length > file.size() || code == 0xDA) break;
        const unsigned char* data = &file[at + 4];
        const std::size_t size = length - 2;
        if (code == 0xDB) {
            // One DQT segment may hold several tables. Each begins with a byte whose high nibble
            // gives the precision (non-zero means 16-bit values) and whose low nibble gives the
            // table id.
            for (std::size_t p = 0; p < size;) {
                const bool sixteenBit = (data[p] >> 4) != 0;
                const int id = data[p] & 0x0F;
                ++p;
                std::array<int, 64> table{};
                for (std::size_t k = 0; k < 64; ++k) {
                    const int value = sixteenBit ? (data[p] << 8 | data[p + 1]) : data[p];
                    p += sixteenBit ? 2 : 1;
                    table[static_cast<std::size_t>(kZigZag[k])] = value;
                }
                // A later table with the same id replaces the earlier one in the map.
                markers.quantTables[id] = table;
            }
        } else if (code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC) {
            markers.frameMarkers.push_back(code);
            // Precision, height and width fill the first five bytes, so data[5] is the component
            // count. Each component then takes three bytes: id, sampling, quantisation table.
            for (int c = 0; c < data[5]; ++c)
                markers.components.push_back({data[6 + 3 * c], data[7 + 3 * c], data[8 + 3 * c]});
        } else if (code == 0xDD) {
            markers.restartInterval = true;
        } else if (code == 0xE0 && size >= 5 && std::equal(data, data + 5, "JFIF")) {
            markers.jfif = true;
        }
        at += 2 + length;
    }
    return markers;
}

// A 32 × 16 RGB picture, reddish for x < 16 and bluish beyond. The split at 16 falls on a 16-pixel
// MCU edge under 2 × 2 luminance sampling, so no block mixes the two colours.
gfx::Image TwoColourImage() {
    gfx::Image image(32, 16, 3);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) {
            std::uint8_t* p = image.pixel(x, y);
            const bool left = x < 16;
            p[0] = left ? 200 : 30;
            p[1] = left ? 30 : 60;
            p[2] = left ? 30 : 220;
        }
    return image;
}

// level is the value WriteJpeg is given; quality is the IJG quality the tables should be scaled
// for.
struct QualityCase {
    const char* label;
    int level;
    int quality;
};

class JpegWriterQuality : public ::testing::TestWithParam<QualityCase> {};

// The quantisation tables in the file are the standard ones scaled for 10 × level,
// level clamped to 0 … 10.
TEST_P(JpegWriterQuality, QuantisationTablesMatchTheQuality) {
    const QualityCase c = GetParam();
    TempFolder folder;
    const std::string path = folder / "out.jpg";
    ASSERT_EQ(codec::WriteJpeg(TwoColourImage(), path, c.level), std::error_code());
    const JpegMarkers markers = ReadMarkers(ReadBytes(path));
    // Exactly two tables are expected: id 0 for luminance and id 1 for chrominance.
    ASSERT_EQ(markers.quantTables.size(), 2u);
    EXPECT_EQ(markers.quantTables.at(0), ScaledTable(kLuminance, c.quality));
    EXPECT_EQ(markers.quantTables.at(1), ScaledTable(kChrominance, c.quality));
}

// Quality is 10 × level once level is held to 0 … 10: 12 gives 100, and -3 gives 0, which
// ScaledTable then treats as 1.
INSTANTIATE_TEST_SUITE_P(Levels, JpegWriterQuality,
                         ::testing::Values(QualityCase{"Seventy", 7, 70}, QualityCase{"Eighty", 8, 80},
                                           QualityCase{"Ninety", 9, 90}, QualityCase{"Hundred", 10, 100},
                                           QualityCase{"AboveTenClamped", 12, 100},
                                           QualityCase{"NegativeClamped", -3, 0},
                                           QualityCase{"Five", 5, 50}),
                         [](const auto& info) { return std::string(info.param.label); });

// The library defaults: baseline JFIF, YCbCr with 2 × 2 luminance and 1 × 1 chroma
// sampling, no restart markers.
TEST(JpegWriter, WritesBaselineJfifWithDefaultSampling) {
    TempFolder folder;
    const std::string path = folder / "out.jpg";
    ASSERT_EQ(codec::WriteJpeg(TwoColourImage(), path, 9), std::error_code());
    const JpegMarkers markers = ReadMarkers(ReadBytes(path));
    EXPECT_TRUE(markers.jfif);
    // Only one frame marker, C0, the baseline one.
    EXPECT_EQ(markers.frameMarkers, std::vector<int>{0xC0});
    // Each triple is id, sampling (0x22 is 2 × 2, 0x11 is 1 × 1) and quantisation table; luminance
    // uses table 0 and both chroma components use table 1.
    const std::vector<std::array<int, 3>> components = {{1, 0x22, 0}, {2, 0x11, 1}, {3, 0x11, 1}};
    EXPECT_EQ(markers.components, components);
    EXPECT_FALSE(markers.restartInterval);
}

// Decoding gives back the picture's colours (channel order kept) within JPEG's loss.
TEST(JpegWriter, DecodesBackToTheSameColours) {
    const gfx::Image image = TwoColourImage();
    TempFolder folder;
    const std::string path = folder / "out.jpg";
    ASSERT_EQ(codec::WriteJpeg(image, path, 9), std::error_code());
    // Decodes with the JPEG decoder directly rather than through DecodePicture.
    const gfx::Image decoded = test_pictures::ImageOf(codec::DecodeJpeg(ReadBytes(path)));
    ASSERT_EQ(decoded.width(), 32);
    ASSERT_EQ(decoded.height(), 16);
    ASSERT_EQ(decoded.channels(), 3);
    // x 4 and x 27 lie well inside each half, on the middle row 8, away from the colour edge at x
    // 16.
    for (const int x : {4, 27})
        for (int channel = 0; channel < 3; ++channel) {
            const int expected = image.pixel(x, 8)[channel];
            const int actual = decoded.pixel(x, 8)[channel];
            EXPECT_NEAR(actual, expected, 6) << "x " << x << " channel " << channel;
        }
}

}  // namespace
