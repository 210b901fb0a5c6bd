// The recovery file on disk: where it lives, how a running window keeps it, and what a
// starting window finds.

#include "io/recovery_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "io/settings_file.h"
#include "support/temp_folder.h"

namespace io {
namespace {

namespace fs = std::filesystem;

// The label names the generated test, and the map is the whole environment the lookup sees. An
// empty expected path means RecoveryFolder finds no folder.
struct FolderCase {
    const char* label;
    std::map<std::string, std::string> environment;
    fs::path expected;
};

class RecoveryFolderTable : public testing::TestWithParam<FolderCase> {};

TEST_P(RecoveryFolderTable, FollowsTheStateFolderOfTheDesktop) {
    const FolderCase& c = GetParam();
    // Gives null for any name missing from the map, so an unset variable and one set to the empty
    // string stay different, as the empty_state_home and no_home rows need.
    const auto lookup = [&c](const char* name) -> const char* {
        const auto found = c.environment.find(name);
        return found == c.environment.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(RecoveryFolder(lookup), c.expected);
}

// XDG_STATE_HOME counts only when it is non-empty and absolute. Otherwise the folder is
// HOME/.local/state/stampello, so "st" falls back to /home/u/.local/state/stampello, and with no
// HOME there is no folder at all.
INSTANTIATE_TEST_SUITE_P(
    Table, RecoveryFolderTable,
    testing::Values(FolderCase{"xdg_state_home", {{"HOME", "/home/u"}, {"XDG_STATE_HOME", "/st"}}, "/st/stampello"},
                    FolderCase{"home_only", {{"HOME", "/home/u"}}, "/home/u/.local/state/stampello"},
                    FolderCase{"empty_state_home", {{"HOME", "/home/u"}, {"XDG_STATE_HOME", ""}},
                               "/home/u/.local/state/stampello"},
                    FolderCase{"relative_state_home", {{"HOME", "/home/u"}, {"XDG_STATE_HOME", "st"}},
                               "/home/u/.local/state/stampello"},
                    FolderCase{"no_home", {}, ""}),
    [](const testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.label); });

class RecoveryFileTest : public testing::Test {
protected:
    // PreText and xText differ from the defaults, so reading the file back shows it holds this
    // record and not a default one.
    RecoveryFileTest() { look.PreText = "Ep "; look.xText = 17; }

    std::unique_ptr<RecoveryKeeper> keeperOf(std::int64_t process) {
        return std::make_unique<RecoveryKeeper>(folder, settings, process);
    }
    // Moves the modification time back by the given span, so a file written afterwards counts as
    // newer even within the same second.
    void age(const fs::path& path, std::chrono::seconds by) {
        fs::last_write_time(path, fs::last_write_time(path) - by);
    }

    testing_support::TempFolder temp;
    const fs::path folder = temp.path() / "state/stampello";
    const std::string settings = temp / "work/Stampello.ini";
    core::Settings look;
};

TEST_F(RecoveryFileTest, KeepsTheLookInAFolderOfTheOwnersOwn) {
    const auto keeper = keeperOf(41);
    // Write gives a false value on success and an error code on failure, as the errc comparisons
    // further down show.
    ASSERT_FALSE(keeper->Write(look));
    EXPECT_EQ(keeper->path().parent_path(), folder);
    struct stat info {};
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    // Only the owner may read, write or enter the folder.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    core::Settings read;
    ASSERT_TRUE(LoadSettings(keeper->path().string(), read));
    EXPECT_EQ(read, look);
}

TEST_F(RecoveryFileTest, TheFileOfARunningWindowIsNeitherOfferedNorRemoved) {
    const auto keeper = keeperOf(41);
    ASSERT_FALSE(keeper->Write(look));
    // A keeper that is still alive holds its file, so the search neither offers it nor deletes it.
    EXPECT_EQ(FindRecoveryOffer(folder, settings), std::nullopt);
    EXPECT_TRUE(fs::exists(keeper->path()));
}

TEST_F(RecoveryFileTest, TheFileOfAWindowThatEndedIsOfferedUntilRemoved) {
    auto keeper = keeperOf(41);
    ASSERT_FALSE(keeper->Write(look));
    const fs::path kept = keeper->path();
    // Destroying the keeper without Discard leaves the file on disk but ends its hold, which is
    // what a starting window finds after a crash.
    keeper.reset();  // as a crash lets go of the lock
    const std::optional<RecoveryOffer> offer = FindRecoveryOffer(folder, settings);
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->path, kept);
    // Finding an offer changes nothing on disk, so the same file is offered again until
    // RemoveRecoveryFile is called.
    EXPECT_TRUE(FindRecoveryOffer(folder, settings)) << "offered again until answered";
    RemoveRecoveryFile(offer->path);
    EXPECT_EQ(FindRecoveryOffer(folder, settings), std::nullopt);
    EXPECT_TRUE(fs::is_empty(folder)) << "the lock went with the file";
}

TEST_F(RecoveryFileTest, AFileOlderThanTheSettingsFileIsRemovedUnasked) {
    auto keeper = keeperOf(41);
    ASSERT_FALSE(keeper->Write(look));
    // With the recovery file aged five seconds, the settings file saved next is newer. The search
    // deletes such a recovery file instead of offering it.
    age(keeper->path(), std::chrono::seconds(5));
    keeper.reset();
    fs::create_directories(fs::path(settings).parent_path());
    ASSERT_TRUE(SaveSettings(settings, core::Settings{}));
    EXPECT_EQ(FindRecoveryOffer(folder, settings), std::nullopt);
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(RecoveryFileTest, OfTwoEndedWindowsTheNewerIsOfferedAndTheOlderRemoved) {
    auto older = keeperOf(41);
    auto newer = keeperOf(42);
    ASSERT_FALSE(older->Write(look));
    ASSERT_FALSE(newer->Write(look));
    // Both windows have ended; only the newer file is offered and the search deletes the older
    // one.
    age(older->path(), std::chrono::seconds(5));
    const fs::path olderPath = older->path();
    const fs::path newerPath = newer->path();
    older.reset();
    newer.reset();
    const std::optional<RecoveryOffer> offer = FindRecoveryOffer(folder, settings);
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->path, newerPath);
    EXPECT_FALSE(fs::exists(olderPath));
}

TEST_F(RecoveryFileTest, ACleanEndLeavesNothing) {
    const auto keeper = keeperOf(41);
    ASSERT_FALSE(keeper->Write(look));
    // Discard on a living keeper leaves the folder empty.
    keeper->Discard();
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(RecoveryFileTest, AKeeperWithoutAFolderSaysSo) {
    RecoveryKeeper nowhere({}, settings, 41);
    EXPECT_EQ(nowhere.Write(look), std::errc::no_such_file_or_directory);
    EXPECT_EQ(FindRecoveryOffer({}, settings), std::nullopt);
    // A plain file named state stands where the folder state/stampello must go, so creating it
    // fails with not_a_directory.
    temp.Write("state", "a file where the folder would be");
    EXPECT_EQ(keeperOf(41)->Write(look), std::errc::not_a_directory);
}

}  // namespace
}  // namespace io
