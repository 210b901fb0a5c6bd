/*
 * Checks the small PNG encoder on a table of pictures, each paired with the IHDR colour type it
 * should choose. For each picture it checks that both libpng and the project's own decoder read
 * back every pixel unchanged. It also checks that the file is no larger than the plain writer's,
 * and that empty or four-channel images are refused. Pictures() builds the table afresh on each
 * call, and SmallFile writes through WriteOutputFile and then reads the bytes back.
 */
#include "codec/png_small_writer.h"
#include "codec/png_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "decoded_picture.h"
#include "libpng_rgb.h"
#include "support/png_inspect.h"
#include "support/temp_folder.h"

namespace {

using test_pictures::LibpngRgb;
using testing_support::ReadBytes;
using testing_support::TempFolder;

// colourOf returns packed bytes, and channel c takes byte c: 0x123456 gives channel 0 = 0x56,
// channel 1 = 0x34, channel 2 = 0x12.
gfx::Image Filled(int width, int height, auto colourOf) {
    gfx::Image image(width, height, 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t colour = colourOf(x, y);
            for (int c = 0; c < 3; ++c) image.pixel(x, y)[c] = static_cast<std::uint8_t>(colour >> (8 * c));
        }
    return image;
}

// One colour per index, far apart so that neighbours in the palette are not neighbours in value.
std::uint32_t ColourNumber(unsigned n) { return (n * 2654435761u) & 0xffffffu; }

// colourType uses the PNG IHDR codes: 0 grey, 2 RGB, 3 palette.
struct Picture {
    const char* label;
    gfx::Image image;
    int colourType;  // the layout the writer should pick
};

std::vector<Picture> Pictures() {
    // The fixed seed and a fresh generator on each call make both tests see identical pictures;
    // noise, grey and colours all draw from this one generator, so the order of the pictures
    // decides their pixels.
    std::mt19937 random(7);
    const auto noise = [&](int, int) { return static_cast<std::uint32_t>(random()) & 0xffffffu; };
    const auto wave = [](int x, int y) {
        const auto value = [&](double phase) {
            // 128 ± 100 stays within 28..228, so the value always fits its byte.
            return static_cast<std::uint32_t>(128 + 100 * std::sin(0.05 * x + phase) * std::cos(0.03 * y));
        };
        return value(0) | value(1) << 8 | value(2) << 16;
    };
    // Random values: the compact layouts win over the plain one by far, so the writer keeps them.
    const auto grey = [&](int, int) { return static_cast<std::uint32_t>(random() % 256) * 0x010101u; };
    // Each call draws every pixel's palette index uniformly from 0..count-1.
    const auto colours = [&random](unsigned count) {
        return [count, &random](int, int) { return ColourNumber(static_cast<unsigned>(random() % count)); };
    };
    std::vector<Picture> pictures;
    // A palette or grey layout saves nothing on one pixel: the plain layout's file is as small.
    pictures.push_back({"one_pixel", Filled(1, 1, [](int, int) { return 0x123456u; }), 2});
    pictures.push_back({"one_grey_pixel", Filled(1, 1, [](int, int) { return 0x7f7f7fu; }), 2});
    pictures.push_back({"grey_ramp", Filled(301, 77, grey), 0});
    pictures.push_back({"two_colours_odd_width", Filled(13, 9, colours(2)), 3});
    pictures.push_back({"four_colours", Filled(37, 11, colours(4)), 3});
    pictures.push_back({"sixteen_colours", Filled(99, 40, colours(16)), 3});
    pictures.push_back({"seventeen_colours", Filled(99, 40, colours(17)), 3});
    pictures.push_back({"256_colours", Filled(256, 64, colours(256)), 3});
    pictures.push_back({"257_colours", Filled(257, 64, colours(257)), 2});
    pictures.push_back({"smooth_waves", Filled(640, 360, wave), 2});
    pictures.push_back({"noise_tall_narrow", Filled(3, 500, noise), 2});
    pictures.push_back({"noise_wide", Filled(700, 5, noise), 2});
    // All 256 greys and one pixel off grey, which must not be lost: 257 colours.
    gfx::Image almostGrey = Filled(50, 50, grey);
    // XOR with 1 moves the third channel by exactly one step, so this pixel is no longer grey,
    // whatever grey it had.
    almostGrey.pixel(49, 49)[2] ^= 1;
    pictures.push_back({"grey_but_one_pixel", std::move(almostGrey), 2});
    return pictures;
}

// EXPECT rather than ASSERT, so a failed write is reported and the missing or short file then
// fails the checks that follow.
std::vector<unsigned char> SmallFile(const gfx::Image& image, const std::string& path) {
    const std::error_code error = publish::WriteOutputFile(path, [&](publish::OutputFile& file) {
        return codec::EncodeSmallPng(image, file);
    });
    EXPECT_FALSE(error) << error.message();
    return ReadBytes(path);
}

TEST(SmallPngWriter, KeepsEveryPixelOfEachKindOfPicture) {
    TempFolder folder;
    for (const Picture& picture : Pictures()) {
        SCOPED_TRACE(picture.label);
        const std::vector<unsigned char> file = SmallFile(picture.image, folder / (std::string(picture.label) + ".png"));
        // 33 bytes is the 8-byte signature plus the 25-byte IHDR chunk: 4 length, 4 type, 13 data
        // and 4 CRC.
        ASSERT_GT(file.size(), 33u);
        // Offset 25 is 8 signature + 4 length + 4 type + 4 width + 4 height + 1 bit depth, which
        // lands on the colour type byte.
        EXPECT_EQ(file[25], picture.colourType) << "colour type in IHDR";
        EXPECT_EQ(LibpngRgb(file), picture.image) << "read by libpng";
        EXPECT_EQ(test_pictures::DecodedPicture(file), picture.image) << "read by our decoder";
    }
}

TEST(SmallPngWriter, IsNeverLargerThanThePlainPng) {
    TempFolder folder;
    for (const Picture& picture : Pictures()) {
        SCOPED_TRACE(picture.label);
        const std::string plain = folder / (std::string(picture.label) + ".plain.png");
        // WritePng returns an error_code, and a false value means success.
        ASSERT_FALSE(codec::WritePng(picture.image, plain));
        const std::vector<unsigned char> small = SmallFile(picture.image, folder / (std::string(picture.label) + ".png"));
        EXPECT_LE(small.size(), ReadBytes(plain).size());
    }
}

TEST(SmallPngWriter, RefusesAnEmptyOrFourChannelImage) {
    TempFolder folder;
    // Both images must be refused with invalid_argument before anything is encoded into the file.
    for (const gfx::Image& image : {gfx::Image(), gfx::Image(4, 4, 4)}) {
        publish::OutputFile file(folder / "refused.png");
        EXPECT_EQ(codec::EncodeSmallPng(image, file), std::errc::invalid_argument);
    }
}

}  // namespace
