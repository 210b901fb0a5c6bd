#pragma once
// A colour with straight alpha, one byte a channel.

#include <cstdint>

namespace gfx {

struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;
    bool operator==(const Rgba&) const = default;
};

// A packed colour (red + green × 256 + blue × 65536, red in the lowest byte); only the
// low three bytes are read. The alpha is given separately.
constexpr Rgba UnpackColour(std::int64_t packed, std::uint8_t alpha = 255) {
    const auto bits = static_cast<std::uint64_t>(packed);
    return {static_cast<std::uint8_t>(bits & 0xFF), static_cast<std::uint8_t>((bits >> 8) & 0xFF),
            static_cast<std::uint8_t>((bits >> 16) & 0xFF), alpha};
}

// The packed form of a colour: red + green × 256 + blue × 65536.
constexpr std::int64_t PackColour(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return std::int64_t{r} + std::int64_t{g} * 256 + std::int64_t{b} * 65536;
}

}  // namespace gfx
