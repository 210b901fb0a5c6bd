#pragma once
// Reading regular files. A path that does not exist, cannot be read, or is not a regular
// file (a pipe would block, a device never ends) gives nothing.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace io {

inline constexpr std::size_t DefaultReadLimit = std::size_t{1} << 30;  // 1 GiB

// The whole file in memory; nothing when it is larger than `limit` bytes (so a huge file
// cannot exhaust memory).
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

// Hands the file to `consume` block by block (each block valid only during the call)
// until the end, or until `consume` returns false. Memory stays bounded by the block
// size, whatever the file's length. 0 once done, else the system's error number, as for
// ReadWholeFileOrError; blocks handed over before a failed read have been consumed.
int ReadFileInBlocks(const std::string& path, const std::function<bool(std::span<const std::uint8_t>)>& consume);

}  // namespace io
