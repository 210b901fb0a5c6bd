// What both picture writers do when they cannot finish: report failure and leave no file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "codec/jpeg_writer.h"
#include "codec/png_writer.h"
#include "support/temp_folder.h"

namespace {

using testing_support::ReadBytes;
using testing_support::TempFolder;

struct Writer {
    const char* label;
    std::function<bool(const gfx::Image&, const std::string&)> write;
    unsigned char firstByte;  // of a file it wrote
};

const Writer kWriters[] = {
    {"Png", [](const gfx::Image& image, const std::string& path) { return codec::WritePng(image, path); }, 0x89},
    {"Jpeg", [](const gfx::Image& image, const std::string& path) { return codec::WriteJpeg(image, path, 9); }, 0xFF},
};

class WriterFailure : public ::testing::TestWithParam<Writer> {};

gfx::Image SmallPicture() {
    gfx::Image image(24, 10, 3);
    for (std::size_t i = 0; i < image.stride() * 10; ++i) image.data()[i] = static_cast<std::uint8_t>(i * 7);
    return image;
}

TEST_P(WriterFailure, MissingFolderCreatesNothing) {
    TempFolder folder;
    EXPECT_FALSE(GetParam().write(SmallPicture(), folder / "missing/out.pic"));
    EXPECT_TRUE(folder.Names().empty());
}

// The device refuses every byte, so the failure comes after the file was opened: the
// writer must close it and remove the name it opened (here a link, never the device).
TEST_P(WriterFailure, WriteErrorAfterOpeningRemovesTheFile) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    TempFolder folder;
    std::filesystem::create_symlink("/dev/full", folder / "out.pic");
    EXPECT_FALSE(GetParam().write(SmallPicture(), folder / "out.pic"));
    EXPECT_TRUE(folder.Names().empty());
    EXPECT_TRUE(std::filesystem::exists("/dev/full"));
}

TEST_P(WriterFailure, UnusableImageCreatesNothing) {
    TempFolder folder;
    EXPECT_FALSE(GetParam().write(gfx::Image(), folder / "empty.pic"));
    EXPECT_FALSE(GetParam().write(gfx::Image(4, 4, 4), folder / "rgba.pic"));
    EXPECT_TRUE(folder.Names().empty());
}

// A NUL would cut the name short and write to a different file.
TEST_P(WriterFailure, NameWithNulCreatesNothing) {
    TempFolder folder;
    EXPECT_FALSE(GetParam().write(SmallPicture(), folder / std::string("a\0b.pic", 7)));
    EXPECT_TRUE(folder.Names().empty());
}

TEST_P(WriterFailure, ReplacesAnExistingFile) {
    TempFolder folder;
    const std::string path = folder / "out.pic";
    std::ofstream(path) << std::string(100000, 'x');
    ASSERT_TRUE(GetParam().write(SmallPicture(), path));
    const auto bytes = ReadBytes(path);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes[0], GetParam().firstByte);
    EXPECT_LT(bytes.size(), 100000u);
}

INSTANTIATE_TEST_SUITE_P(Writers, WriterFailure, ::testing::ValuesIn(kWriters),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
