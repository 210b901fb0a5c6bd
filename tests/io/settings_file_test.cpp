#include "io/settings_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <limits>
#include <string>

#include "support/temp_folder.h"

namespace io {
namespace {

namespace fs = std::filesystem;

using testing_support::ReadText;

class SettingsFileTest : public testing::Test {
protected:
    testing_support::TempFolder folder_;
};

core::Settings DefaultsFor640x360() {
    core::Settings s;
    s.xText = 320;
    s.yText = 180;
    return s;
}

TEST_F(SettingsFileTest, SavesTheDefaultsByteForByte) {
    const std::string path = folder_ / "Stampello.ini";
    ASSERT_TRUE(SaveSettings(path, DefaultsFor640x360()));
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
    expected.FontName = "DejaVu Sans ";
    expected.SufText = "sec";
    EXPECT_EQ(loaded, expected);
}

TEST_F(SettingsFileTest, LineBreaksInTextsAreSavedAsBlanks) {
    core::Settings s;
    s.PreText = "a\r\nb";
    s.LastText = "\nEnd\r";
    s.SufText = "Alpha = 1";  // must stay a value, not become a key line
    const std::string path = folder_ / "breaks.ini";
    ASSERT_TRUE(SaveSettings(path, s));
    const std::string text = ReadText(path);
    EXPECT_NE(text.find("PreText = a  b\r\n"), std::string::npos);
    EXPECT_NE(text.find("LastText =  End \r\n"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 18);

    core::Settings loaded;
    ASSERT_TRUE(LoadSettings(path, loaded));
    EXPECT_EQ(loaded.PreText, "a  b");
    EXPECT_EQ(loaded.LastText, "End ");
    EXPECT_EQ(loaded.Alpha, 255);
}

TEST_F(SettingsFileTest, OneKeyFileChangesOnlyThatField) {
    core::Settings s = DefaultsFor640x360();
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
    for (const auto& c : cases) {
        core::Settings s = DefaultsFor640x360();
        EXPECT_TRUE(LoadSettings(folder_.Write("nothing.ini", c.bytes), s)) << c.label;
        EXPECT_EQ(s, DefaultsFor640x360()) << c.label;
    }
    core::Settings s = DefaultsFor640x360();
    EXPECT_FALSE(LoadSettings(folder_ / "missing.ini", s));
    EXPECT_FALSE(LoadSettings(folder_.path().string(), s));
    EXPECT_EQ(s, DefaultsFor640x360());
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
    EXPECT_EQ(s.FontName, "Caf\xC3\xA9 Sans");
    EXPECT_EQ(s.Alpha, 12);
    EXPECT_EQ(s.zero, 0);
    EXPECT_EQ(s.Anchor, 0);
    EXPECT_EQ(s.Format, -7);
    EXPECT_EQ(s.PreText, "");
    EXPECT_EQ(s.cText, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(s.bText, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(s.Hud, 0);
}

TEST_F(SettingsFileTest, ClampsOnlyValuesThatWouldBreakDrawing) {
    const struct {
        const char* key;
        const char* value;
        std::int64_t core::Settings::*field;
        std::int64_t expected;
    } cases[] = {
        {"Border", "11", &core::Settings::Border, 10},
        {"Border", "-1", &core::Settings::Border, 0},
        {"Border", "10", &core::Settings::Border, 10},
        {"Alpha", "256", &core::Settings::Alpha, 255},
        {"Alpha", "-9223372036854775808", &core::Settings::Alpha, 0},
        {"RangeStart", "100000", &core::Settings::RangeStart, 99999},
        {"RangeStart", "-1", &core::Settings::RangeStart, 0},
        {"RangeStop", "99999999999999999999999", &core::Settings::RangeStop, 99999},
        {"RangeStop", "-5", &core::Settings::RangeStop, 0},
        {"FontSize", "1001", &core::Settings::FontSize, 1000},
        {"FontSize", "1000", &core::Settings::FontSize, 1000},
        {"FontSize", "0", &core::Settings::FontSize, 0},
        {"FontSize", "-50", &core::Settings::FontSize, -50},
        {"zero", "-3", &core::Settings::zero, -3},
        {"Anchor", "-9223372036854775808", &core::Settings::Anchor, std::numeric_limits<std::int64_t>::min()},
        {"Format", "9", &core::Settings::Format, 9},
        {"xText", "-99999999999", &core::Settings::xText, -99999999999},
    };
    for (const auto& c : cases) {
        core::Settings s;
        ASSERT_TRUE(LoadSettings(folder_.Write("clamp.ini", std::string(c.key) + " = " + c.value), s));
        EXPECT_EQ(s.*c.field, c.expected) << c.key << " = " << c.value;
    }
}

// An ISO 8859-1 file near the size limit grows when saved as UTF-8; cutting its texts on
// reading keeps the saved file readable, so no setting is lost at the next start.
TEST_F(SettingsFileTest, LongTextsAreCutSoThatTheSavedFileReadsAgain) {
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

    ASSERT_TRUE(SaveSettings(folder_ / "saved.ini", loaded));
    core::Settings reloaded;
    ASSERT_TRUE(LoadSettings(folder_ / "saved.ini", reloaded));
    EXPECT_EQ(reloaded, loaded);
    EXPECT_EQ(reloaded.Alpha, 7);

    core::Settings multibyte;
    std::string euroText;
    for (int i = 0; i < 40000; ++i) euroText += "\xE2\x82\xAC";
    ASSERT_TRUE(LoadSettings(folder_.Write("utf8.ini", "\xEF\xBB\xBFSufText = " + euroText + "\r\n"), multibyte));
    EXPECT_EQ(multibyte.SufText, euroText.substr(0, 3 * 32767)) << "cut between characters";

    core::Settings stray;
    ASSERT_TRUE(
        LoadSettings(folder_.Write("stray.ini", "\xEF\xBB\xBFLastText = " + std::string(200000, '\x80')), stray));
    EXPECT_EQ(stray.LastText.size(), 4u * 32767) << "continuation bytes alone are cut by their count";
}

TEST_F(SettingsFileTest, FailedSaveKeepsTheOldFile) {
    const std::string old = "\xEF\xBB\xBF\r\nAlpha = 1\r\n";
    const std::string path = folder_.Write("keep.ini", old);

    // A folder in the way of the file: the rename fails after the new bytes were written.
    const std::string folderInTheWay = folder_ / "folder.ini";
    fs::create_directory(folderInTheWay);
    EXPECT_FALSE(SaveSettings(folderInTheWay, core::Settings{}));
    EXPECT_TRUE(fs::is_directory(folderInTheWay));

    EXPECT_FALSE(SaveSettings(folder_ / "no/such/folder.ini", core::Settings{}));
    EXPECT_FALSE(SaveSettings("", core::Settings{}));

    if (::geteuid() != 0) {  // the superuser writes into read-only folders anyway
        fs::permissions(folder_.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        EXPECT_FALSE(SaveSettings(path, core::Settings{}));
    }
    EXPECT_EQ(ReadText(path), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_.path()), fs::directory_iterator()), 2)
        << "only keep.ini and folder.ini; no temporary file may remain";
}

TEST_F(SettingsFileTest, SaveReplacesTheFileALinkPointsTo) {
    const std::string target = folder_.Write("target.ini", "old");
    const std::string link = folder_ / "link.ini";
    fs::create_symlink(target, link);
    ASSERT_TRUE(SaveSettings(link, core::Settings{}));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadText(target).substr(0, 5), "\xEF\xBB\xBF\r\n");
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
    for (const auto& c : cases) EXPECT_EQ(SettingsFileNameForSave(c.chosen), c.expected) << c.chosen;
}

}  // namespace
}  // namespace io
