/*
 * SaveSettings writes a UTF-8 byte order mark, an empty line and seventeen "key = value" lines
 * ended by CR LF, plus two design-size lines when that size is usable, and leaves no temporary
 * file behind. LoadSettings matches keys in any case and keeps the first line of each key. It
 * reads numbers up to their first non-digit, holds overflow at the int64 bounds, stops at a group
 * line and cuts texts to 32767 characters. Values outside the window's ranges stay in the record;
 * only drawing and series writing limit them. Failures come back as error codes, which
 * SettingsLoadFailureText and SettingsSaveFailureText turn into sentences.
 */
#include "io/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/look/look_design.h"
#include "core/render/base_picture.h"
#include "core/render/frame_renderer.h"
#include "core/series/batch_writer.h"
#include "core/series/output_names.h"
#include "gfx/font.h"
#include "support/temp_folder.h"

namespace io {
namespace {

namespace fs = std::filesystem;

using testing_support::ReadText;

// gtest builds a fresh fixture for each test, so each test gets its own TempFolder and names such
// as saved.ini can repeat across tests.
class SettingsFileTest : public testing::Test {
protected:
    testing_support::TempFolder folder_;
};

// A renderer over its own record and a black 160 × 90 picture, the label at the centre.
struct DrawingStage {
    // Three channels at 160 by 90, with the label placed at the centre, 80 and 45, at size 40, so
    // border, alpha and font size all show in the pixels.
    DrawingStage() {
        picture.image = gfx::Image(160, 90, 3);
        picture.identity = 1;
        settings.xText = 80;
        settings.yText = 45;
        settings.FontSize = 40;
    }
    gfx::Image Draw() {
        renderer.RenderFrame(std::nullopt, false, false);
        return renderer.mainCanvas();
    }
    core::Settings settings;
    core::BasePicture picture;
    // Declared after settings and picture, so both exist before the renderer is built from them.
    core::FrameRenderer renderer{settings, picture};
};

// The label sits at the middle of a 640 by 360 picture, 320 and 180, as the byte-for-byte file
// expects.
core::Settings DefaultsFor640x360() {
    core::Settings s;
    s.xText = 320;
    s.yText = 180;
    return s;
}

TEST_F(SettingsFileTest, SavesTheDefaultsByteForByte) {
    const std::string path = folder_ / "Stampello.ini";
    ASSERT_TRUE(SaveSettings(path, DefaultsFor640x360()));
    // A UTF-8 byte order mark, one empty line, then the seventeen keys in this fixed order, each
    // as "key = value" ended by CR LF.
    EXPECT_EQ(ReadText(path),
              "\xEF\xBB\xBF\r\n"
              "xText = 320\r\n"
              "yText = 180\r\n"
              "cText = 8355711\r\n"
              "bText = 268435455\r\n"
              "FontName = Arial\r\n"
              "FontSize = 80\r\n"
              "PreText = \r\n"
              "SufText = \r\n"
              "Border = 2\r\n"
              "RangeStart = 1\r\n"
              "RangeStop = 50\r\n"
              "zero = 3\r\n"
              "Anchor = 4\r\n"
              "LastText = End\r\n"
              "Format = 0\r\n"
              "Hud = 0\r\n"
              "Alpha = 255\r\n");
    // The folder holds only the saved file, so any temporary file the save used is gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_.path()), fs::directory_iterator()), 1)
        << "no temporary file may remain";
}

TEST_F(SettingsFileTest, RoundTripKeepsEveryFieldButLeadingBlanksOfTexts) {
    core::Settings saved;
    saved.xText = -5;
    saved.yText = std::numeric_limits<std::int64_t>::max();
    saved.cText = 16777215;
    saved.bText = -16777216;
    saved.FontName = "\tDejaVu Sans ";
    saved.FontSize = -3;
    saved.PreText = "Ep ";
    saved.SufText = " sec";
    saved.Border = 10;
    saved.RangeStart = 0;
    saved.RangeStop = 99999;
    saved.zero = -1;
    saved.Anchor = 42;
    saved.LastText = "Ende \xC3\xA9 = fin";
    saved.Format = 7;
    saved.Hud = 1;
    saved.Alpha = 0;
    const std::string path = folder_ / "round.ini";
    ASSERT_TRUE(SaveSettings(path, saved));

    core::Settings loaded;
    ASSERT_TRUE(LoadSettings(path, loaded));
    core::Settings expected = saved;
    // Leading blanks and tabs of a text are dropped on reading and trailing ones are kept:
    // "\tDejaVu Sans " comes back as "DejaVu Sans ", and " sec" as "sec".
    expected.FontName = "DejaVu Sans ";
    expected.SufText = "sec";
    EXPECT_EQ(loaded, expected);
}

// The size a look was made on follows the 17 lines, only when the look knows it; a file
// without it reads as before, and any value read is kept as read.
TEST_F(SettingsFileTest, TheDesignSizeFollowsTheSeventeenLinesOnlyWhenKnown) {
    const std::string path = folder_ / "look.ini";
    core::Settings look = DefaultsFor640x360();
    ASSERT_TRUE(SaveSettings(path, look));
    const std::string seventeen = ReadText(path);
    EXPECT_TRUE(seventeen.ends_with("Alpha = 255\r\n"));

    // A zero width, a negative width and a side above MaxDesignSide are unusable, so the file
    // stays the seventeen lines.
    for (const core::PictureSize unusable : {core::PictureSize{0, 360}, core::PictureSize{-640, 360},
                                             core::PictureSize{640, core::MaxDesignSide + 1}}) {
        core::SetDesignSize(look, unusable);
        ASSERT_TRUE(SaveSettings(path, look));
        EXPECT_EQ(ReadText(path), seventeen) << unusable.width << " × " << unusable.height;
    }

    core::SetDesignSize(look, {1920, 1080});
    ASSERT_TRUE(SaveSettings(path, look));
    EXPECT_EQ(ReadText(path), seventeen + "DesignWidth = 1920\r\nDesignHeight = 1080\r\n");
    core::Settings loaded;
    ASSERT_TRUE(LoadSettings(path, loaded));
    EXPECT_EQ(loaded, look);

    // Absent: the record keeps what it held. Hand-written: read as any key is.
    core::Settings kept;
    core::SetDesignSize(kept, {7, 5});
    std::ofstream(folder_ / "old.ini", std::ios::binary) << seventeen;
    // A file without the design lines leaves the record's design size at 7 by 5.
    ASSERT_TRUE(LoadSettings(folder_ / "old.ini", kept));
    EXPECT_EQ(core::DesignSizeOf(kept), (core::PictureSize{7, 5}));
    // Keys match in any case and a number is read up to its first non-digit, so "-720 px" gives
    // -720. DesignSizeOf still refuses that negative height.
    std::ofstream(folder_ / "hand.ini", std::ios::binary) << "designwidth=1280\nDESIGNHEIGHT = -720 px\n";
    ASSERT_TRUE(LoadSettings(folder_ / "hand.ini", kept));
    EXPECT_EQ(kept.DesignWidth, 1280);
    EXPECT_EQ(kept.DesignHeight, -720);
    EXPECT_FALSE(core::DesignSizeOf(kept).has_value());
}

TEST_F(SettingsFileTest, LineBreaksInTextsAreSavedAsBlanks) {
    core::Settings s;
    s.PreText = "a\r\nb";
    s.LastText = "\nEnd\r";
    s.SufText = "Alpha = 1";  // must stay a value, not become a key line
    const std::string path = folder_ / "breaks.ini";
    ASSERT_TRUE(SaveSettings(path, s));
    const std::string text = ReadText(path);
    // Each CR and each LF becomes one blank, so "a\r\nb" turns into "a  b" with two blanks.
    EXPECT_NE(text.find("PreText = a  b\r\n"), std::string::npos);
    EXPECT_NE(text.find("LastText =  End \r\n"), std::string::npos);
    // Eighteen line ends: one after the mark and one for each of the seventeen keys, so no text
    // broke a line.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 18);

    core::Settings loaded;
    ASSERT_TRUE(LoadSettings(path, loaded));
    EXPECT_EQ(loaded.PreText, "a  b");
    // The leading blank of the saved " End " is dropped on reading, leaving "End ".
    EXPECT_EQ(loaded.LastText, "End ");
    EXPECT_EQ(loaded.Alpha, 255);
}

TEST_F(SettingsFileTest, OneKeyFileChangesOnlyThatField) {
    core::Settings s = DefaultsFor640x360();
    // A file with a single key leaves every other field of the record as it was.
    ASSERT_TRUE(LoadSettings(folder_.Write("one.ini", "alpha=100"), s));
    core::Settings expected = DefaultsFor640x360();
    expected.Alpha = 100;
    EXPECT_EQ(s, expected);
}

TEST_F(SettingsFileTest, FilesThatLoadNothing) {
    const struct {
        const char* label;
        std::string bytes;
    } cases[] = {
        {"group line first", "[Main]\r\nAlpha = 1\r\nxText = 3\r\n"},
        {"comments only", "; Alpha = 1\r\n;xText=3"},
        {"empty", ""},
    };
    // A group line ends reading, so a file that starts with one loads nothing. Comment lines and
    // an empty file also succeed without changing the record.
    for (const auto& c : cases) {
        core::Settings s = DefaultsFor640x360();
        EXPECT_TRUE(LoadSettings(folder_.Write("nothing.ini", c.bytes), s)) << c.label;
        EXPECT_EQ(s, DefaultsFor640x360()) << c.label;
    }
    core::Settings s = DefaultsFor640x360();
    // A missing file, a folder and a device each fail with their own error code, and none of them
    // touches the record.
    EXPECT_EQ(base::ErrorOf(LoadSettings(folder_ / "missing.ini", s)), std::errc::no_such_file_or_directory);
    EXPECT_EQ(base::ErrorOf(LoadSettings(folder_.path().string(), s)), std::errc::is_a_directory);
    EXPECT_EQ(base::ErrorOf(LoadSettings("/dev/null", s)), std::errc::no_such_device);
    EXPECT_EQ(s, DefaultsFor640x360());
    // The control byte in the name is written as an escape in the message, so it cannot act on a
    // terminal that shows the message.
    EXPECT_EQ(SettingsLoadFailureText("night\x1b[2J.ini", std::make_error_code(std::errc::permission_denied)),
              "The settings could not be read from \"night\\x1b[2J.ini\": Permission denied.");
}

TEST_F(SettingsFileTest, HandEditedFileIsReadFieldByField) {
    core::Settings s;
    ASSERT_TRUE(LoadSettings(folder_.Write("edited.ini",
                                           "  ; my settings\n"
                                           "FONTNAME=Caf\xE9 Sans\n"
                                           "Alpha = 12abc\n"
                                           "Alpha = 99\n"
                                           "zero = abc\n"
                                           "Anchor =\n"
                                           "Format = -7\n"
                                           "PreText\n"
                                           "cText = 99999999999999999999\n"
                                           "bText = -99999999999999999999\n"
                                           "[More]\n"
                                           "Hud = 1\n"),
                             s));
    // A byte that is not valid UTF-8 makes the whole file read as ISO 8859-1, so E9 becomes the
    // two bytes C3 A9.
    EXPECT_EQ(s.FontName, "Caf\xC3\xA9 Sans");
    // Of two lines with the same key the first wins, and "12abc" reads its leading digits, 12.
    EXPECT_EQ(s.Alpha, 12);
    // A value with no digits, "abc", and an empty value both read as 0, not as the default.
    EXPECT_EQ(s.zero, 0);
    EXPECT_EQ(s.Anchor, 0);
    EXPECT_EQ(s.Format, -7);
    EXPECT_EQ(s.PreText, "");
    // Numbers too large for 64 bits are held at the int64 bounds instead of wrapping.
    EXPECT_EQ(s.cText, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(s.bText, std::numeric_limits<std::int64_t>::min());
    // Hud = 1 comes after the group line [More] and is never read.
    EXPECT_EQ(s.Hud, 0);
}

// A file an editor saved as UTF-8 without a mark reads as UTF-8, and saving writes it
// back once encoded, with the mark; one whose bytes are no UTF-8 is ISO 8859-1.
TEST_F(SettingsFileTest, Utf8WithoutAMarkReadsAndSavesBackAsItWas) {
    struct Case {
        const char* label;
        std::string file;
        std::string preText;  // as read, in UTF-8
    };
    for (const Case& c : {Case{"UTF-8 with a mark", "\xEF\xBB\xBF\r\nPreText = \xC3\x89pisode \xE4\xB8\xAD\r\n", "\xC3\x89pisode \xE4\xB8\xAD"},
                          Case{"UTF-8 without a mark", "PreText = \xC3\x89pisode \xE4\xB8\xAD\n", "\xC3\x89pisode \xE4\xB8\xAD"},
                          Case{"ISO 8859-1", "PreText = \xC9pisode\n", "\xC3\x89pisode"},
                          Case{"ASCII", "PreText = Episode\n", "Episode"}}) {
        SCOPED_TRACE(c.label);
        core::Settings s;
        const std::string path = folder_.Write("look.ini", c.file);
        ASSERT_TRUE(LoadSettings(path, s));
        EXPECT_EQ(s.PreText, c.preText);
        ASSERT_TRUE(SaveSettings(path, s));
        // Whatever the file's encoding, the saved line holds the UTF-8 text exactly once. Latin-1
        // input is converted, and UTF-8 input is not encoded a second time.
        EXPECT_NE(ReadText(path).find("\r\nPreText = " + c.preText + "\r\n"), std::string::npos);
        core::Settings again;
        ASSERT_TRUE(LoadSettings(path, again));
        EXPECT_EQ(again.PreText, c.preText);
    }
}

// The record holds what the file says; only drawing and the series keep to the window's
// ranges. Each value must come back unchanged from saving and reading again.
TEST_F(SettingsFileTest, ValuesOutsideTheWindowRangesAreKeptAndSavedBack) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    const struct {
        const char* key;
        const char* value;
        // A pointer to the member, so one loop can check whichever field each key names.
        std::int64_t core::Settings::*field;
        std::int64_t expected;
    } cases[] = {
        {"Alpha", "-7", &core::Settings::Alpha, -7},
        {"Alpha", "300", &core::Settings::Alpha, 300},
        {"Alpha", "-9223372036854775808", &core::Settings::Alpha, kMin},
        {"Border", "-3", &core::Settings::Border, -3},
        {"Border", "60", &core::Settings::Border, 60},
        {"RangeStart", "-5", &core::Settings::RangeStart, -5},
        {"RangeStart", "100000", &core::Settings::RangeStart, 100000},
        {"RangeStop", "-1", &core::Settings::RangeStop, -1},
        {"RangeStop", "99999999999999999999999", &core::Settings::RangeStop, kMax},
        {"FontSize", "5000", &core::Settings::FontSize, 5000},
        {"FontSize", "-50", &core::Settings::FontSize, -50},
        {"zero", "-3", &core::Settings::zero, -3},
        {"Anchor", "-9223372036854775808", &core::Settings::Anchor, kMin},
        {"Format", "9", &core::Settings::Format, 9},
        {"bText", "20000000", &core::Settings::bText, 20000000},
        {"xText", "-99999999999", &core::Settings::xText, -99999999999},
    };
    for (const auto& c : cases) {
        core::Settings loaded;
        ASSERT_TRUE(LoadSettings(folder_.Write("edited.ini", std::string(c.key) + " = " + c.value), loaded));
        // The record keeps the value as read, even outside the window's range; only overlong
        // digits are held at the int64 bounds.
        EXPECT_EQ(loaded.*c.field, c.expected) << c.key << " = " << c.value;

        const std::string saved = folder_ / "saved.ini";
        ASSERT_TRUE(SaveSettings(saved, loaded));
        // The saved line is std::to_string of the value, so -7 and kMin are written as those
        // numbers and not clamped.
        EXPECT_NE(ReadText(saved).find("\r\n" + std::string(c.key) + " = " + std::to_string(c.expected) + "\r\n"),
                  std::string::npos)
            << c.key << " = " << c.value;
        core::Settings reloaded;
        ASSERT_TRUE(LoadSettings(saved, reloaded));
        EXPECT_EQ(reloaded, loaded) << c.key << " = " << c.value;
    }
}

// A frame drawn from out-of-range values equals the frame of the nearest values the
// window allows: Border 0 … 10, Alpha 0 … 255, FontSize up to the font's largest.
TEST_F(SettingsFileTest, OutOfRangeValuesReadDrawLikeTheNearestInRange) {
    const struct {
        const char* label;
        const char* file;
        std::int64_t border, alpha, fontSize;
    } cases[] = {
        {"above", "Border = 60\nAlpha = 300\nFontSize = 5000\n", 10, 255, gfx::MaxFontPoints},
        {"below", "Border = -3\nAlpha = -7\nFontSize = 40\n", 0, 0, 40},
    };
    for (const auto& c : cases) {
        // Two backdrop values, one positive and one negative, so the comparison holds over both
        // signs of that field.
        for (const std::int64_t backdrop : {std::int64_t{0x00FF00}, ~std::int64_t{0x0000FF}}) {
            DrawingStage read, nearest;
            read.settings.bText = nearest.settings.bText = backdrop;
            ASSERT_TRUE(LoadSettings(folder_.Write("drawn.ini", c.file), read.settings));
            nearest.settings.Border = c.border;
            nearest.settings.Alpha = c.alpha;
            nearest.settings.FontSize = c.fontSize;
            // Drawing limits values as it goes: Border 60 draws as 10, Alpha 300 as 255 and
            // FontSize 5000 as MaxFontPoints, while Border -3 and Alpha -7 draw as 0.
            EXPECT_EQ(read.Draw(), nearest.Draw()) << c.label << ", backdrop " << backdrop;
        }
    }
}

// Numbers outside 0 … 99999 name no file of the series; the final frame still has one.
TEST_F(SettingsFileTest, NegativeRangeReadWritesOnlyTheLastFile) {
    core::Settings s;
    ASSERT_TRUE(LoadSettings(folder_.Write("range.ini", "RangeStart = -5\r\nRangeStop = -1\r\n"), s));
    EXPECT_EQ(s.RangeStart, -5);
    EXPECT_EQ(s.RangeStop, -1);
    const gfx::Image frame(8, 6, 3);
    std::vector<std::string> drawn;
    // Records the text each frame is drawn for, "?" when it has none, and returns the same 8 by 6
    // image every time.
    const core::RenderForOutput render = [&](const std::optional<std::string>& text, bool) -> const gfx::Image& {
        drawn.push_back(text.value_or("?"));
        return frame;
    };
    const core::SeriesReport report = core::WriteSeries(s, core::OutputBase(folder_ / "ep.png"), render, {}, 0);
    // With RangeStart -5 and RangeStop -1 no numbered frame is written. Only the final one is,
    // drawn with the default LastText "End" and named ep.End.png.
    EXPECT_EQ(report.written, 1);
    EXPECT_EQ(drawn, std::vector<std::string>{"End"});
    EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"ep.End.png", "range.ini"}));
}

// An ISO 8859-1 file near the size limit grows when saved as UTF-8; cutting its texts on
// reading keeps the saved file readable, so no setting is lost at the next start.
TEST_F(SettingsFileTest, LongTextsAreCutSoThatTheSavedFileReadsAgain) {
    // Each of the 250000 Latin-1 E9 bytes becomes two UTF-8 bytes. Reading keeps 32767 characters,
    // 65534 bytes, in each text, FontName included.
    const std::string latin1Text(250000, '\xE9');
    std::string file = "Alpha = 7\r\n";
    for (const char* key : {"PreText", "SufText", "LastText", "FontName"}) file += key + (" = " + latin1Text + "\r\n");
    core::Settings loaded;
    ASSERT_TRUE(LoadSettings(folder_.Write("long.ini", file), loaded));
    const std::string e9 = "\xC3\xA9";
    std::string expected;
    for (int i = 0; i < 32767; ++i) expected += e9;
    EXPECT_EQ(loaded.PreText, expected);
    EXPECT_EQ(loaded.FontName, expected);

    // In the saved file Alpha is the last line, after the long texts, so finding 7 again shows the
    // whole file was read.
    ASSERT_TRUE(SaveSettings(folder_ / "saved.ini", loaded));
    core::Settings reloaded;
    ASSERT_TRUE(LoadSettings(folder_ / "saved.ini", reloaded));
    EXPECT_EQ(reloaded, loaded);
    EXPECT_EQ(reloaded.Alpha, 7);

    core::Settings multibyte;
    std::string euroText;
    for (int i = 0; i < 40000; ++i) euroText += "\xE2\x82\xAC";
    ASSERT_TRUE(LoadSettings(folder_.Write("utf8.ini", "\xEF\xBB\xBFSufText = " + euroText + "\r\n"), multibyte));
    // The 40000 three-byte characters are cut to 32767 characters, 98301 bytes, never inside a
    // character.
    EXPECT_EQ(multibyte.SufText, euroText.substr(0, 3 * 32767)) << "cut between characters";

    core::Settings stray;
    ASSERT_TRUE(
        LoadSettings(folder_.Write("stray.ini", "\xEF\xBB\xBFLastText = " + std::string(200000, '\x80')), stray));
    // Stray continuation bytes are cut by their count too, and the kept text is 131068 bytes long.
    EXPECT_EQ(stray.LastText.size(), 4u * 32767) << "continuation bytes alone are cut by their count";
}

TEST_F(SettingsFileTest, FailedSaveKeepsTheOldFileAndSaysWhy) {
    const std::string old = "\xEF\xBB\xBF\r\nAlpha = 1\r\n";
    const std::string path = folder_.Write("keep.ini", old);

    const std::string folderInTheWay = folder_ / "folder.ini";
    fs::create_directory(folderInTheWay);
    // A folder under the file's name gives is_a_directory and is left in place.
    EXPECT_EQ(base::ErrorOf(SaveSettings(folderInTheWay, core::Settings{})), std::errc::is_a_directory);
    EXPECT_TRUE(fs::is_directory(folderInTheWay));

    const std::string inMissingFolder = folder_ / "no/such/folder.ini";
    const std::error_code missingFolder = base::ErrorOf(SaveSettings(inMissingFolder, core::Settings{}));
    EXPECT_EQ(missingFolder, std::errc::no_such_file_or_directory);
    EXPECT_EQ(SettingsSaveFailureText(inMissingFolder, missingFolder),
              "The settings could not be saved to \"" + inMissingFolder + "\": No such file or directory.");
    // The path is quoted as given, with control bytes escaped.
    EXPECT_EQ(SettingsSaveFailureText("night\x1b[2J.ini", missingFolder),
              "The settings could not be saved to \"night\\x1b[2J.ini\": No such file or directory.");
    EXPECT_FALSE(SaveSettings("", core::Settings{}));
    EXPECT_FALSE(SaveSettings("/dev/null", core::Settings{})) << "a device is never written";

    // None of the failed saves touched the existing file.
    EXPECT_EQ(ReadText(path), old);
    // No temporary file from the failed attempts remains in the folder.
    EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"folder.ini", "keep.ini"})) << "no temporary file may remain";
}

// A link named as the settings file stays a link and the file it leads to is written; a
// link that leads to no file is refused and said, and no file is made where it points.
// A pipe or a device under the name is not written, and said to be no regular file;
// saving does not wait for a reader of the pipe.
TEST_F(SettingsFileTest, SavingOverWhatIsNoRegularFileSaysSo) {
    const std::string pipe = folder_ / "Stampello.ini";
    // Under POSIX, opening a FIFO for writing blocks until a reader opens it, so the test would
    // hang if SaveSettings opened the pipe that way.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& path : {pipe, std::string("/dev/null")}) {
        SCOPED_TRACE(path);
        const std::error_code reason = base::ErrorOf(SaveSettings(path, core::Settings()));
        EXPECT_EQ(SettingsSaveFailureText(path, reason),
                  "The settings could not be saved to \"" + path + "\": Is not a regular file.");
    }
    // The pipe is still a pipe and was not replaced by a regular file.
    EXPECT_TRUE(fs::is_fifo(pipe));
}

TEST_F(SettingsFileTest, SaveWritesTheFileALinkLeadsTo) {
    const std::string target = folder_.Write("target.ini", "old");
    fs::create_directory(folder_.path() / "sub");
    const struct {
        const char* label;
        std::string link;
        std::string leadsTo;  // as stored in the link
        std::string written;
    } cases[] = {
        {"absolute", folder_ / "absolute.ini", target, target},
        {"relative from its own folder", folder_ / "sub/relative.ini", "../target.ini", target},
        {"through another link", folder_ / "chained.ini", "absolute.ini", target},
    };
    for (const auto& c : cases) {
        // The relative link resolves from its own folder, sub, and the chained one resolves
        // through absolute.ini, so all three reach target.ini.
        fs::create_symlink(c.leadsTo, c.link);
        // The target is reset before each case, so the mark found afterwards shows that this save
        // wrote it.
        folder_.Write("target.ini", "old");
        ASSERT_TRUE(SaveSettings(c.link, core::Settings{})) << c.label;
        EXPECT_TRUE(fs::is_symlink(c.link)) << c.label;
        EXPECT_EQ(ReadText(c.written).substr(0, 5), "\xEF\xBB\xBF\r\n") << c.label;
    }

    fs::create_symlink("loop-b.ini", folder_ / "loop-a.ini");
    fs::create_symlink("loop-a.ini", folder_ / "loop-b.ini");
    // Two links that lead to each other give too_many_symbolic_link_levels instead of looping.
    EXPECT_EQ(base::ErrorOf(SaveSettings(folder_ / "loop-a.ini", core::Settings{})), std::errc::too_many_symbolic_link_levels);

    const std::string dangling = folder_ / "dangling.ini";
    fs::create_symlink("sub/made.ini", dangling);
    const std::error_code refused = base::ErrorOf(SaveSettings(dangling, core::Settings{}));
    EXPECT_EQ(SettingsSaveFailureText(dangling, refused),
              "The settings could not be saved to \"" + dangling + "\": Symbolic link to a file that does not exist.");
    // The dangling link's target, sub/made.ini, is not created, and the link itself is kept.
    EXPECT_FALSE(fs::exists(folder_ / "sub/made.ini"));
    EXPECT_TRUE(fs::is_symlink(dangling));
}

// A file far over a megabyte, with the keys behind a huge comment, a huge line of an
// unknown key and a huge text, is read in blocks and gives every key.
TEST_F(SettingsFileTest, LargeFileIsReadWhole) {
    const std::string huge(3 * 1024 * 1024, 'x');
    // The keys come after a 3 MiB comment, a 3 MiB unknown key and a 3 MiB PreText. Border has two
    // million blanks before its "=", and FontSize has two million leading zeros before 33.
    const std::string file = "; " + huge + "\r\n" + "Unknown = " + huge + "\r\n" + "PreText = " + huge +
                             "\r\n" + "Alpha = 42\r\n" + "Border" + std::string(2'000'000, ' ') +
                             "= 7\r\n" + "FontSize = " + std::string(2'000'000, '0') + "33\r\n" +
                             "Alpha = 1\r\n" + "LastText = Fin\r\n";
    core::Settings s;
    ASSERT_TRUE(LoadSettings(folder_.Write("large.ini", file), s));
    // The first Alpha line, 42, wins over the later Alpha = 1.
    EXPECT_EQ(s.Alpha, 42);
    EXPECT_EQ(s.Border, 7);
    EXPECT_EQ(s.FontSize, 33);
    EXPECT_EQ(s.LastText, "Fin");
    EXPECT_EQ(s.PreText, std::string(32767, 'x')) << "cut as the window's text fields are";
}

TEST(SettingsFileNameForSave, AppendsIniOnlyWithoutExtension) {
    const struct {
        const char* chosen;
        const char* expected;
    } cases[] = {
        {"night", "night.ini"},
        {"night.cfg", "night.cfg"},
        {"night.", "night..ini"},
        {"my.old settings", "my.old settings.ini"},
        {"/home/u/.config", "/home/u/.config.ini"},
        {"/home/u.d/night", "/home/u.d/night.ini"},
        {"/home/u/night.INI", "/home/u/night.INI"},
    };
    // .ini is added only when the last name has no extension. A bare trailing dot, a leading dot
    // as in .config, a dot in a folder name and a dot followed by a blank do not count as one, and
    // an existing extension is kept in any case.
    for (const auto& c : cases) EXPECT_EQ(SettingsFileNameForSave(c.chosen), c.expected) << c.chosen;
}

}  // namespace
}  // namespace io
