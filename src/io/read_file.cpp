#include "io/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <new>

#include "publish/file_descriptor.h"

namespace io {
namespace {

using publish::FileDescriptor;

// Non-blocking, so that opening a named pipe cannot wait for a writer; anything but a
// regular file (pipe, device, folder) is refused before a byte is read. `status` gets
// the file's status; on failure the descriptor is closed and `error` tells why.
FileDescriptor OpenRegularFile(const std::string& path, struct stat& status, std::error_code& error) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) {
        error = base::ErrnoCode(errno);
    } else if (::fstat(file.get(), &status) != 0) {
        error = base::ErrnoCode(errno);
        file.Close();
    } else if (!S_ISREG(status.st_mode)) {
        error = base::ErrnoCode(S_ISDIR(status.st_mode) ? EISDIR : ENODEV);
        file.Close();
    }
    return file;
}

// No error once the end is reached or `consume` declines more; else the reading error.
std::error_code ReadBlocks(int fd, const std::function<bool(std::span<const std::uint8_t>)>& consume) {
    std::array<std::uint8_t, 1 << 16> block;
    for (;;) {
        const ssize_t got = ::read(fd, block.data(), block.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            return base::ErrnoCode(errno);
        }
        if (got == 0 || !consume(std::span(block.data(), static_cast<std::size_t>(got)))) return {};
    }
}

}  // namespace

base::Result<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path, std::size_t limit) {
    struct stat status {};
    std::error_code error;
    const FileDescriptor file = OpenRegularFile(path, status, error);
    if (file.get() < 0) return error;
    if (static_cast<std::uint64_t>(status.st_size) > limit) return std::make_error_code(std::errc::file_too_large);

    // The size is a hint only: the file may change while it is read.
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(status.st_size));
    bool tooLarge = false;
    error = ReadBlocks(file.get(), [&](std::span<const std::uint8_t> block) {
        tooLarge = block.size() > limit - bytes.size();
        if (!tooLarge) bytes.insert(bytes.end(), block.begin(), block.end());
        return !tooLarge;
    });
    if (error) return error;
    if (tooLarge) return std::make_error_code(std::errc::file_too_large);
    return bytes;
}

base::Result<FileBytes> ReadFileBytes(const std::string& path, std::size_t limit,
                                      const std::function<void(std::uint64_t)>& beforeBlock) {
    struct stat atOpen {};
    std::error_code error;
    const FileDescriptor file = OpenRegularFile(path, atOpen, error);
    if (file.get() < 0) return error;
    const auto size = static_cast<std::uint64_t>(atOpen.st_size);
    if (size > limit) return std::make_error_code(std::errc::file_too_large);

    FileBytes read;
    // Left uninitialised: every byte kept is one the file gave.
    read.data_.reset(new (std::nothrow) std::uint8_t[std::max<std::uint64_t>(size, 1)]);
    if (!read.data_) return std::make_error_code(std::errc::not_enough_memory);
    // Large blocks keep the system calls few; each goes straight where it is kept.
    constexpr std::size_t kBlock = std::size_t{1} << 20;
    std::size_t got = 0;
    bool ended = false;
    while (got < size) {
        if (beforeBlock) beforeBlock(got);
        const ssize_t count = ::read(file.get(), read.data_.get() + got, std::min<std::uint64_t>(kBlock, size - got));
        if (count < 0) {
            if (errno == EINTR) continue;
            return base::ErrnoCode(errno);
        }
        if (count == 0) {
            ended = true;
            break;
        }
        got += static_cast<std::size_t>(count);
    }
    read.size_ = got;
    if (ended) {
        read.change_ = FileBytes::Change::CutShort;
        return read;
    }
    if (beforeBlock) beforeBlock(got);
    std::uint8_t beyond = 0;
    ssize_t more = 0;
    do more = ::read(file.get(), &beyond, 1);
    while (more < 0 && errno == EINTR);
    struct stat afterRead {};
    const bool stillTheSame = more == 0 && ::fstat(file.get(), &afterRead) == 0 &&
                              afterRead.st_size == atOpen.st_size &&
                              afterRead.st_mtim.tv_sec == atOpen.st_mtim.tv_sec &&
                              afterRead.st_mtim.tv_nsec == atOpen.st_mtim.tv_nsec;
    if (!stillTheSame) read.change_ = FileBytes::Change::Rewritten;
    return read;
}

std::error_code ReadFileInBlocks(const std::string& path,
                                 const std::function<bool(std::span<const std::uint8_t>)>& consume) {
    struct stat status {};
    std::error_code error;
    const FileDescriptor file = OpenRegularFile(path, status, error);
    return file.get() < 0 ? error : ReadBlocks(file.get(), consume);
}

}  // namespace io
