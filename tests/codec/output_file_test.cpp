// How a picture file is published: written beside its name, renamed over it once whole.

#include "codec/output_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>

#include "support/temp_folder.h"

namespace codec {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadText;
using testing_support::TempFolder;

int WriteText(const std::string& path, std::string_view text) {
    return WriteOutputFile(path, [text](OutputFile& file) {
        file.Write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
        return 0;
    });
}

mode_t PermissionsOf(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

mode_t CurrentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// A symbolic link under the name is replaced by the file; what it pointed to, outside
// the folder, is untouched, and so is a link that points nowhere.
TEST(OutputFile, ReplacesASymbolicLinkNeverItsTarget) {
    TempFolder outside;
    const std::string target = outside.Write("elsewhere.png", "not ours");
    TempFolder folder;
    fs::create_symlink(target, folder / "ep.00002.png");
    fs::create_symlink(outside / "nothing", folder / "ep.00003.png");

    EXPECT_EQ(WriteText(folder / "ep.00002.png", "picture 2"), 0);
    EXPECT_EQ(WriteText(folder / "ep.00003.png", "picture 3"), 0);

    for (const char* name : {"ep.00002.png", "ep.00003.png"}) EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / name))) << name;
    EXPECT_EQ(ReadText(folder / "ep.00002.png"), "picture 2");
    EXPECT_EQ(ReadText(target), "not ours");
    EXPECT_EQ(outside.Names(), std::vector<std::string>{"elsewhere.png"});
    EXPECT_EQ(PermissionsOf(folder / "ep.00002.png"), 0666 & ~CurrentUmask()) << "a new file, not the link's";
}

// A folder, a pipe or a socket under the name is not replaced; the file fails with the
// fitting reason and leaves nothing behind.
TEST(OutputFile, DoesNotReplaceWhatIsNoFile) {
    TempFolder folder;
    fs::create_directory(folder / "folder.png");
    ASSERT_EQ(::mkfifo((folder / "pipe.png").c_str(), 0644), 0);

    EXPECT_EQ(WriteText(folder / "folder.png", "x"), EISDIR);
    EXPECT_EQ(WriteText(folder / "pipe.png", "x"), EEXIST);

    EXPECT_TRUE(fs::is_directory(folder / "folder.png"));
    EXPECT_TRUE(fs::is_fifo(folder / "pipe.png"));
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"folder.png", "pipe.png"}));
}

// A new file gets what a plain create gives; a replaced file keeps its permissions.
TEST(OutputFile, PermissionsOfNewAndReplacedFiles) {
    TempFolder folder;
    ASSERT_EQ(WriteText(folder / "new.png", "x"), 0);
    EXPECT_EQ(PermissionsOf(folder / "new.png"), 0666 & ~CurrentUmask());

    const std::string kept = folder.Write("kept.png", "old");
    fs::permissions(kept, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(WriteText(kept, "new"), 0);
    EXPECT_EQ(ReadText(kept), "new");
    EXPECT_EQ(PermissionsOf(kept), 0640u);
}

// A file its owner made read-only is not replaced, though the folder may be written.
TEST(OutputFile, DoesNotReplaceAReadOnlyFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write any file";
    TempFolder folder;
    const std::string path = folder.Write("ep.00001.png", "old");
    fs::permissions(path, fs::perms::owner_read);
    EXPECT_EQ(WriteText(path, "new"), EACCES);
    EXPECT_EQ(ReadText(path), "old");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"ep.00001.png"});
}

// Until it is published, the file is under a temporary name of ours; a file never
// published leaves nothing.
TEST(OutputFile, NothingStandsUnderTheNameUntilPublished) {
    TempFolder folder;
    const std::string path = folder.Write("out.png", "old");
    {
        OutputFile file(path);
        ASSERT_EQ(file.error(), 0);
        ASSERT_TRUE(file.Write({reinterpret_cast<const std::uint8_t*>("new"), 3}));
        ASSERT_EQ(file.Finish(), 0);
        EXPECT_EQ(ReadText(path), "old");
        const std::vector<std::string> names = folder.Names();
        ASSERT_EQ(names.size(), 2u);
        EXPECT_EQ(names[0].rfind(TemporaryFilePrefix, 0), 0u) << names[0];
    }
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.png"});
    EXPECT_EQ(ReadText(path), "old");
}

// Leftovers of ours a killed series left go; anything else stays: names that only look
// alike, a folder or a link with our prefix, a file changed since the clean-up began,
// and one a living writer still holds.
TEST(RemoveLeftoverTemporaryFiles, RemovesOnlyOurOwnDeadLeftovers) {
    TempFolder folder;
    const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    const std::string prefix = TemporaryFilePrefix;
    const std::vector<std::string> leftovers = {prefix + "0123456789abcdef", prefix + "x"};
    const std::vector<std::string> others = {"~stampello-0123456789abcdef", "x" + prefix + "1", ".~stampello",
                                             ".~Stampello-1", "ep.00001.png"};
    for (const std::string& name : leftovers) folder.Write(name, "half a picture");
    for (const std::string& name : others) folder.Write(name, "someone's");
    const std::string live = folder.Write(prefix + "live", "being written");
    const std::string fresh = folder.Write(prefix + "fresh", "just begun");
    fs::create_directory(folder / (prefix + "folder"));
    fs::create_symlink(folder / "ep.00001.png", folder / (prefix + "link"));
    for (const std::string& name : folder.Names())
        if (name != prefix + "fresh") fs::last_write_time(folder / name, anHourAgo);
    fs::last_write_time(fresh, fs::file_time_type::clock::now() + std::chrono::hours(1));
    const int writer = ::open(live.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);

    RemoveLeftoverTemporaryFiles(folder / "ep.");
    ::close(writer);

    std::vector<std::string> expected = others;
    for (const char* kept : {"live", "fresh", "folder", "link"}) expected.push_back(prefix + kept);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.Names(), expected);
}

}  // namespace
}  // namespace codec
