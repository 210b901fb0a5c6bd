/*
 * Writes a whole byte span. WriteAllBy owns the retry loop, and WriteAll and WriteAllAt supply
 * only its step: write at the current position, or pwrite at an offset. The loop shrinks the span
 * by each step's count.
 */
#include "publish/write_all.h"

#include <unistd.h>

#include <cerrno>

#include "base/result.h"

namespace publish {

std::error_code WriteAllBy(std::span<const std::uint8_t> bytes, const WriteStep& step) {
    while (!bytes.empty()) {
        const ssize_t written = step(bytes);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return base::ErrnoCode(errno);
        // Nothing taken and no reason given: retrying could spin for ever.
        if (written == 0) return base::ErrnoCode(EIO);
        // A count larger than what was offered would make subspan run past the end.
        if (static_cast<std::size_t>(written) > bytes.size()) return base::ErrnoCode(EIO);
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return {};
}

std::error_code WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    return WriteAllBy(bytes, [fd](std::span<const std::uint8_t> rest) { return ::write(fd, rest.data(), rest.size()); });
}

std::error_code WriteAllAt(int fd, std::span<const std::uint8_t> bytes, off_t offset) {
    const std::size_t total = bytes.size();
    return WriteAllBy(bytes, [fd, offset, total](std::span<const std::uint8_t> rest) {
        // Bytes already taken move the offset: offset 100, total 10, rest 6 gives a pwrite at 104.
        const off_t at = offset + static_cast<off_t>(total - rest.size());
        return ::pwrite(fd, rest.data(), rest.size(), at);
    });
}

}  // namespace publish
