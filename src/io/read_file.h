#pragma once
// Reads a whole regular file into memory. Nothing (std::nullopt) when it does not exist,
// cannot be read, is not a regular file (a pipe would block, a device never ends), or is
// larger than `limit` bytes (so a huge file cannot exhaust memory).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace io {

inline constexpr std::size_t DefaultReadLimit = std::size_t{1} << 30;  // 1 GiB

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path,
                                                       std::size_t limit = DefaultReadLimit);

// The same, telling why it failed: `error` is 0 when `bytes` hold the whole file, else the
// system's error number — from opening or reading, EISDIR for a folder, ENODEV for any
// other file that is not regular (pipe, device, socket), EFBIG beyond `limit`.
struct WholeFile {
    std::vector<std::uint8_t> bytes;
    int error = 0;
};
WholeFile ReadWholeFileOrError(const std::string& path, std::size_t limit = DefaultReadLimit);

}  // namespace io
