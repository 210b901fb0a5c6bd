#include "io/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <utility>

#include "io/file_descriptor.h"

namespace io {
namespace {

// Non-blocking, so that opening a named pipe cannot wait for a writer; anything but a
// regular file (pipe, device, folder) is refused before a byte is read. `status` gets
// the file's status; on failure the descriptor is closed and `error` tells why: the
// system's reason, EISDIR for a folder, ENODEV for any other file that is not regular.
FileDescriptor OpenRegularFile(const std::string& path, struct stat& status, int& error) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) {
        error = errno;
    } else if (::fstat(file.get(), &status) != 0) {
        error = errno;
        file.Close();
    } else if (!S_ISREG(status.st_mode)) {
        error = S_ISDIR(status.st_mode) ? EISDIR : ENODEV;
        file.Close();
    }
    return file;
}

// 0 once the end is reached or `consume` declines more; else the reading error.
int ReadBlocks(int fd, const std::function<bool(std::span<const std::uint8_t>)>& consume) {
    std::array<std::uint8_t, 1 << 16> block;
    for (;;) {
        const ssize_t got = ::read(fd, block.data(), block.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (got == 0 || !consume(std::span(block.data(), static_cast<std::size_t>(got)))) return 0;
    }
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path, std::size_t limit) {
    WholeFile file = ReadWholeFileOrError(path, limit);
    if (file.error != 0) return std::nullopt;
    return std::move(file.bytes);
}

WholeFile ReadWholeFileOrError(const std::string& path, std::size_t limit) {
    struct stat status {};
    int error = 0;
    const FileDescriptor file = OpenRegularFile(path, status, error);
    if (file.get() < 0) return {{}, error};
    if (static_cast<std::uint64_t>(status.st_size) > limit) return {{}, EFBIG};

    // The size is a hint only: the file may change while it is read.
    WholeFile whole;
    whole.bytes.reserve(static_cast<std::size_t>(status.st_size));
    bool tooLarge = false;
    const int readError = ReadBlocks(file.get(), [&](std::span<const std::uint8_t> block) {
        tooLarge = block.size() > limit - whole.bytes.size();
        if (!tooLarge) whole.bytes.insert(whole.bytes.end(), block.begin(), block.end());
        return !tooLarge;
    });
    if (readError != 0) return {{}, readError};
    if (tooLarge) return {{}, EFBIG};
    return whole;
}

int ReadFileInBlocks(const std::string& path, const std::function<bool(std::span<const std::uint8_t>)>& consume) {
    struct stat status {};
    int error = 0;
    const FileDescriptor file = OpenRegularFile(path, status, error);
    return file.get() < 0 ? error : ReadBlocks(file.get(), consume);
}

}  // namespace io
