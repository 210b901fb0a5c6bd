// The frame size in the settings file: two keys of our own after the 17, there only when
// the size is not the picture's own.

#include <gtest/gtest.h>

#include <string>

#include "core/series/output_size.h"
#include "io/settings_file.h"
#include "support/temp_folder.h"

namespace io {
namespace {

using testing_support::ReadText;
using testing_support::TempFolder;

// The exact text SaveSettings must write when no output size is set: the mark, an empty first
// line, then the 17 keys in this order, each ended by CR LF. xText and yText carry the 320 and 180
// set by At640x360, and the other keys hold the defaults of core::Settings.
const std::string kSeventeenKeys =
    "\xEF\xBB\xBF\r\nxText = 320\r\nyText = 180\r\ncText = 8355711\r\nbText = 268435455\r\nFontName = Arial\r\n"
    "FontSize = 80\r\nPreText = \r\nSufText = \r\nBorder = 2\r\nRangeStart = 1\r\nRangeStop = 50\r\nzero = 3\r\n"
    "Anchor = 4\r\nLastText = End\r\nFormat = 0\r\nHud = 0\r\nAlpha = 255\r\n";

// A record with its text position at 320, 180 and the requested output size set; nullopt means the
// picture's own size.
core::Settings At640x360(std::optional<core::PictureSize> size) {
    core::Settings settings;
    settings.xText = 320;
    settings.yText = 180;
    core::SetRequestedOutputSize(settings, size);
    return settings;
}

TEST(OutputSizeKey, IsWrittenAfterTheSeventeenOnlyForAnotherSize) {
    TempFolder folder;
    struct Case {
        const char* label;
        std::optional<core::PictureSize> size;
        std::string file;
    };
    const Case cases[] = {
        {"the picture's own", std::nullopt, kSeventeenKeys},
        {"1280 × 720", core::PictureSize{1280, 720}, kSeventeenKeys + "OutputWidth = 1280\r\nOutputHeight = 720\r\n"},
        {"typed", core::PictureSize{3, 2}, kSeventeenKeys + "OutputWidth = 3\r\nOutputHeight = 2\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const core::Settings saved = At640x360(c.size);
        // Saving must write exactly the expected text, with the two output keys present only when
        // a size is set.
        ASSERT_TRUE(SaveSettings(folder / "look.ini", saved));
        EXPECT_EQ(ReadText(folder / "look.ini"), c.file);
        // Loading starts from a record holding 1920 × 1080, so a size read back equal to the saved
        // one can only have come from the file.
        core::Settings loaded = At640x360(core::PictureSize{1920, 1080});  // replaced when the file has the key
        // A file without the two keys leaves the requested size as it was, as the "Alpha = 3" case
        // below shows, so for the picture's own size the record starts without one.
        if (!c.size) loaded = At640x360(std::nullopt);
        ASSERT_TRUE(LoadSettings(folder / "look.ini", loaded));
        EXPECT_EQ(loaded, saved);
    }
}

TEST(OutputSizeKey, HandEditedValues) {
    TempFolder folder;
    struct Case {
        const char* line;
        std::optional<core::PictureSize> read;  // from a record holding 1920 × 1080
    };
    // Key case and blanks are ignored, and a missing key keeps that half of the old size. A width
    // or height of 0, a negative number, text read as 0 or a value too large each give nullopt.
    const Case cases[] = {
        {"OutputWidth = 1280\r\nOutputHeight = 720", core::PictureSize{1280, 720}},
        {"outputwidth=640\r\n  OUTPUTHEIGHT = 360  ", core::PictureSize{640, 360}},
        {"OutputWidth = 0\r\nOutputHeight = 0", std::nullopt},
        {"OutputWidth = 1280", core::PictureSize{1280, 1080}},  // the height kept
        {"OutputWidth = big", std::nullopt},  // read as 0, as every number key reads it: the picture's own
        {"OutputWidth = -5\r\nOutputHeight = 7", std::nullopt},
        {"OutputWidth = 9223372036854775807\r\nOutputHeight = 720", std::nullopt},
        {"Alpha = 3", core::PictureSize{1920, 1080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        core::Settings settings = At640x360(core::PictureSize{1920, 1080});
        // Write returns the path of the new file, and CR LF is added after the last line.
        ASSERT_TRUE(LoadSettings(folder.Write("edited.ini", std::string(c.line) + "\r\n"), settings));
        EXPECT_EQ(core::RequestedOutputSize(settings), c.read);
    }
}

}  // namespace
}  // namespace io
