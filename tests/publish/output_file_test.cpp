// How a picture file is published: written beside its name, renamed over it once whole.

#include "publish/output_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>

#include <thread>
#include <atomic>

#include "publish/leftovers.h"
#include "publish/refusal.h"
#include "publish/temporary_file.h"
#include "support/temp_folder.h"

namespace publish {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadText;
using testing_support::TempFolder;

std::error_code WriteText(const std::string& path, std::string_view text) {
    return WriteOutputFile(path, [text](OutputFile& file) {
        return file.Write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}) ? std::error_code()
                                                                                               : file.error();
    });
}

std::error_code Errno(int error) { return {error, std::generic_category()}; }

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

    EXPECT_EQ(WriteText(folder / "ep.00002.png", "picture 2"), std::error_code());
    EXPECT_EQ(WriteText(folder / "ep.00003.png", "picture 3"), std::error_code());

    for (const char* name : {"ep.00002.png", "ep.00003.png"}) EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / name))) << name;
    EXPECT_EQ(ReadText(folder / "ep.00002.png"), "picture 2");
    EXPECT_EQ(ReadText(target), "not ours");
    EXPECT_EQ(outside.Names(), std::vector<std::string>{"elsewhere.png"});
    EXPECT_EQ(PermissionsOf(folder / "ep.00002.png"), 0666 & ~CurrentUmask()) << "a new file, not the link's";
}

// Without consent to replace, whatever stands under the name when the file is published
// (written there by another run meanwhile) is kept, and the file leaves nothing behind.
TEST(OutputFile, WithoutConsentAnythingThatAppearedIsKept) {
    struct Case {
        const char* label;
        std::function<void(const TempFolder&)> appear;  // may be empty
        std::error_code error;
        bool regularAfter;  // a plain file stands under the name afterwards
        const char* content;  // then holding this
    };
    const auto file = [](const TempFolder& folder) { folder.Write("ep.00002.png", "theirs"); };
    const auto danglingLink = [](const TempFolder& folder) { fs::create_symlink(folder / "none", folder / "ep.00002.png"); };
    for (const Case& c : {Case{"nothing", nullptr, {}, true, "ours"},
                          Case{"a file", file, Refusal::AppearedMeanwhile, true, "theirs"},
                          Case{"a dangling link", danglingLink, Refusal::AppearedMeanwhile, false, ""}}) {
        SCOPED_TRACE(c.label);
        const TempFolder folder;
        OutputFile output(folder / "ep.00002.png");
        ASSERT_TRUE(output.Write({reinterpret_cast<const std::uint8_t*>("ours"), 4}));
        if (c.appear) c.appear(folder);
        EXPECT_EQ(output.Publish(ExistingFile::Keep), c.error);
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"ep.00002.png"});
        EXPECT_EQ(fs::is_regular_file(fs::symlink_status(folder / "ep.00002.png")), c.regularAfter);
        if (c.regularAfter) {
            EXPECT_EQ(ReadText(folder / "ep.00002.png"), c.content);
        }
    }
}

// The rename itself refuses: a name taken after any check made before it stays taken.
TEST(TemporaryFile, RenameToAFreeNameNeverReplaces) {
    const TempFolder folder;
    base::Result<TemporaryFile> created = TemporaryFile::CreateIn(folder.path().string() + "/");
    ASSERT_TRUE(created.ok());
    TemporaryFile temporary = std::move(created).value();
    folder.Write("ep.png", "theirs");
    EXPECT_EQ(temporary.RenameToFreeName(folder / "ep.png"), Errno(EEXIST));
    EXPECT_EQ(ReadText(folder / "ep.png"), "theirs");
    EXPECT_EQ(temporary.RenameToFreeName(folder / "free.png"), std::error_code());
    EXPECT_EQ(temporary.fd(), -1);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"ep.png", "free.png"}));
}

// A folder, a pipe or a socket under the name is not replaced; the file fails with the
// fitting reason and leaves nothing behind.
TEST(OutputFile, DoesNotReplaceWhatIsNoFile) {
    TempFolder folder;
    fs::create_directory(folder / "folder.png");
    ASSERT_EQ(::mkfifo((folder / "pipe.png").c_str(), 0644), 0);

    EXPECT_EQ(WriteText(folder / "folder.png", "x"), Errno(EISDIR));
    EXPECT_EQ(WriteText(folder / "pipe.png", "x"), Errno(EEXIST));

    EXPECT_TRUE(fs::is_directory(folder / "folder.png"));
    EXPECT_TRUE(fs::is_fifo(folder / "pipe.png"));
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"folder.png", "pipe.png"}));
}

// A new file gets what a plain create gives; a replaced file keeps its permissions.
TEST(OutputFile, PermissionsOfNewAndReplacedFiles) {
    TempFolder folder;
    ASSERT_EQ(WriteText(folder / "new.png", "x"), std::error_code());
    EXPECT_EQ(PermissionsOf(folder / "new.png"), 0666 & ~CurrentUmask());

    const std::string kept = folder.Write("kept.png", "old");
    fs::permissions(kept, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(WriteText(kept, "new"), std::error_code());
    EXPECT_EQ(ReadText(kept), "new");
    EXPECT_EQ(PermissionsOf(kept), 0640u);
}

// A file its owner made read-only is not replaced, though the folder may be written.
TEST(OutputFile, DoesNotReplaceAReadOnlyFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write any file";
    TempFolder folder;
    const std::string path = folder.Write("ep.00001.png", "old");
    fs::permissions(path, fs::perms::owner_read);
    EXPECT_EQ(WriteText(path, "new"), Errno(EACCES));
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
        ASSERT_FALSE(file.error());
        ASSERT_TRUE(file.Write({reinterpret_cast<const std::uint8_t*>("new"), 3}));
        ASSERT_FALSE(file.Finish());
        EXPECT_EQ(ReadText(path), "old");
        const std::vector<std::string> names = folder.Names();
        ASSERT_EQ(names.size(), 2u);
        EXPECT_EQ(names[0].rfind(TemporaryFilePrefix, 0), 0u) << names[0];
    }
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.png"});
    EXPECT_EQ(ReadText(path), "old");
}

// A stop abandons a file whose bytes have not all gone out: it fails with ECANCELED, is
// never published and leaves nothing. A file finished, or written out for the publishing
// thread to bring to the disk, before the stop is whole and is published all the same.
TEST(OutputFile, AStopAbandonsOnlyAFileNotYetWhole) {
    const std::uint8_t bytes[] = {'n', 'e', 'w'};
    enum class Before { Nothing, Finish, WriteOut };
    for (const Before before : {Before::Nothing, Before::Finish, Before::WriteOut}) {
        TempFolder folder;
        const std::string path = folder.Write("out.png", "old");
        bool stop = false;
        OutputFile file(path, WriteToFile, [&] { return stop; });
        ASSERT_TRUE(file.Write(bytes));
        if (before == Before::Finish) {
            ASSERT_FALSE(file.Finish());
        }
        if (before == Before::WriteOut) {
            ASSERT_FALSE(file.WriteOut());
        }
        stop = true;
        if (before != Before::Nothing) {
            EXPECT_FALSE(file.Publish());
            EXPECT_EQ(ReadText(path), "new");
            continue;
        }
        EXPECT_TRUE(file.Abandoned());
        EXPECT_EQ(file.Write(bytes).error(), Errno(ECANCELED));
        EXPECT_EQ(file.Publish(), Errno(ECANCELED));
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.png"});
        EXPECT_EQ(ReadText(path), "old");
    }
}

// Writing out what is buffered fails with the writer's reason, and the file is then
// never published.
TEST(OutputFile, WritingOutFailsWithTheWritersReason) {
    TempFolder folder;
    const std::string path = folder.Write("out.png", "old");
    OutputFile file(path, [](const std::string&, int, std::span<const std::uint8_t>) { return Errno(ENOSPC); });
    ASSERT_TRUE(file.Write({reinterpret_cast<const std::uint8_t*>("new"), 3}));
    EXPECT_EQ(file.WriteOut(), Errno(ENOSPC));
    EXPECT_EQ(file.Publish(), Errno(ENOSPC));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.png"});
    EXPECT_EQ(ReadText(path), "old");
}

// The temporary file stays locked from its creation until it stands under its name, so a
// clean-up in another series takes it for a leftover at no moment, however old it looks.
TEST(OutputFile, StaysLockedUntilItStandsInPlace) {
    TempFolder folder;
    const std::string path = folder / "out.png";
    OutputFile file(path);
    ASSERT_FALSE(file.error());
    ASSERT_TRUE(file.Write({reinterpret_cast<const std::uint8_t*>("new"), 3}));
    ASSERT_FALSE(file.Finish());
    const std::vector<std::string> names = folder.Names();
    ASSERT_EQ(names.size(), 1u);
    const std::string temporary = folder / names[0];
    fs::last_write_time(temporary, fs::file_time_type::clock::now() - std::chrono::hours(1));

    const int other = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0) << "locked while being written";
    ::close(other);
    RemoveLeftoverTemporaryFiles(path);
    EXPECT_EQ(folder.Names(), names);

    ASSERT_EQ(file.Publish(), std::error_code());
    EXPECT_EQ(ReadText(path), "new");
    const int published = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_EQ(::flock(published, LOCK_EX | LOCK_NB), 0) << "let go once in place";
    ::close(published);
}

// Two series writing into one folder at once, each clearing leftovers as it goes, lose
// nothing and meet no failure: a file is never taken for a leftover between its last
// write and its rename.
TEST(OutputFile, WritersAndCleanUpsInOneFolderLoseNothing) {
    TempFolder folder;
    constexpr int kFilesEach = 300;
    std::atomic<bool> writing{true};
    std::thread cleaner([&] {
        while (writing.load()) RemoveLeftoverTemporaryFiles(folder / "x");
    });
    std::vector<std::error_code> errors(2 * kFilesEach);
    std::vector<std::thread> writers;
    for (int writer = 0; writer < 2; ++writer) {
        writers.emplace_back([&, writer] {
            for (int i = 0; i < kFilesEach; ++i) {
                const std::string name = std::to_string(writer) + "-" + std::to_string(i);
                if (i % 10 == 0) RemoveLeftoverTemporaryFiles(folder / name);
                errors[static_cast<std::size_t>(writer * kFilesEach + i)] = WriteText(folder / name, name);
            }
        });
    }
    for (std::thread& thread : writers) thread.join();
    writing.store(false);
    cleaner.join();

    for (std::size_t i = 0; i < errors.size(); ++i) EXPECT_FALSE(errors[i]) << i << ": " << errors[i].message();
    std::vector<std::string> expected;
    for (int writer = 0; writer < 2; ++writer)
        for (int i = 0; i < kFilesEach; ++i) expected.push_back(std::to_string(writer) + "-" + std::to_string(i));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.Names(), expected);
}

}  // namespace
}  // namespace publish
