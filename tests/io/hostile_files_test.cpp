// Small versions of files made to cost the reader far more than their size (written by
// bench/hostile_input_bench --write-small-set). Each is answered as a file of its kind
// must be; that the large versions are answered in about the time of reading them is the
// benchmark's to show.

#include <gtest/gtest.h>

#include <string>

#include "core/look/settings.h"
#include "core/render/base_picture.h"
#include "io/base_picture_loader.h"
#include "io/settings_file.h"

namespace {

std::string Fixture(const std::string& name) { return std::string(STAMPELLO_FIXTURES) + "/hostile/" + name; }

TEST(HostileFiles, PicturesLoadOrAreRefusedWithTheirReason) {
    struct Case {
        const char* file;
        bool loads;
        const char* message;  // for a refused file, after its quoted path
    } const cases[] = {
        {"text_chunks.png", true, ""},    // compressed text never inflated
        {"png_then_junk.png", true, ""},  // nothing read after the last row
        {"runs_past_the_row.bmp", false,
         " looks like a BMP picture but cannot be read: it is damaged (BMP RLE pixel data)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        core::BasePicture picture;
        const io::PictureLoad load = io::LoadBasePictureFile(picture, Fixture(c.file));
        EXPECT_EQ(load.result == io::PictureLoad::Result::Loaded, c.loads);
        if (c.loads) {
            EXPECT_EQ(picture.width(), 64);
            EXPECT_EQ(picture.height(), 36);
            EXPECT_EQ(picture.image.pixel(63, 35)[0], static_cast<std::uint8_t>(63 * 4));
            EXPECT_EQ(picture.image.pixel(63, 35)[1], static_cast<std::uint8_t>(35 * 7));
        } else {
            std::string expected = "\"";  // joined step by step: GCC 12 at -O3 misreads the one-line join
            expected += Fixture(c.file);
            expected += "\"";
            expected += c.message;
            EXPECT_EQ(io::PictureLoadFailureText(load), expected);
            EXPECT_FALSE(picture.present());
        }
    }
}

TEST(HostileFiles, SettingsLinesWithoutEndReadAsTheyMean) {
    const core::Settings defaults;
    core::Settings endlessKey;
    ASSERT_TRUE(io::LoadSettings(Fixture("endless_key.ini"), endlessKey));
    EXPECT_EQ(endlessKey, defaults) << "a key that matches none changes nothing";

    core::Settings endlessNumber;
    ASSERT_TRUE(io::LoadSettings(Fixture("endless_number.ini"), endlessNumber));
    EXPECT_EQ(endlessNumber.RangeStart, 7);
}

}  // namespace
