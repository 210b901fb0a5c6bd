#pragma once
// A look designed on a picture of one size, carried to a picture of another: the label
// keeps its place and its size in proportion. The window's offer after "Load Image" and
// the command line's --design-size both scale by this one rule.

#include <cstdint>

#include "core/look/settings.h"

namespace core {

struct PictureSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool operator==(const PictureSize&) const = default;
};

// The largest design width or height taken; larger ones are refused by the command line.
inline constexpr std::int64_t MaxDesignSide = 1000000;

// `value` × to / from, rounded to the nearest whole number (halves away from zero), held
// at the 64-bit limits. from must be > 0; to ≥ 0.
std::int64_t ScaleRounded(std::int64_t value, std::int64_t to, std::int64_t from);

// `look` with xText × W′ / W, yText × H′ / H, and FontSize and Border × H′ / H, each
// rounded to the nearest whole number, Border then kept within BorderMin … BorderMax;
// every other field unchanged. `design` is W × H, `picture` W′ × H′. A design or picture
// side ≤ 0 or beyond MaxDesignSide gives `look` unchanged.
Settings ScaledLook(const Settings& look, PictureSize design, PictureSize picture);

}  // namespace core
