// Small files that declare a great deal of work. Each must load, or be refused, in about
// the time of a plain picture of its size; the tests check the outcome, and the work
// shows in how long they run.
#include <gtest/gtest.h>

#include <vector>

#include "codec/decode_picture.h"
#include "codec/jpeg_decoder.h"
#include "codec/picture_builders.h"
#include "decoded_picture.h"

namespace {

using test_pictures::Bytes;
using test_pictures::EncodeJpeg;
using test_pictures::EncodeJpegScans;
using test_pictures::JpegColours;
using test_pictures::JpegScan;
using test_pictures::RepeatJpegScan;

constexpr int Side = 2048;

std::vector<std::uint8_t> Flat(int components) {
    return std::vector<std::uint8_t>(static_cast<std::size_t>(Side) * Side * components, 90);
}

// Grey: DC first, AC first, AC refinement (scan 2), DC refinement.
Bytes GreyWithAcRefinement() {
    return EncodeJpegScans(Side, Side, JpegColours::Grey, Flat(1),
                           {{{0}, 0, 0, 0, 1}, {{0}, 1, 63, 0, 1}, {{0}, 1, 63, 1, 0}, {{0}, 0, 0, 1, 0}});
}

// Every band refined in two steps, nine scans of the one component.
Bytes GreyInFineSteps() {
    std::vector<JpegScan> scans;
    for (int step = 0; step < 3; ++step) {
        const int ah = step == 0 ? 0 : 3 - step, al = 2 - step;
        scans.push_back({{0}, 0, 0, ah, al});
        scans.push_back({{0}, 1, 5, ah, al});
        scans.push_back({{0}, 6, 63, ah, al});
    }
    return EncodeJpegScans(Side, Side, JpegColours::Grey, Flat(1), scans);
}

TEST(HostileInput, JpegScansAreRefusedOnlyWhenTheyCostManyTimesThePicture) {
    const Bytes colourDcOnly =
        EncodeJpegScans(Side, Side, JpegColours::Rgb, Flat(3), {{{0, 1, 2}, 0, 0, 0, 1}, {{0, 1, 2}, 0, 0, 1, 0}});
    struct Case {
        const char* label;
        Bytes jpeg;
        bool loads;
        int red = 90;  // of every pixel, give or take the loss
    } const cases[] = {
        {"libjpeg's progression, colour", EncodeJpeg(Side, Side, JpegColours::Rgb, Flat(3), 90, true), true},
        {"libjpeg's progression, grey", EncodeJpeg(Side, Side, JpegColours::Grey, Flat(1), 90, true), true},
        {"libjpeg's progression, CMYK", EncodeJpeg(Side, Side, JpegColours::Cmyk, Flat(4), 90, true), true,
         codec::InkTimesBlack(90, 90)},
        {"finely stepped progression", GreyInFineSteps(), true},
        {"two repeated AC refinements", RepeatJpegScan(GreyWithAcRefinement(), 2, 2, true), true},
        {"998 more empty DC refinements", RepeatJpegScan(colourDcOnly, 1, 998, false), false},
        {"100 repeated AC refinements", RepeatJpegScan(GreyWithAcRefinement(), 2, 100, true), false},
    };
    for (const Case& c : cases) {
        const codec::Decoded decoded = codec::DecodePicture(c.jpeg);
        EXPECT_EQ(decoded.ok(), c.loads) << c.label;
        if (!decoded) continue;
        const gfx::Image& image = decoded.value();
        EXPECT_EQ(image.width(), Side) << c.label;
        EXPECT_EQ(image.height(), Side) << c.label;
        EXPECT_NEAR(image.pixel(Side / 2, Side / 2)[0], c.red, 3) << c.label;
    }
}

void ExpectTrailingZerosPicture(const gfx::Image& image, const char* label) {
    ASSERT_EQ(image.width(), 64) << label;
    ASSERT_EQ(image.height(), 36) << label;
    ASSERT_EQ(image.channels(), 3) << label;
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 64; ++x) {
            const std::uint8_t* p = image.pixel(x, y);
            ASSERT_EQ(p[0], x * 4) << label << " at " << x << "," << y;
            ASSERT_EQ(p[1], y * 7) << label << " at " << x << "," << y;
            ASSERT_EQ(p[2], 200) << label << " at " << x << "," << y;
        }
}

// A gigabyte of zeros after the rows, in a megabyte of compressed data that is never inflated.
TEST(HostileInput, PngWithZerosAfterItsRowsLoads) {
    struct Case {
        const char* label;
        std::size_t chunkSize;
    } const cases[] = {{"many image data chunks", 1 << 16}, {"one image data chunk", std::size_t{1} << 30}};
    for (const Case& c : cases)
        ExpectTrailingZerosPicture(
            test_pictures::DecodedPicture(test_pictures::PngWithTrailingZeros(64, 36, 1024, c.chunkSize)), c.label);
}

// Reading ends with the chunk that holds the last row; what follows may be cut.
TEST(HostileInput, PngCutAfterTheChunkWithItsLastRowLoads) {
    Bytes png = test_pictures::PngWithTrailingZeros(64, 36, 64, 4096);
    png.resize(png.size() / 2);
    ExpectTrailingZerosPicture(test_pictures::DecodedPicture(png), "cut in the zeros");
}

// 1080 bytes: headers, palette and an end-of-bitmap mark, for the largest picture allowed.
TEST(HostileInput, TinyRunLengthBmpOfTheLargestSizeDecodes) {
    const Bytes bmp = test_pictures::EncodeBmp({40, 16384, 4096, 8, 1, 0, {}, Bytes(1024, 255), {0, 1}});
    ASSERT_EQ(bmp.size(), 1080u);
    const gfx::Image image = test_pictures::DecodedPicture(bmp);
    ASSERT_EQ(image.width(), 16384);
    ASSERT_EQ(image.height(), 4096);
    ASSERT_EQ(image.channels(), 3);
    // Pixels the run-length data never sets are black, whatever the palette holds.
    EXPECT_EQ(image.pixel(0, 0)[0], 0);
    EXPECT_EQ(image.pixel(16383, 4095)[2], 0);
}

}  // namespace
