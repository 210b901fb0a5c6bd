#pragma once
// The one loop that hands bytes to the system until all are written.
//
// A write interrupted by a signal is retried; a write that takes no byte is an error
// (EIO), never a reason to try again forever; any other failure is returned as the
// system's reason. An empty error code means every byte went.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <span>
#include <system_error>

namespace publish {

// At the file's current position.
[[nodiscard]] std::error_code WriteAll(int fd, std::span<const std::uint8_t> bytes);
// From `offset` on, leaving the file's position alone.
[[nodiscard]] std::error_code WriteAllAt(int fd, std::span<const std::uint8_t> bytes, off_t offset);

// The loop itself, over one step that writes from the start of what is left and answers
// like write(2): the number of bytes taken, or −1 with errno set. Both above use it.
using WriteStep = std::function<ssize_t(std::span<const std::uint8_t> rest)>;
[[nodiscard]] std::error_code WriteAllBy(std::span<const std::uint8_t> bytes, const WriteStep& step);

}  // namespace publish
