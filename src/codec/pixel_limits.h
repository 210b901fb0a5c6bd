#pragma once
// Every decoder refuses pictures whose size is unreasonable before it allocates.
// The cap allows any real thumbnail or photograph (up to 16384 per side, 64 megapixels)
// while keeping width × height × 4 and the canvas arithmetic far from overflow.

#include <cstdint>
#include <optional>
#include <string>

#include "codec/decode_error.h"

namespace codec {

inline constexpr std::int64_t MaxSide = 16384;
inline constexpr std::int64_t MaxPixels = std::int64_t{64} * 1024 * 1024;

constexpr bool SizeWithinLimits(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= MaxSide && height <= MaxSide &&
           width * height <= MaxPixels;
}

// Why a picture of the size its header (`header`, "PNG header") states cannot be decoded:
// a side of 0 or less is damage in that header; a side over MaxSide, or more than MaxPixels
// in all, is too large. Nothing when the size is within the limits.
inline std::optional<DecodeError> SizeRefusal(std::int64_t width, std::int64_t height, const std::string& header) {
    if (width <= 0 || height <= 0) return DecodeError::Damaged(header);
    DecodeError::Limit limit = DecodeError::Limit::None;
    if (width > MaxSide || height > MaxSide) limit = DecodeError::Limit::Side;
    else if (width * height > MaxPixels) limit = DecodeError::Limit::Pixels;
    if (limit == DecodeError::Limit::None) return std::nullopt;
    return DecodeError{DecodeError::Kind::TooLarge, {}, width, height, limit};
}

}  // namespace codec
