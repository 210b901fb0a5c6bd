/*
 * Checks three file readers. ReadWholeFile gives a byte vector or an error, ReadFileBytes gives a
 * FileBytes holding the bytes and whether the file changed while it was read, and ReadFileInBlocks
 * hands blocks to a callback that can stop it. All three refuse a missing path, a folder or a
 * device with an error code, and the first two take a size limit. ReadFileBytes also reports its
 * running byte count, which lets a test change the file at a chosen point.
 */
#include "io/read_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <functional>
#include <span>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "support/temp_folder.h"

namespace io {
namespace {

TEST(ReadWholeFile, ReadsEveryByteOfAFileLargerThanOneChunk) {
    const testing_support::TempFolder folder;
    std::vector<std::uint8_t> written(200000);
    for (std::size_t i = 0; i < written.size(); ++i) written[i] = static_cast<std::uint8_t>(i * 7);
    const std::string path = folder.Write("large.bin", written);
    const base::Result<std::vector<std::uint8_t>> read = ReadWholeFile(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read.value(), written);
    // A limit of 199,999, one byte under the file's 200,000, fails with file_too_large instead of
    // giving a cut vector.
    EXPECT_EQ(base::ErrorOf(ReadWholeFile(path, 199999)), std::errc::file_too_large);
}

TEST(ReadWholeFile, SaysWhyAnythingButARegularFileGivesNoBytes) {
    const testing_support::TempFolder folder;
    // A named pipe without a writer: reading it must neither block nor give a picture.
    const std::string pipe = folder / "no-writer.fifo";
    // The pipe is made with owner-only permissions and nothing ever opens it for writing, so a
    // reader that opened it and waited would hang the test.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const struct {
        const char* label;
        std::string path;
        std::errc reason;
    } cases[] = {
        {"missing", "/nonexistent/stampello/file", std::errc::no_such_file_or_directory},
        {"folder", folder.path().string(), std::errc::is_a_directory},
        {"a device that never ends", "/dev/zero", std::errc::no_such_device},
        {"pipe", pipe, std::errc::no_such_device},
    };
    // The device and the pipe both give no_such_device: neither is a regular file, and no bytes
    // are taken from them.
    for (const auto& c : cases) EXPECT_EQ(base::ErrorOf(ReadWholeFile(c.path)), c.reason) << c.label;
}

TEST(ReadFileBytes, SaysWhyAFileCannotBeRead) {
    const testing_support::TempFolder folder;
    const std::string pipe = folder / "no-writer.fifo";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string small = folder.Write("small.bin", std::string("12345"));
    const std::string empty = folder.Write("empty.bin", std::string());
    struct Case {
        const char* label;
        std::string path;
        std::size_t limit;
        int error;
        std::string bytes;
    };
    // The limit is inclusive: five bytes load under a limit of 5 and fail with EFBIG under 4. A
    // path that passes through a regular file gives ENOTDIR, and an empty file reads as zero bytes
    // without error.
    for (const Case& c : {Case{"missing", folder / "missing.png", DefaultReadLimit, ENOENT, ""},
                          Case{"under a file", small + "/inside.png", DefaultReadLimit, ENOTDIR, ""},
                          Case{"folder", folder.path().string(), DefaultReadLimit, EISDIR, ""},
                          Case{"device", "/dev/zero", DefaultReadLimit, ENODEV, ""},
                          Case{"pipe", pipe, DefaultReadLimit, ENODEV, ""},
                          Case{"over the limit", small, 4, EFBIG, ""},
                          Case{"at the limit", small, 5, 0, "12345"},
                          Case{"empty", empty, DefaultReadLimit, 0, ""}}) {
        SCOPED_TRACE(c.label);
        const base::Result<FileBytes> file = ReadFileBytes(c.path, c.limit);
        ASSERT_EQ(file.ok(), c.error == 0);
        if (!file) {
            // Errors are compared as the error_code made from the errno value.
            EXPECT_EQ(file.error(), base::ErrnoCode(c.error));
            continue;
        }
        const std::span<const std::uint8_t> bytes = file.value().bytes();
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.bytes);
        // Nothing touches the file during these reads, so each one reports no change.
        EXPECT_EQ(file.value().change(), FileBytes::Change::None);
    }
}

TEST(ReadFileBytes, BytesSurviveMoves) {
    const testing_support::TempFolder folder;
    std::vector<std::uint8_t> written(100000);
    for (std::size_t i = 0; i < written.size(); ++i) written[i] = static_cast<std::uint8_t>(i * 11);
    const std::string path = folder.Write("read.bin", written);
    base::Result<FileBytes> file = ReadFileBytes(path);
    ASSERT_TRUE(file.ok());
    // The bytes are moved out of the Result and then move-assigned, and they must stay readable
    // through the last owner.
    FileBytes moved = std::move(file).value();
    FileBytes assigned;
    assigned = std::move(moved);
    const std::span<const std::uint8_t> bytes = assigned.bytes();
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), written);
}

// Another program changing the file while it is read (the watch stands in for it) leaves
// what was read, told as changed, and never a signal.
TEST(ReadFileBytes, TellsAFileChangedWhileItWasRead) {
    // 3 << 20 is 3,145,728 bytes, so the counts 1 << 20 and 2 << 20 used below fall inside the
    // read.
    constexpr std::size_t kSize = 3 << 20;  // three blocks and more
    struct Case {
        const char* label;
        std::uint64_t at;  // bytes read when the other program acts
        std::function<void(const std::string& path)> act;
        FileBytes::Change change;
        std::size_t bytesKept;
    };
    const auto truncateTo = [](std::size_t size) {
        // On failure, an ASSERT inside a lambda returning void ends only the lambda, not the test.
        return [size](const std::string& path) { ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(size)), 0); };
    };
    const auto append = [](const std::string& path) { std::ofstream(path, std::ios::app) << "more"; };
    const auto rewriteSameSize = [](const std::string& path) {
        std::ofstream(path, std::ios::binary | std::ios::in | std::ios::out).write("x", 1);
        // The access time is left alone and the modification time is moved to 2,000,000,000
        // seconds; the size stays the same, so only the content and that time differ from the file
        // as it was opened.
        const timespec later[2] = {{0, UTIME_OMIT}, {2000000000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
    };
    // A cut before the reader reaches the end keeps only the bytes still there and is told as
    // CutShort. A cut after the last block, growth, or an in-place write keeps all kSize bytes
    // read and is told as Rewritten.
    for (const Case& c : {Case{"emptied before the first block", 0, truncateTo(0), FileBytes::Change::CutShort, 0},
                          Case{"shortened mid-way", 1 << 20, truncateTo(1500000), FileBytes::Change::CutShort, 1500000},
                          Case{"shortened after the last block", kSize, truncateTo(10), FileBytes::Change::Rewritten, kSize},
                          Case{"grown", 2 << 20, append, FileBytes::Change::Rewritten, kSize},
                          Case{"written over in place", 1 << 20, rewriteSameSize, FileBytes::Change::Rewritten, kSize},
                          Case{"left alone", kSize + 1, nullptr, FileBytes::Change::None, kSize}}) {
        SCOPED_TRACE(c.label);
        const testing_support::TempFolder folder;
        const std::string path = folder.Write("picture.bin", std::string(kSize, 'p'));
        // The callback gets the running byte count. In the last case c.at is kSize + 1, which is
        // never reached, so its empty act is never called.
        const base::Result<FileBytes> file = ReadFileBytes(path, DefaultReadLimit, [&](std::uint64_t bytesRead) {
            if (bytesRead == c.at) c.act(path);
        });
        ASSERT_TRUE(file.ok());
        EXPECT_EQ(file.value().change(), c.change);
        EXPECT_EQ(file.value().bytes().size(), c.bytesKept);
    }
}

TEST(ReadFileInBlocks, HandsOverEveryByteInOrderUntilToldToStop) {
    const testing_support::TempFolder folder;
    std::vector<std::uint8_t> written(200000);
    for (std::size_t i = 0; i < written.size(); ++i) written[i] = static_cast<std::uint8_t>(i * 13);
    const std::string path = folder.Write("blocks.bin", written);

    std::vector<std::uint8_t> consumed;
    int blocks = 0;
    // The callback returns true to ask for the next block; the 200,000-byte file must arrive
    // whole, in order and in more than one block.
    EXPECT_EQ(ReadFileInBlocks(path, [&](std::span<const std::uint8_t> block) {
        consumed.insert(consumed.end(), block.begin(), block.end());
        ++blocks;
        return true;
    }), std::error_code());
    EXPECT_EQ(consumed, written);
    EXPECT_GT(blocks, 1);

    int stoppedAfter = 0;
    // Returning false on the first block stops the read, and stopping early still returns no
    // error.
    EXPECT_EQ(ReadFileInBlocks(path, [&](std::span<const std::uint8_t>) { return ++stoppedAfter < 1; }),
              std::error_code());
    EXPECT_EQ(stoppedAfter, 1);

    const auto any = [](std::span<const std::uint8_t>) { return true; };
    // Errors come back as error_code, and the device is refused with ENODEV, as it is by the other
    // two readers.
    EXPECT_EQ(ReadFileInBlocks("/nonexistent/stampello/file", any), base::ErrnoCode(ENOENT));
    EXPECT_EQ(ReadFileInBlocks("/dev/zero", any), base::ErrnoCode(ENODEV));
    EXPECT_EQ(ReadFileInBlocks(folder.path().string(), any), base::ErrnoCode(EISDIR));
}

}  // namespace
}  // namespace io
