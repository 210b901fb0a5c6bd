/*
 * Checks DecodePicture on JPEGs made in memory by EncodeJpeg. CMYK and YCCK pictures are compared
 * pixel by pixel with libjpeg's own CMYK output put through the ink-times-black rule.
 * InkTimesBlack is checked on single values, grey and RGB pictures must come back close to their
 * source, and cut files must be refused.
 */
#include <gtest/gtest.h>
// jpeglib.h needs size_t and FILE declared first.
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>

#include <cstdlib>
#include <vector>

#include "codec/decode_picture.h"
#include "codec/jpeg_decoder.h"
#include "codec/picture_builders.h"
#include "decoded_picture.h"

namespace {

using test_pictures::Bytes;
using test_pictures::EncodeJpeg;
using test_pictures::JpegColours;

// Row-major samples with components interleaved; x = 1, y = 0, c = 1 gives (29 + 97) % 256 = 126.
std::vector<std::uint8_t> Pattern(int width, int height, int components) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c)
                pixels.push_back(static_cast<std::uint8_t>((x * 29 + y * 53 + c * 97) % 256));
    return pixels;
}

// libjpeg's own decode of a 4-component file as raw CMYK, the values as stored.
std::vector<std::uint8_t> ReferenceCmyk(const Bytes& file) {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    // With libjpeg's standard error manager, a libjpeg error ends the test process instead of
    // returning here.
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    // Asking for CMYK output makes libjpeg turn YCCK back into CMYK, so both kinds of file yield
    // their four inks.
    info.out_color_space = JCS_CMYK;
    jpeg_start_decompress(&info);
    std::vector<std::uint8_t> cmyk(static_cast<std::size_t>(info.output_width) * info.output_height * 4);
    // Reads one scanline per call, each written straight into its place in the buffer.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = cmyk.data() + static_cast<std::size_t>(info.output_scanline) * info.output_width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return cmyk;
}

TEST(JpegDecoder, CmykAndYcckUseInkTimesBlackOverStoredValues) {
    for (JpegColours colours : {JpegColours::Cmyk, JpegColours::Ycck}) {
        const Bytes file = EncodeJpeg(19, 11, colours, Pattern(19, 11, 4));
        const std::vector<std::uint8_t> cmyk = ReferenceCmyk(file);
        const gfx::Image image = test_pictures::DecodedPicture(file);
        ASSERT_EQ(image.width(), 19);
        ASSERT_EQ(image.height(), 11);
        ASSERT_EQ(image.channels(), 3);
        for (std::size_t i = 0; i < 19 * 11; ++i) {
            const std::uint8_t* ink = cmyk.data() + i * 4;
            const std::uint8_t* rgb = image.data() + i * 3;
            // Integer division truncates: ink 200 with black 100 gives 20000 / 255 = 78.
            ASSERT_EQ(rgb[0], ink[0] * ink[3] / 255) << "pixel " << i;
            ASSERT_EQ(rgb[1], ink[1] * ink[3] / 255) << "pixel " << i;
            ASSERT_EQ(rgb[2], ink[2] * ink[3] / 255) << "pixel " << i;
        }
    }
}

TEST(JpegDecoder, InkTimesBlackTruncates) {
    struct Case {
        int ink, black, expected;
    } const cases[] = {{0, 255, 0}, {255, 255, 255}, {255, 0, 0}, {128, 128, 64}, {1, 254, 0}, {200, 100, 78}};
    for (const Case& c : cases)
        EXPECT_EQ(codec::InkTimesBlack(static_cast<std::uint8_t>(c.ink), static_cast<std::uint8_t>(c.black)), c.expected)
            << c.ink << " x " << c.black;
}

// Grey and colour pictures, baseline and progressive, come out as RGB close to the source
// (JPEG is lossy; at quality 100 on a smooth pattern the error stays small).
TEST(JpegDecoder, GreyAndColourBecomeRgb) {
    struct Case {
        const char* label;
        JpegColours colours;
        int components;
        bool progressive;
    } const cases[] = {{"grey", JpegColours::Grey, 1, false},
                       {"rgb", JpegColours::Rgb, 3, false},
                       {"progressive rgb", JpegColours::Rgb, 3, true}};
    for (const Case& c : cases) {
        std::vector<std::uint8_t> source;
        // The gradient peaks at 40 + 64 + 69 + 40 = 213, so no sample wraps past 255.
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 17; ++x)
                for (int k = 0; k < c.components; ++k) source.push_back(static_cast<std::uint8_t>(40 + x * 4 + y * 3 + k * 20));
        const gfx::Image image = test_pictures::DecodedPicture(EncodeJpeg(17, 24, c.colours, source, 100, c.progressive));
        ASSERT_EQ(image.width(), 17) << c.label;
        ASSERT_EQ(image.height(), 24) << c.label;
        ASSERT_EQ(image.channels(), 3) << c.label;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 17; ++x)
                for (int k = 0; k < 3; ++k) {
                    // A grey source has one sample per pixel, and that sample is compared with
                    // each of the three output channels.
                    const int expected = source[(y * 17 + x) * c.components + (c.components == 1 ? 0 : k)];
                    ASSERT_NEAR(image.pixel(x, y)[k], expected, 6) << c.label << " at " << x << "," << y;
                }
    }
}

// libjpeg would fill the missing rows with grey; a cut file is refused instead.
TEST(JpegDecoder, RefusesTruncatedData) {
    for (bool progressive : {false, true}) {
        Bytes file = EncodeJpeg(64, 64, JpegColours::Rgb, Pattern(64, 64, 3), 90, progressive);
        // The whole file must decode first, so the later failure comes from the cut alone.
        ASSERT_TRUE(codec::DecodePicture(file).ok());
        // Drops the last third of the file, end-of-image marker included.
        file.resize(file.size() * 2 / 3);
        EXPECT_FALSE(codec::DecodePicture(file).ok()) << (progressive ? "progressive" : "baseline");
    }
}

}  // namespace
