#include "io/base_picture_loader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <deque>
#include <string>
#include <system_error>
#include <vector>

#include "codec/picture_builders.h"
#include "support/temp_folder.h"

namespace {

using test_pictures::Bytes;

// Answers open requests from a script and records what it was asked.
class ScriptedChooser : public io::FileChooser {
public:
    explicit ScriptedChooser(std::deque<std::string> answers) : answers_(std::move(answers)) {}

    std::string chooseOpenFile(const std::string& title, const std::string& preset, const std::string& filters) override {
        asked.push_back({title, preset, filters});
        std::string answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    std::string chooseFolder(const std::string&, const std::string&) override {
        ADD_FAILURE() << "loading a picture never asks for a folder";
        return {};
    }
    std::string chooseSaveFile(const std::string&, const std::string&, const std::string&) override {
        ADD_FAILURE() << "loading a picture never asks for a file to save";
        return {};
    }

    struct Request {
        std::string title, preset, filters;
    };
    std::vector<Request> asked;

private:
    std::deque<std::string> answers_;
};

Bytes SolidPng(int size, std::uint16_t r, std::uint16_t g, std::uint16_t b) {
    std::vector<std::uint16_t> samples;
    for (int i = 0; i < size * size; ++i) samples.insert(samples.end(), {r, g, b});
    return test_pictures::EncodePng({size, size, 2, 8, false, samples, {}, {}});
}

core::BasePicture LoadedPicture() {
    core::BasePicture picture;
    picture.path = "/pictures/old.bmp";
    picture.image = gfx::Image(3, 2, 3);
    picture.identity = 5;
    return picture;
}

TEST(LoadBasePicture, CancelKeepsEverythingAndAsksWithTitlePresetAndFilters) {
    core::BasePicture picture = LoadedPicture();
    ScriptedChooser chooser({""});
    EXPECT_EQ(io::LoadBasePicture(picture, chooser).result, io::PictureLoad::Result::Cancelled);

    ASSERT_EQ(chooser.asked.size(), 1u);
    EXPECT_EQ(chooser.asked[0].title, "Stampello");
    EXPECT_EQ(chooser.asked[0].preset, "/pictures/old.bmp");
    EXPECT_EQ(chooser.asked[0].filters, "Pics|*.jpg;*.jpeg;*.jpe;*.png;*.tga;*.tif;*.bmp;*.ico|all|*.*");
    EXPECT_EQ(picture.path, "/pictures/old.bmp");
    EXPECT_EQ(picture.image, gfx::Image(3, 2, 3));
    EXPECT_EQ(picture.identity, 5u);
}

TEST(LoadBasePicture, ContentDecidesNotTheName) {
    testing_support::TempFolder folder;
    const Bytes jpeg = test_pictures::EncodeJpeg(10, 6, test_pictures::JpegColours::Rgb, Bytes(10 * 6 * 3, 128));
    const std::string path = folder.Write("thumbnail.png", jpeg);
    core::BasePicture picture = LoadedPicture();
    ScriptedChooser chooser({path});
    EXPECT_EQ(io::LoadBasePicture(picture, chooser).result, io::PictureLoad::Result::Loaded);

    ASSERT_TRUE(picture.present());
    EXPECT_EQ(picture.width(), 10);
    EXPECT_EQ(picture.height(), 6);
    EXPECT_EQ(picture.image.channels(), 3);
    EXPECT_EQ(picture.path, path);
    EXPECT_EQ(picture.identity, 6u);
}

TEST(LoadBasePicture, FailuresKeepThePictureAndTellWhy) {
    using Result = io::PictureLoad::Result;
    testing_support::TempFolder folder;
    Bytes cutPng = SolidPng(8, 1, 2, 3);
    cutPng.resize(cutPng.size() / 2);
    const Bytes jpegStart = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0};
    struct Case {
        const char* label;
        std::string path;
        Result result;
        int error;
        codec::PictureFormat format;
        const char* message;  // after the quoted path
    };
    const std::vector<Case> cases = {
        {"missing file", folder / "nowhere.jpg", Result::CannotOpen, ENOENT, codec::PictureFormat::Unknown, ""},
        {"a folder", folder.path().string(), Result::CannotOpen, EISDIR, codec::PictureFormat::Unknown, ""},
        {"empty file", folder.Write("empty.png", Bytes{}), Result::NotAPicture, 0, codec::PictureFormat::Unknown,
         " is not a picture this program reads. It reads ICO, BMP, PNG and JPEG pictures."},
        {"TGA", folder.Write("clip.tga", Bytes{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0, 9, 9, 9}),
         Result::NotAPicture, 0, codec::PictureFormat::Unknown,
         " is not a picture this program reads. It reads ICO, BMP, PNG and JPEG pictures."},
        {"TIFF", folder.Write("clip.tif", Bytes{'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0}), Result::NotAPicture, 0,
         codec::PictureFormat::Unknown, " is not a picture this program reads. It reads ICO, BMP, PNG and JPEG pictures."},
        {"damaged PNG", folder.Write("cut.png", cutPng), Result::Damaged, 0, codec::PictureFormat::Png,
         " looks like a PNG picture but cannot be read: it is damaged, or too large."},
        {"damaged JPEG", folder.Write("cut.jpg", jpegStart), Result::Damaged, 0, codec::PictureFormat::Jpeg,
         " looks like a JPEG picture but cannot be read: it is damaged, or too large."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        core::BasePicture picture = LoadedPicture();
        ScriptedChooser chooser({c.path});
        const io::PictureLoad load = io::LoadBasePicture(picture, chooser);
        EXPECT_EQ(load.result, c.result);
        EXPECT_TRUE(load.failed());
        EXPECT_EQ(load.path, c.path);
        EXPECT_EQ(load.error, c.error);
        EXPECT_EQ(load.format, c.format);
        const std::string quoted = "\"" + c.path + "\"";
        EXPECT_EQ(io::PictureLoadFailureText(load),
                  c.result == Result::CannotOpen
                      ? "Cannot open " + quoted + ": " + std::generic_category().message(c.error) + "."
                      : quoted + c.message);
        // The picture in use stays, whole.
        EXPECT_EQ(picture.path, "/pictures/old.bmp");
        EXPECT_EQ(picture.image, gfx::Image(3, 2, 3));
        EXPECT_EQ(picture.identity, 5u);
    }
}

TEST(LoadBasePicture, SameSizedReloadShowsTheNewPictureUnderANewIdentity) {
    testing_support::TempFolder folder;
    const std::string red = folder.Write("red.png", SolidPng(4, 255, 0, 0));
    const std::string blue = folder.Write("blue.png", SolidPng(4, 0, 0, 255));
    core::BasePicture picture;
    ScriptedChooser chooser({red, blue, red});

    io::LoadBasePicture(picture, chooser);
    ASSERT_TRUE(picture.present());
    EXPECT_EQ(picture.identity, 1u);
    EXPECT_EQ(picture.image.pixel(3, 3)[0], 255);

    io::LoadBasePicture(picture, chooser);
    ASSERT_TRUE(picture.present());
    EXPECT_EQ(picture.identity, 2u);
    EXPECT_EQ(picture.image.pixel(3, 3)[2], 255);
    EXPECT_EQ(chooser.asked[1].preset, red);

    // Even the very same file again counts as a new picture.
    io::LoadBasePicture(picture, chooser);
    EXPECT_EQ(picture.identity, 3u);
    EXPECT_EQ(chooser.asked[0].preset, "");
}

}  // namespace
