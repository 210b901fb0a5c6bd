#include "io/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "io/file_descriptor.h"

namespace io {

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path, std::size_t limit) {
    WholeFile file = ReadWholeFileOrError(path, limit);
    if (file.error != 0) return std::nullopt;
    return std::move(file.bytes);
}

WholeFile ReadWholeFileOrError(const std::string& path, std::size_t limit) {
    // Non-blocking, so that opening a named pipe cannot wait for a writer; anything but a
    // regular file (pipe, device, folder) is refused before a byte is read.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) return {{}, errno};
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) return {{}, errno};
    if (!S_ISREG(status.st_mode)) return {{}, S_ISDIR(status.st_mode) ? EISDIR : ENODEV};
    if (static_cast<std::uint64_t>(status.st_size) > limit) return {{}, EFBIG};

    // The size is a hint only: the file may change while it is read.
    WholeFile whole;
    whole.bytes.reserve(static_cast<std::size_t>(status.st_size));
    std::uint8_t chunk[1 << 16];
    for (;;) {
        const ssize_t got = ::read(file.get(), chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            return {{}, errno};
        }
        if (got == 0) break;
        if (static_cast<std::size_t>(got) > limit - whole.bytes.size()) return {{}, EFBIG};
        whole.bytes.insert(whole.bytes.end(), chunk, chunk + got);
    }
    return whole;
}

}  // namespace io
