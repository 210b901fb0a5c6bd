#pragma once
// Reads a whole file into memory. Nothing (std::nullopt) when it does not exist, cannot
// be read, or is larger than `limit` bytes (so a stray device or huge file cannot
// exhaust memory).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace io {

inline constexpr std::size_t DefaultReadLimit = std::size_t{1} << 30;  // 1 GiB

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path,
                                                       std::size_t limit = DefaultReadLimit);

}  // namespace io
