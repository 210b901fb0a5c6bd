// What the clean-up removes from a folder: only our own temporary files that are
// unlocked and older than the clean-up; a file being written, a fresh one, another
// program's look-alike and anything that is no plain file stay.

#include "publish/leftovers.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "publish/temporary_file.h"
#include "support/temp_folder.h"

namespace publish {
namespace {

namespace fs = std::filesystem;

enum class Kind { File, Folder, Link, Pipe };

struct LeftoverCase {
    const char* label;
    std::string name;
    Kind kind = Kind::File;
    bool old = true;      // last changed an hour before the clean-up, else an hour after
    bool locked = false;  // a living writer holds its lock
    bool removed = false;
};

const std::string kOurs = std::string(TemporaryFilePrefix) + "0123456789abcdef";

class LeftoverTable : public testing::TestWithParam<LeftoverCase> {};

TEST_P(LeftoverTable, RemovesOnlyOurOwnDeadLeftovers) {
    const LeftoverCase& c = GetParam();
    testing_support::TempFolder folder;
    const std::string keep = folder.Write("ep.00001.png", "a picture");
    const std::string path = folder / c.name;
    switch (c.kind) {
    case Kind::File: folder.Write(c.name, "half a picture"); break;
    case Kind::Folder: fs::create_directory(path); break;
    case Kind::Link: fs::create_symlink(keep, path); break;
    case Kind::Pipe: ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); break;
    }
    const auto now = fs::file_time_type::clock::now();
    const auto when = c.old ? now - std::chrono::hours(1) : now + std::chrono::hours(1);
    if (c.kind != Kind::Link) fs::last_write_time(path, when);
    const int writer = c.locked ? ::open(path.c_str(), O_RDONLY | O_CLOEXEC) : -1;
    if (c.locked) {
        ASSERT_EQ(::flock(writer, LOCK_EX), 0);
    }

    RemoveLeftoverTemporaryFiles(folder / "ep.");
    if (writer >= 0) ::close(writer);

    EXPECT_EQ(fs::exists(fs::symlink_status(path)), !c.removed);
    EXPECT_EQ(testing_support::ReadText(keep), "a picture");
}

INSTANTIATE_TEST_SUITE_P(
    Table, LeftoverTable,
    testing::Values(
        LeftoverCase{"unlocked_old_leftover_goes", kOurs, Kind::File, true, false, true},
        LeftoverCase{"locked_file_is_being_written", kOurs, Kind::File, true, true, false},
        LeftoverCase{"young_file_may_be_just_begun", kOurs, Kind::File, false, false, false},
        LeftoverCase{"locked_young_file", kOurs, Kind::File, false, true, false},
        LeftoverCase{"look_alike_with_another_tail", std::string(TemporaryFilePrefix) + "notours", Kind::File},
        LeftoverCase{"look_alike_with_capital_digits", std::string(TemporaryFilePrefix) + "0123456789ABCDEF",
                     Kind::File},
        LeftoverCase{"look_alike_one_digit_longer", kOurs + "0", Kind::File},
        LeftoverCase{"look_alike_without_the_dot", kOurs.substr(1), Kind::File},
        LeftoverCase{"look_alike_with_a_capital", ".~Stampello-0123456789abcdef", Kind::File},
        LeftoverCase{"folder_under_our_name", kOurs, Kind::Folder},
        LeftoverCase{"link_under_our_name", kOurs, Kind::Link},
        LeftoverCase{"pipe_under_our_name", kOurs, Kind::Pipe}),
    [](const testing::TestParamInfo<LeftoverCase>& info) { return std::string(info.param.label); });

// A temporary file of ours is named so that the clean-up knows it, and while it lives
// (locked), the clean-up leaves it alone however old it looks; once it goes, so does its
// name.
TEST(TemporaryFile, IsKnownAsOursAndKeptWhileItLives) {
    testing_support::TempFolder folder;
    {
        base::Result<TemporaryFile> file = TemporaryFile::CreateIn(folder.path().string() + "/");
        ASSERT_TRUE(file.ok()) << file.error().message();
        const std::string path = file.value().path();
        EXPECT_EQ(fs::path(path).filename().string().size(), kOurs.size());
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
        RemoveLeftoverTemporaryFiles(folder / "x");
        EXPECT_TRUE(fs::exists(path));
    }
    EXPECT_TRUE(folder.Names().empty()) << "removed with the object";
}

}  // namespace
}  // namespace publish
