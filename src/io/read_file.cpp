#include "io/read_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <utility>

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

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        MappedFile gone(std::move(*this));
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

MappedFile::~MappedFile() {
    if (data_) ::munmap(const_cast<std::uint8_t*>(data_), size_);
}

base::Result<MappedFile> MapFile(const std::string& path, std::size_t limit) {
    struct stat status {};
    std::error_code error;
    const FileDescriptor file = OpenRegularFile(path, status, error);
    if (file.get() < 0) return error;
    const auto size = static_cast<std::uint64_t>(status.st_size);
    if (size > limit) return std::make_error_code(std::errc::file_too_large);
    if (size == 0) return MappedFile();  // nothing to map; mmap refuses a length of 0
    void* data = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_PRIVATE, file.get(), 0);
    if (data == MAP_FAILED) return base::ErrnoCode(errno);
    // Decoders read from the start on; the system may read ahead.
    ::madvise(data, static_cast<std::size_t>(size), MADV_SEQUENTIAL);
    return MappedFile(static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(size));
}

std::error_code ReadFileInBlocks(const std::string& path,
                                 const std::function<bool(std::span<const std::uint8_t>)>& consume) {
    struct stat status {};
    std::error_code error;
    const FileDescriptor file = OpenRegularFile(path, status, error);
    return file.get() < 0 ? error : ReadBlocks(file.get(), consume);
}

}  // namespace io
