#include "io/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "io/file_descriptor.h"

namespace io {
namespace {

// Non-blocking, so that opening a named pipe cannot wait for a writer; anything but a
// regular file (pipe, device, folder) is refused before a byte is read. `status` gets
// the file's status.
FileDescriptor OpenRegularFile(const std::string& path, struct stat& status) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() >= 0 && (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))) file.Close();
    return file;
}

bool ReadBlocks(int fd, const std::function<bool(std::span<const std::uint8_t>)>& consume) {
    std::array<std::uint8_t, 1 << 16> block;
    for (;;) {
        const ssize_t got = ::read(fd, block.data(), block.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (got == 0 || !consume(std::span(block.data(), static_cast<std::size_t>(got)))) return true;
    }
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path, std::size_t limit) {
    struct stat status {};
    const FileDescriptor file = OpenRegularFile(path, status);
    if (file.get() < 0) return std::nullopt;
    if (static_cast<std::uint64_t>(status.st_size) > limit) return std::nullopt;

    // The size is a hint only: the file may change while it is read.
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(status.st_size));
    bool tooLarge = false;
    const bool read = ReadBlocks(file.get(), [&](std::span<const std::uint8_t> block) {
        tooLarge = block.size() > limit - bytes.size();
        if (!tooLarge) bytes.insert(bytes.end(), block.begin(), block.end());
        return !tooLarge;
    });
    if (!read || tooLarge) return std::nullopt;
    return bytes;
}

bool ReadFileInBlocks(const std::string& path, const std::function<bool(std::span<const std::uint8_t>)>& consume) {
    struct stat status {};
    const FileDescriptor file = OpenRegularFile(path, status);
    return file.get() >= 0 && ReadBlocks(file.get(), consume);
}

}  // namespace io
