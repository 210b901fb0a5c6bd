#pragma once
// The integer blend rules of the drawing layer, one helper per rule. Every division
// truncates (drops the remainder). Channel values, alphas and opacities are 0 … 255;
// callers clamp before calling. Each helper equals its plain formula exactly over its
// whole input range (the tests check that), so fast code may use them freely.

#include <cstdint>

namespace gfx {

// v / 255, truncating, for 0 ≤ v ≤ 65534 (every blend sum here is at most 255 × 255).
constexpr std::uint32_t Div255(std::uint32_t v) {
    return (v + 1 + (v >> 8)) >> 8;
}

// The weighted mix of two channels: (source × w + target × (255 − w)) / 255.
// Used by the alpha box fill (w = box opacity), alpha pictures on three channels
// (w = effective alpha) and text coverage blends.
constexpr std::uint8_t MixChannel(std::uint32_t source, std::uint32_t target, std::uint32_t w) {
    return static_cast<std::uint8_t>(Div255(source * w + target * (255 - w)));
}

// The effective alpha of a picture pixel drawn with an opacity factor: o × a / 255.
constexpr std::uint32_t ScaleAlpha(std::uint32_t opacity, std::uint32_t alpha) {
    return Div255(opacity * alpha);
}

// Straight-alpha "over" onto a four-channel target, new alpha:
// (a × 255 + (255 − a) × t) / 255.
constexpr std::uint8_t OverAlpha(std::uint32_t a, std::uint32_t t) {
    return static_cast<std::uint8_t>(Div255(a * 255 + (255 - a) * t));
}

// Straight-alpha "over", new colour channel: kept where a = 0, the source's where t = 0,
// otherwise (s × a × 255 + d × t × (255 − a)) / (a × 255 + (255 − a) × t).
constexpr std::uint8_t OverChannel(std::uint32_t s, std::uint32_t a, std::uint32_t d,
                                   std::uint32_t t) {
    if (a == 0) return static_cast<std::uint8_t>(d);
    if (t == 0) return static_cast<std::uint8_t>(s);
    const std::uint32_t weight = a * 255 + (255 - a) * t;
    return static_cast<std::uint8_t>((s * a * 255 + d * t * (255 - a)) / weight);
}

}  // namespace gfx
