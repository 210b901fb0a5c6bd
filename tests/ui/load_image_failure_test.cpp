/*
 * Checks that a failed picture load leaves the window as it was. The parameterised test picks each
 * unreadable or missing file through the Load Image button and a scripted file chooser. It then
 * expects one error text with the path filled in. The picture, canvas, window geometry and
 * visibility must stay untouched, with no finish and no default settings file, and a later good
 * load must still open the chooser on the old picture. The second test shortens a valid picture
 * through studio.pictureReadWatch as its read starts, and expects the same outcome with the look
 * kept.
 */
#include <QAbstractButton>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_folder.h"
#include "window_fixture.h"

namespace {

struct UnreadableCase {
    const char* label;
    const char* name;
    // An empty string makes no file, which is how the missing case gets its "No such file or
    // directory" text.
    std::string bytes;  // none: the file is not made
    // The PATH marker is replaced with the real path, so each message must contain PATH once;
    // std::string::replace at npos would throw.
    const char* message;  // with PATH for the file's path
};

class LoadImageFailureTest : public uitest::WindowFixture, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(LoadImageFailureTest, KeepsThePictureAndTheWindowAndSaysWhy) {
    const UnreadableCase& c = GetParam();
    open(64, 36);
    window->show();
    window->move(200, 100);
    const std::string path = pathIn(c.name);
    if (!c.bytes.empty()) std::ofstream(path, std::ios::binary) << c.bytes;
    const core::BasePicture before = studio.picture;
    const gfx::Image shown = studio.renderer.mainCanvas();

    files.answers = {path};
    control<QAbstractButton>("LoadImageButton")->click();

    ASSERT_EQ(messages.errors.size(), 1u);
    std::string expected = c.message;
    expected.replace(expected.find("PATH"), 4, path);
    EXPECT_EQ(messages.errors[0], expected);
    EXPECT_EQ(studio.picture.path, before.path);
    EXPECT_EQ(studio.picture.identity, before.identity);
    EXPECT_EQ(studio.picture.image, before.image);
    // 344 × 760 is the window with the 64 × 36 picture; with 32 × 20 it becomes 312 × 760, 32
    // pixels narrower for a picture 32 pixels narrower.
    EXPECT_EQ(window->size(), QSize(344, 760));
    EXPECT_EQ(window->pos(), QPoint(200, 100));
    EXPECT_TRUE(studio.renderer.mainCanvas() == shown);
    EXPECT_EQ(finishes, 0);
    EXPECT_TRUE(window->isVisible());
    // A failed load must not write the default settings file.
    EXPECT_FALSE(std::filesystem::exists(studio.defaultSettingsPath));

    // The next chooser still opens on the picture in use, and a good file loads.
    files.answers = {std::string(STAMPELLO_FIXTURES) + "/ui/picture_32x20.png"};
    control<QAbstractButton>("LoadImageButton")->click();
    // The chooser's preset is still the picture in use, not the file that failed.
    EXPECT_EQ(files.requests.back().preset, before.path);
    EXPECT_EQ(studio.picture.width(), 32);
    EXPECT_EQ(window->size(), QSize(312, 760));
}

// Another program shortening the picture while the window reads it (the watch stands in
// for it): the picture and the look stay, and the window says what happened.
using PictureReadWindowTest = uitest::WindowFixture;

TEST_F(PictureReadWindowTest, APictureCutShortWhileItIsReadKeepsThePictureAndTheLook) {
    open(64, 36);
    window->show();
    studio.settings.PreText = "Ep ";
    window->showSettings();
    window->redraw();
    const core::Settings look = studio.settings;
    const core::BasePicture before = studio.picture;
    const gfx::Image shown = studio.renderer.mainCanvas();
    const std::string path = pathIn("changing.png");
    std::filesystem::copy_file(std::string(STAMPELLO_FIXTURES) + "/ui/picture_32x20.png", path);
    // The watch receives the path and the bytes read so far; at 0 it cuts the file to 30 bytes, so
    // the read runs on a file that is no longer whole.
    studio.pictureReadWatch = [&](const std::string& read, std::uint64_t bytesRead) {
        if (read == path && bytesRead == 0) std::filesystem::resize_file(read, 30);
    };

    files.answers = {path};
    control<QAbstractButton>("LoadImageButton")->click();

    ASSERT_EQ(messages.errors.size(), 1u);
    EXPECT_EQ(messages.errors[0],
              "Cannot read \"" + path + "\": it was cut short while it was read (another program changed it).");
    EXPECT_EQ(studio.picture.path, before.path);
    EXPECT_EQ(studio.picture.identity, before.identity);
    EXPECT_EQ(studio.picture.image, before.image);
    EXPECT_EQ(studio.settings, look);
    EXPECT_TRUE(studio.renderer.mainCanvas() == shown);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(finishes, 0);
}

// The first 40 bytes of the 32 × 20 fixture: enough for the file to be taken as a PNG, too few to
// decode.
std::string CutPng() {
    std::ifstream in(std::string(STAMPELLO_FIXTURES) + "/ui/picture_32x20.png", std::ios::binary);
    std::string bytes(40, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// The tga bytes match no reader and get the list of formats read. The eight TIFF bytes are a
// little-endian header whose directory offset, 8, points past the end of the file.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadImageFailureTest,
    ::testing::Values(
        UnreadableCase{"tga", "clip.tga", "TRUEVISION",
                       "\"PATH\" is not a picture this program reads. It reads ICO, BMP, PNG, JPEG, WebP, GIF, TIFF, TGA and AVIF pictures."},
        UnreadableCase{"tiff", "clip.tif", std::string("II*\0\x08\0\0\0", 8),
                       "\"PATH\" looks like a TIFF picture but cannot be read: it is damaged (TIFF directory, cut short)."},
        UnreadableCase{"damaged_png", "cut.png", CutPng(),
                       "\"PATH\" looks like a PNG picture but cannot be read: it is damaged (PNG file, cut short)."},
        UnreadableCase{"missing", "gone.png", "", "Cannot open \"PATH\": No such file or directory."}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
