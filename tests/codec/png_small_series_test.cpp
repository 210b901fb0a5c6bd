/*
 * Tests codec::SmallPngSeries, which is built from a first picture and then encodes pictures into
 * PNG files through publish::WriteOutputFile. Every file must read back, by libpng and by the
 * project's decoder, as exactly its picture. The 120 × 300 pictures differ from the first by a
 * label painted over chosen rows. The cases cover labels around band edges, pictures of new
 * colours or another size, many threads sharing one series, helper threads running
 * CompressUnclaimedBands during an encode, and a write whose output file asks to stop.
 */
#include "codec/png_small_series.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "decoded_picture.h"
#include "libpng_rgb.h"
#include "publish/output_file.h"
#include "support/temp_folder.h"

namespace {

using codec::SmallPngSeries;
using test_pictures::LibpngRgb;
using testing_support::ReadBytes;
using testing_support::TempFolder;

constexpr int kWidth = 120;
constexpr int kHeight = 300;  // four whole bands and a partial one

// Smooth shading with a little grain, as a video frame has.
gfx::Image Shaded() {
    gfx::Image image(kWidth, kHeight, 3);
    std::mt19937 random(3);
    // The fixed seed makes the grain the same on every run. 120 ± 90 plus 0..4 stays within
    // 30..214, so the cast never wraps.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            for (int c = 0; c < 3; ++c)
                image.pixel(x, y)[c] = static_cast<std::uint8_t>(120 + 90 * std::sin(0.04 * x + c) * std::cos(0.02 * y) +
                                                                 static_cast<int>(random() % 5));
    return image;
}

// Four flat colours: a palette picture.
gfx::Image Flat() {
    gfx::Image image(kWidth, kHeight, 3);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Shade is ((x / 30 + y / 50) mod 4) × 60, one of 0, 60, 120 or 180. For example, x =
            // 65, y = 120 gives (2 + 2) mod 4 = 0, so the picture holds four colours.
            const std::uint8_t shade = static_cast<std::uint8_t>(((x / 30) + (y / 50)) % 4 * 60);
            image.pixel(x, y)[0] = shade;
            image.pixel(x, y)[1] = static_cast<std::uint8_t>(255 - shade);
            image.pixel(x, y)[2] = 40;
        }
    return image;
}

// `picture` with a "label": rows top … bottom − 1 of its middle third painted `colour`.
gfx::Image Labelled(gfx::Image picture, int top, int bottom, std::uint32_t colour) {
    // The picture is taken by value and painted on the copy. Channel c takes byte c of colour,
    // lowest first, so 0x28ff00 gives (0, 255, 40), Flat's colour for shade 0. A top equal to
    // bottom paints nothing.
    for (int y = top; y < bottom; ++y)
        for (int x = kWidth / 3; x < 2 * kWidth / 3; ++x)
            for (int c = 0; c < 3; ++c) picture.pixel(x, y)[c] = static_cast<std::uint8_t>(colour >> (8 * c));
    return picture;
}

// Writes one file with series.Encode as the writer, then reads it back. A write error fails the
// test but still reads whatever was left at path.
std::vector<unsigned char> Encoded(SmallPngSeries& series, const gfx::Image& picture, const std::string& path) {
    const std::error_code error =
        publish::WriteOutputFile(path, [&](publish::OutputFile& file) { return series.Encode(picture, file); });
    EXPECT_FALSE(error) << error.message();
    return ReadBytes(path);
}

struct LabelCase {
    const char* name;
    int top, bottom;
};

// Labels in one band, across a band's edge, in the short last band, over the whole
// height, and none (the first picture's own file again).
const LabelCase kLabels[] = {
    {"first_band", 2, 20}, {"across_a_band_edge", 58, 71}, {"last_band", 280, 300},
    {"whole_height", 0, 300}, {"no_label", 0, 0},
};

TEST(SmallPngSeries, EveryFileKeepsItsPictureExactly) {
    TempFolder folder;
    // Each kind gets its own series built from its unlabelled base, and that one series encodes
    // all ten labelled pictures in turn.
    for (const auto& [kind, base] : {std::pair{"shaded", Shaded()}, std::pair{"flat", Flat()}}) {
        SmallPngSeries series(std::make_shared<const gfx::Image>(base));
        // The first picture's file first, as in a series; then each label twice, so the
        // second finds its bands already compressed.
        for (int round = 0; round < 2; ++round)
            for (const LabelCase& label : kLabels) {
                // Failures name the kind and the label.
                SCOPED_TRACE(std::string(kind) + " " + label.name);
                // An existing colour keeps a flat picture's palette.
                const gfx::Image picture = Labelled(base, label.top, label.bottom, 0x28ff00u);
                const std::vector<unsigned char> file =
                    Encoded(series, picture, folder / (std::string(kind) + label.name + ".png"));
                EXPECT_EQ(LibpngRgb(file), picture) << "read by libpng";
                EXPECT_EQ(test_pictures::DecodedPicture(file), picture) << "read by our decoder";
            }
    }
}

TEST(SmallPngSeries, APictureOfOtherColoursOrSizeIsWrittenWhole) {
    TempFolder folder;
    SmallPngSeries series(std::make_shared<const gfx::Image>(Flat()));
    // 0x123456 paints (0x56, 0x34, 0x12), which is none of Flat's four colours.
    const gfx::Image newColour = Labelled(Flat(), 100, 140, 0x123456u);
    // 121 × 293, differing from the first picture in both sides; its pixels are not set here.
    const gfx::Image otherSize(kWidth + 1, kHeight - 7, 3);
    for (const gfx::Image* picture : {&newColour, &otherSize}) {
        // Both pictures go to the same path; each file is read back before the next replaces it.
        const std::vector<unsigned char> file = Encoded(series, *picture, folder / "whole.png");
        EXPECT_EQ(LibpngRgb(file), *picture);
    }
}

TEST(SmallPngSeries, ThreadsAtOnceWriteTheFilesOneThreadWrites) {
    TempFolder folder;
    const gfx::Image base = Shaded();
    std::vector<gfx::Image> pictures;
    // Picture i labels rows 150 + i to 189 and sets channel 0 to i, so all eight pictures differ
    // and picture 0 is the series' own first picture.
    for (int i = 0; i < 8; ++i) pictures.push_back(Labelled(base, 150 + i, 190, 0x00ff00u + static_cast<std::uint32_t>(i)));

    SmallPngSeries alone(std::make_shared<const gfx::Image>(pictures[0]));
    std::vector<std::vector<unsigned char>> expected;
    for (std::size_t i = 0; i < pictures.size(); ++i)
        expected.push_back(Encoded(alone, pictures[i], folder / ("alone" + std::to_string(i) + ".png")));

    SmallPngSeries shared(std::make_shared<const gfx::Image>(pictures[0]));
    std::vector<std::vector<unsigned char>> files(pictures.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < pictures.size(); ++i)
        threads.emplace_back([&, i] { files[i] = Encoded(shared, pictures[i], folder / ("shared" + std::to_string(i) + ".png")); });
    for (std::thread& thread : threads) thread.join();
    // Byte-identical files show that sharing one series across threads changes no output.
    EXPECT_EQ(files, expected);
}

// The size estimate has other threads compress the first file's bands while it encodes.
TEST(SmallPngSeries, HelpersCompressingTheBandsChangeNoByte) {
    TempFolder folder;
    const gfx::Image picture = Shaded();
    SmallPngSeries alone(std::make_shared<const gfx::Image>(picture));
    const std::vector<unsigned char> expected = Encoded(alone, picture, folder / "alone.png");

    SmallPngSeries helped(std::make_shared<const gfx::Image>(picture));
    std::vector<std::thread> helpers;
    // The helpers start before the encode, run alongside it, and are joined only after the file is
    // written.
    for (int i = 0; i < 3; ++i) helpers.emplace_back([&helped] { helped.CompressUnclaimedBands(); });
    const std::vector<unsigned char> file = Encoded(helped, picture, folder / "helped.png");
    for (std::thread& helper : helpers) helper.join();
    EXPECT_EQ(file, expected);
}

TEST(SmallPngSeries, AnAbandonedFileEndsWithItsError) {
    TempFolder folder;
    SmallPngSeries series(std::make_shared<const gfx::Image>(Shaded()));
    // The third argument always returns true, and the test expects Encode to end with
    // operation_canceled.
    publish::OutputFile file(folder / "stopped.png", publish::WriteToFile, [] { return true; });
    EXPECT_EQ(series.Encode(Shaded(), file), std::errc::operation_canceled);
}

}  // namespace
