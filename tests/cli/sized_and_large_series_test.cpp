// The command line's --size, and its warning before files that pass the thumbnail limit.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line_main.h"
#include "cli/series_runner.h"
#include "codec/decode_picture.h"
#include "codec/png_writer.h"
#include "series_files.h"
#include "support/png_inspect.h"
#include "support/temp_folder.h"

namespace cli {
namespace {

using clitest::WriteRampPicture;
using testing_support::ReadBytes;
using testing_support::TempFolder;

// Each test gets a fresh temporary folder. `out` keeps everything every run printed, while `err`
// is cleared by `Run`.
class SizedSeriesTest : public ::testing::Test {
protected:
    // Clearing `err` first means `err.str()` after a call holds only that run's messages, so each
    // `find` in a test sees the latest run alone.
    int Run(const std::vector<std::string>& args) {
        err.str("");
        return RunCommandLine(args, out, err, {});
    }

    // If decoding fails, this records a non-fatal failure naming the path and returns an empty
    // `gfx::Image`, so the caller's width and height checks fail as well instead of reading a
    // missing value.
    gfx::Image Decoded(const std::string& path) {
        codec::Decoded decoded = codec::DecodePicture(ReadBytes(path));
        EXPECT_TRUE(decoded.ok()) << path;
        return decoded.ok() ? std::move(decoded).value() : gfx::Image();
    }

    TempFolder folder;
    std::ostringstream out;
    std::ostringstream err;
};

// Scaling 64 × 36 to 32 × 18 keeps the 16:9 shape, so no refusal is expected. `--force` lets each
// format's run overwrite the files the previous one wrote.
TEST_F(SizedSeriesTest, WritesEachFrameAtTheSizeAsked) {
    WriteRampPicture(folder / "a.png", 64, 36);
    for (const std::string format : {"png", "png-small", "jpeg90"}) {
        SCOPED_TRACE(format);
        ASSERT_EQ(Run({"--create", "--force", folder / "a.png", "--range", "1-1", "--allow-cut", "--size", "32x18", "--format", format}),
                  ExitSuccess)
            << err.str();
        // Only `jpeg90` writes `.jpg` files. `--range 1-1` gives two files per run: `a.00001` and
        // `a.End`.
        const std::string extension = format == "jpeg90" ? ".jpg" : ".png";
        for (const std::string name : {"a.00001", "a.End"}) {
            const gfx::Image frame = Decoded(folder / (name + extension));
            EXPECT_EQ(frame.width(), 32);
            EXPECT_EQ(frame.height(), 18);
        }
    }
    // The picture's own size asked for writes it as without --size.
    ASSERT_EQ(Run({"--create", "--force", folder / "a.png", "--range", "1-1", "--allow-cut", "--size", "64x36"}), ExitSuccess);
    // Byte equality with a run that has no `--size` shows that asking for the picture's own size
    // leaves the frames unresampled.
    const std::vector<unsigned char> own = ReadBytes(folder / "a.00001.png");
    ASSERT_EQ(Run({"--create", "--force", folder / "a.png", "--range", "1-1", "--allow-cut"}), ExitSuccess);
    EXPECT_EQ(ReadBytes(folder / "a.00001.png"), own);
}

// 50 × 50 is square and the picture is 64 × 36. The suggested sizes keep one side at 50: 50 × 36 /
// 64 = 28.1 gives 28, and 50 × 64 / 36 = 88.9 gives 89.
TEST_F(SizedSeriesTest, ASizeOfAnotherShapeWritesNothingAndSaysWhy) {
    WriteRampPicture(folder / "a.png", 64, 36);
    EXPECT_EQ(Run({"--create", folder / "a.png", "--range", "1-1", "--size", "50x50"}), ExitFailure);
    EXPECT_NE(err.str().find("a.png: not written: Frames of 50 × 50 would change the shape of the picture (64 × 36). "
                             "A size of its shape is 50 × 28 or 89 × 50."),
              std::string::npos)
        << err.str();
    // A refusal leaves no frame behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "a.00001.png"));
}

TEST_F(SizedSeriesTest, SizeArgumentsThatAreNoSizeAreRefused) {
    // The values cover a missing side, a zero side, a sign, a third part and 99999x1. `a.png` is
    // never written in this test, so `ExitUsage` must come from the `--size` value alone.
    for (const std::string size : {"1280", "1280x", "x720", "0x720", "-1280x720", "1280x720x2", "99999x1"}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(Run({"--create", folder / "a.png", "--size", size}), ExitUsage);
        EXPECT_NE(err.str().find("--size wants WIDTHxHEIGHT"), std::string::npos) << err.str();
    }
}

// Grain does not compress: a 1920 × 1080 frame of it is about 6 MB as a PNG.
void WriteGrainPicture(const std::string& path) {
    // `stride() * 1080` fills every row byte, padding included. Seeding `mt19937` with 5 gives the
    // same grain on every run.
    gfx::Image picture(1920, 1080, 3);
    std::mt19937 random(5);
    for (std::size_t i = 0; i < picture.stride() * 1080; ++i) picture.data()[i] = static_cast<std::uint8_t>(random());
    // The assertion requires `WritePng` to return false when the file was written.
    ASSERT_FALSE(codec::WritePng(picture, path));
}

// Only the grain picture's files pass the thumbnail limit. The ramp is there to show that a
// second, small picture in the same run gets no warning.
TEST_F(SizedSeriesTest, WarnsBeforeTheFilesOfAPictureThatPassTheThumbnailLimit) {
    WriteGrainPicture(folder / "grain.png");
    WriteRampPicture(folder / "ramp.png", 64, 36);
    ASSERT_EQ(Run({"--create", folder / "grain.png", folder / "ramp.png", "--range", "1-1", "--allow-cut"}), ExitSuccess) << err.str();
    const std::string text = err.str();
    // Both lines carry the `[1/2]` prefix for the first picture of two, and the warning must come
    // before that picture's "2 files written" line.
    const std::size_t warning = text.find("[1/2] " + folder / "grain.png" + ": warning: Each file will be about ");
    const std::size_t written = text.find("[1/2] " + folder / "grain.png" + ": 2 files written");
    ASSERT_NE(warning, std::string::npos) << text;
    ASSERT_NE(written, std::string::npos) << text;
    EXPECT_LT(warning, written);
    // The search starts at the warning, so the 2 MB limit and the `png-small` hint must follow it
    // in that same warning.
    EXPECT_NE(text.find("more than the 2 MB video sites commonly take for a thumbnail. --format png-small", warning),
              std::string::npos)
        << text;
    // The end line still tells the largest file; the small picture gets no warning.
    EXPECT_NE(text.find("the largest file is", written), std::string::npos);
    EXPECT_EQ(text.find("ramp.png: warning: Each file"), std::string::npos) << text;
}

}  // namespace
}  // namespace cli
