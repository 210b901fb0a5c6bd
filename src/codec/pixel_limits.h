#pragma once
// Every decoder refuses pictures whose size is unreasonable before it allocates.
// The cap allows any real thumbnail or photograph (up to 16384 per side, 64 megapixels)
// while keeping width × height × 4 and the canvas arithmetic far from overflow.

#include <cstdint>

namespace codec {

inline constexpr std::int64_t MaxSide = 16384;
inline constexpr std::int64_t MaxPixels = std::int64_t{64} * 1024 * 1024;

constexpr bool SizeWithinLimits(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= MaxSide && height <= MaxSide &&
           width * height <= MaxPixels;
}

}  // namespace codec
