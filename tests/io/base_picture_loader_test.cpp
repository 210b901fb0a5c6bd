/*
 * Tests LoadBasePicture and PictureLoadFailureText. LoadBasePicture asks a FileChooser for a file,
 * decodes it by its content and, on success, replaces the path, image and identity of a
 * core::BasePicture. PictureLoadFailureText words a failed PictureLoad for the user.
 * ScriptedChooser hands out prepared answers in order and records each request; an empty answer
 * counts as a cancel. Each failure case starts from LoadedPicture and checks that the picture
 * survives whole and that the result, error code, detected format and message are as expected.
 * Identities rise by one on every successful load, even of the same file.
 */
#include "io/base_picture_loader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cerrno>
#include <deque>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "codec/picture_builders.h"
#include "support/temp_folder.h"

namespace {

using test_pictures::Bytes;

// Answers open requests from a script and records what it was asked.
class ScriptedChooser : public io::FileChooser {
public:
    // Answers are consumed one per chooseOpenFile call. A test must supply at least as many
    // answers as the loads it makes, because front() on an empty deque is undefined.
    explicit ScriptedChooser(std::deque<std::string> answers) : answers_(std::move(answers)) {}

    std::string chooseOpenFile(const std::string& title, const std::string& preset, const std::string& filters) override {
        // Records the request before answering, so tests can check the title, the preset path and
        // the filter list.
        asked.push_back({title, preset, filters});
        std::string answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    std::string chooseFolder(const std::string&, const std::string&) override {
        // Failing the test here shows that loading only ever asks to open a file.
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
    // Requests in the order they were made.
    std::vector<Request> asked;

private:
    std::deque<std::string> answers_;
};

Bytes SolidPng(int size, std::uint16_t r, std::uint16_t g, std::uint16_t b) {
    std::vector<std::uint16_t> samples;
    // Three samples, red, green and blue, for each of the size × size pixels.
    for (int i = 0; i < size * size; ++i) samples.insert(samples.end(), {r, g, b});
    return test_pictures::EncodePng({size, size, 2, 8, false, samples, {}, {}});
}

// A picture already in use with recognisable values: its path, a 3 × 2 three-channel image and
// identity 5. The tests check that these survive cancels and failures.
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
    // The empty answer counts as a cancel.
    EXPECT_EQ(io::LoadBasePicture(picture, chooser).result, io::PictureLoad::Result::Cancelled);

    ASSERT_EQ(chooser.asked.size(), 1u);
    EXPECT_EQ(chooser.asked[0].title, "Stampello");
    // The current picture's path is offered as the preset.
    EXPECT_EQ(chooser.asked[0].preset, "/pictures/old.bmp");
    EXPECT_EQ(chooser.asked[0].filters, "Pics|*.jpg;*.jpeg;*.jpe;*.png;*.tga;*.tif;*.bmp;*.ico;*.tiff;*.webp;*.gif;*.avif|all|*.*");
    EXPECT_EQ(picture.path, "/pictures/old.bmp");
    EXPECT_EQ(picture.image, gfx::Image(3, 2, 3));
    EXPECT_EQ(picture.identity, 5u);
}

TEST(LoadBasePicture, ContentDecidesNotTheName) {
    testing_support::TempFolder folder;
    const Bytes jpeg = test_pictures::EncodeJpeg(10, 6, test_pictures::JpegColours::Rgb, Bytes(10 * 6 * 3, 128));
    // JPEG bytes saved under a .png name must still load as the 10 × 6 three-channel JPEG.
    const std::string path = folder.Write("thumbnail.png", jpeg);
    core::BasePicture picture = LoadedPicture();
    ScriptedChooser chooser({path});
    EXPECT_EQ(io::LoadBasePicture(picture, chooser).result, io::PictureLoad::Result::Loaded);

    ASSERT_TRUE(picture.present());
    EXPECT_EQ(picture.width(), 10);
    EXPECT_EQ(picture.height(), 6);
    EXPECT_EQ(picture.image.channels(), 3);
    EXPECT_EQ(picture.path, path);
    // The identity goes from 5 to 6.
    EXPECT_EQ(picture.identity, 6u);
}

// A PNG whose header claims width × height over the 1 × 1 pixel it holds, its checksum
// made right so that only the size is wrong.
Bytes PngClaimingSize(std::uint32_t width, std::uint32_t height) {
    Bytes png = SolidPng(1, 1, 2, 3);
    for (int i = 0; i < 4; ++i) {
        // Writes width and height big-endian over the IHDR fields at offsets 16 and 20, which
        // follow the 8-byte signature and the chunk's length and type.
        png[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
    }
    // The CRC covers the 4-byte chunk type at offset 12 and the 13 data bytes, 17 bytes in all,
    // and is stored right after them at offset 29.
    const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, png.data() + 12, 17));
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    return png;
}

// One refused file for each reason the user can be told, worded the same for the window
// and the command line.
TEST(LoadBasePicture, FailuresKeepThePictureAndTellWhy) {
    using Result = io::PictureLoad::Result;
    testing_support::TempFolder folder;
    Bytes cutPng = SolidPng(8, 1, 2, 3);
    // The first 33 bytes are the 8-byte signature plus the 25-byte IHDR chunk (length, type, 13
    // data bytes, CRC).
    cutPng.resize(33 + 12);  // signature and IHDR, then 12 bytes of the image data chunk
    const Bytes jpegStart = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0};
    const Bytes bmpPalette = test_pictures::EncodeBmp({40, 1, 1, 8, 0, 0, {}, {0, 0, 0, 0}, {}});
    const Bytes bmpJpeg = test_pictures::EncodeBmp({40, 1, 1, 0, 4, 0, {}, {}, {0xFF, 0xD8, 0xFF, 0xD9}});
    const Bytes icoRle = test_pictures::EncodeIco(
        {{4, 4, 8, test_pictures::EncodeDib({40, 4, 8, 8, 1, 2, {}, {0, 0, 0, 0, 255, 255, 255, 0}, {0, 1}})}});
    // The message shared by files whose format is not recognised.
    const std::string notAPicture = " is not a picture this program reads. It reads ICO, BMP, PNG, JPEG, WebP, GIF, TIFF, TGA and AVIF pictures.";
    struct Case {
        const char* label;
        std::string path;
        Result result;
        // 0 means no error code is expected; any other value is an errno value in the generic
        // category.
        int error;
        codec::PictureFormat format;
        std::string message;  // after the quoted path
    };
    // A cannot-open case takes its message from the error code, so its expected text is empty. For
    // the size limits, 20000 exceeds 16384 a side, and 16384 × 4097 = 67125248 exceeds 67108864,
    // which is 16384 × 4096.
    const std::vector<Case> cases = {
        {"missing file", folder / "nowhere.jpg", Result::CannotOpen, ENOENT, codec::PictureFormat::Unknown, ""},
        {"a folder", folder.path().string(), Result::CannotOpen, EISDIR, codec::PictureFormat::Unknown, ""},
        {"empty file", folder.Write("empty.png", Bytes{}), Result::Refused, 0, codec::PictureFormat::Unknown, notAPicture},
        {"text named as a TGA", folder.Write("clip.tga", std::string_view("TRUEVISION-XFILE.")), Result::Refused, 0,
         codec::PictureFormat::Unknown, notAPicture},
        {"TGA runs cut short",
         folder.Write("runs.tga", Bytes{0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 4, 0, 24, 0, 0x0F, 1, 2, 3, 4, 5, 6}),
         Result::Refused, 0, codec::PictureFormat::Tga,
         " looks like a TGA picture but cannot be read: it is damaged (TGA run-length pixel data, cut short)."},
        {"TIFF without a directory", folder.Write("clip.tif", Bytes{'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0}), Result::Refused,
         0, codec::PictureFormat::Tiff, " looks like a TIFF picture but cannot be read: it is damaged (TIFF directory)."},
        {"AVIF of a bare file-type box",
         folder.Write("clip.avif", Bytes{0, 0, 0, 16, 'f', 't', 'y', 'p', 'a', 'v', 'i', 'f', 0, 0, 0, 0}),
         Result::Refused, 0, codec::PictureFormat::Avif,
         " looks like an AVIF picture but cannot be read: it is damaged (AVIF container, cut short)."},
        {"PNG cut short", folder.Write("cut.png", cutPng), Result::Refused, 0, codec::PictureFormat::Png,
         " looks like a PNG picture but cannot be read: it is damaged (PNG chunk IDAT, cut short)."},
        {"JPEG cut short", folder.Write("cut.jpg", jpegStart), Result::Refused, 0, codec::PictureFormat::Jpeg,
         " looks like a JPEG picture but cannot be read: it is damaged (JPEG header)."},
        {"BMP without its palette", folder.Write("palette.bmp", bmpPalette), Result::Refused, 0,
         codec::PictureFormat::Bmp, " looks like a BMP picture but cannot be read: it is damaged (BMP palette)."},
        {"PNG too wide", folder.Write("wide.png", PngClaimingSize(20000, 100)), Result::Refused, 0,
         codec::PictureFormat::Png, " is too large: 20000 \u00d7 100 pixels; the limit is 16384 pixels a side."},
        {"PNG of too many pixels", folder.Write("many.png", PngClaimingSize(16384, 4097)), Result::Refused, 0,
         codec::PictureFormat::Png,
         " is too large: 16384 \u00d7 4097 pixels; the limit is 67108864 pixels in all."},
        {"BMP holding a JPEG", folder.Write("jpeg.bmp", bmpJpeg), Result::Refused, 0, codec::PictureFormat::Bmp,
         " looks like a BMP picture but cannot be read: this program does not read BMP compression JPEG."},
        {"icon of run-length pixels", folder.Write("runs.ico", icoRle), Result::Refused, 0, codec::PictureFormat::Ico,
         " looks like an ICO picture but cannot be read: this program does not read ICO compression RLE8."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        core::BasePicture picture = LoadedPicture();
        // A fresh picture and chooser for each case, so one case's load cannot affect the next.
        ScriptedChooser chooser({c.path});
        const io::PictureLoad load = io::LoadBasePicture(picture, chooser);
        EXPECT_EQ(load.result, c.result);
        EXPECT_TRUE(load.failed());
        EXPECT_EQ(load.path, c.path);
        EXPECT_EQ(load.error, c.error == 0 ? std::error_code() : std::error_code(c.error, std::generic_category()));
        EXPECT_EQ(load.format, c.format);
        const std::string quoted = "\"" + c.path + "\"";
        // A cannot-open failure reads "Cannot open", then the quoted path and the system's text
        // for the error. A refusal is the quoted path followed by the case's message.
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

// A name holding an escape sequence is shown with it escaped, never sent to a terminal raw.
TEST(LoadBasePicture, AFailureNamesThePictureWithControlCharactersEscaped) {
    io::PictureLoad load;
    load.result = io::PictureLoad::Result::CannotOpen;
    load.path = "/pictures/ep\x1b[2J.png";
    load.error = std::error_code(ENOENT, std::generic_category());
    // The escape byte 0x1B appears as the four characters \x1b, so the text cannot drive a
    // terminal.
    EXPECT_EQ(io::PictureLoadFailureText(load), "Cannot open \"/pictures/ep\\x1b[2J.png\": No such file or directory.");
}

TEST(LoadBasePicture, SameSizedReloadShowsTheNewPictureUnderANewIdentity) {
    testing_support::TempFolder folder;
    const std::string red = folder.Write("red.png", SolidPng(4, 255, 0, 0));
    const std::string blue = folder.Write("blue.png", SolidPng(4, 0, 0, 255));
    core::BasePicture picture;
    // Three answers for three loads: red, then blue of the same 4 × 4 size, then red again.
    ScriptedChooser chooser({red, blue, red});

    ASSERT_EQ(io::LoadBasePicture(picture, chooser).result, io::PictureLoad::Result::Loaded);
    ASSERT_TRUE(picture.present());
    // Starting from a default picture, the first load gives identity 1.
    EXPECT_EQ(picture.identity, 1u);
    EXPECT_EQ(picture.image.pixel(3, 3)[0], 255);

    ASSERT_EQ(io::LoadBasePicture(picture, chooser).result, io::PictureLoad::Result::Loaded);
    ASSERT_TRUE(picture.present());
    EXPECT_EQ(picture.identity, 2u);
    EXPECT_EQ(picture.image.pixel(3, 3)[2], 255);
    // The second request offers the first load's path as its preset.
    EXPECT_EQ(chooser.asked[1].preset, red);

    // Even the very same file again counts as a new picture.
    ASSERT_EQ(io::LoadBasePicture(picture, chooser).result, io::PictureLoad::Result::Loaded);
    EXPECT_EQ(picture.identity, 3u);
    // The first request had no picture to offer, so its preset was empty.
    EXPECT_EQ(chooser.asked[0].preset, "");
}

}  // namespace
