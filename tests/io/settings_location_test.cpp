/*
 * DefaultSettingsPath picks the settings file from where the program was started, the working
 * folder and an environment lookup. MakeSettingsFolder creates the folders above a settings path,
 * each for the owner only. The table runs the first through a lookup backed by a map. The last two
 * tests check the folders made, a repeated call and a file that blocks a folder.
 */
#include "io/settings_location.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/temp_folder.h"

namespace io {
namespace {

struct LocationCase {
    const char* label;
    SettingsPlace place;
    std::map<std::string, std::string> environment;
    std::string expected;

    // Prints only the label, so a failing case is named in the output instead of shown as raw
    // bytes.
    friend void PrintTo(const LocationCase& c, std::ostream* out) { *out << c.label; }
};

class DefaultSettingsPathTest : public ::testing::TestWithParam<LocationCase> {};

TEST_P(DefaultSettingsPathTest, Chooses) {
    const LocationCase& c = GetParam();
    // Gives null for names missing from the map, so an unset variable and an empty one stay
    // different.
    const auto lookup = [&c](const char* name) -> const char* {
        const auto found = c.environment.find(name);
        return found == c.environment.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(DefaultSettingsPath(c.place, "/work/clips", lookup), c.expected);
}

// The WorkingFolder row ignores both variables. UserConfig uses XDG_CONFIG_HOME when it is
// non-empty and absolute, otherwise HOME/.config, and falls back to the working folder when HOME
// is missing or empty.
const LocationCase kLocationCases[] = {
    {"shell", SettingsPlace::WorkingFolder, {{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "/cfg"}},
     "/work/clips/Stampello.ini"},
    {"desktop_with_xdg_config_home", SettingsPlace::UserConfig, {{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "/cfg"}},
     "/cfg/stampello/Stampello.ini"},
    {"desktop_with_home_only", SettingsPlace::UserConfig, {{"HOME", "/home/u"}},
     "/home/u/.config/stampello/Stampello.ini"},
    {"desktop_empty_xdg_config_home", SettingsPlace::UserConfig, {{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", ""}},
     "/home/u/.config/stampello/Stampello.ini"},
    {"desktop_relative_xdg_config_home", SettingsPlace::UserConfig,
     {{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "cfg"}}, "/home/u/.config/stampello/Stampello.ini"},
    {"desktop_without_home", SettingsPlace::UserConfig, {}, "/work/clips/Stampello.ini"},
    {"desktop_empty_home", SettingsPlace::UserConfig, {{"HOME", ""}}, "/work/clips/Stampello.ini"},
};

INSTANTIATE_TEST_SUITE_P(Table, DefaultSettingsPathTest, ::testing::ValuesIn(kLocationCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(MakeSettingsFolderTest, MakesTheMissingFoldersForTheOwnerOnly) {
    testing_support::TempFolder folder;
    const std::string path = folder / "config/stampello/Stampello.ini";
    // A false result means success; only the folders are made, not the file itself.
    EXPECT_FALSE(MakeSettingsFolder(path));
    for (const char* made : {"config", "config/stampello"}) {
        struct stat status {};
        ASSERT_EQ(stat((folder / made).c_str(), &status), 0) << made;
        EXPECT_TRUE(S_ISDIR(status.st_mode)) << made;
        EXPECT_EQ(status.st_mode & 0777, 0700u) << made;
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    // A second call, with the folders already there, still succeeds.
    EXPECT_FALSE(MakeSettingsFolder(path)) << "a folder that is there is fine";
}

TEST(MakeSettingsFolderTest, SaysWhyAFolderCannotBeMade) {
    testing_support::TempFolder folder;
    folder.Write("config", "a file where the folder should be");
    // A file named config stands where a folder is needed, so making the folders fails with
    // not_a_directory.
    EXPECT_EQ(MakeSettingsFolder(folder / "config/stampello/Stampello.ini"), std::errc::not_a_directory);
}

}  // namespace
}  // namespace io
