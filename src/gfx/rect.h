#pragma once
// Integer rectangles and clipping, safe for any 64-bit coordinates: sums saturate instead
// of overflowing, so a rectangle far outside the target simply clips to nothing.

#include <algorithm>
#include <cstdint>
#include <limits>

#include "base/wide_arithmetic.h"

namespace gfx {

using base::SaturatingAdd;
using base::SaturatingSub;

// Half-open pixel rectangle [x0, x1) × [y0, y1). Empty when x0 ≥ x1 or y0 ≥ y1.
struct Rect {
    std::int64_t x0 = 0;
    std::int64_t y0 = 0;
    std::int64_t x1 = 0;
    std::int64_t y1 = 0;

    static constexpr Rect FromSize(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) {
        return {x, y, SaturatingAdd(x, w), SaturatingAdd(y, h)};
    }
    constexpr bool empty() const { return x0 >= x1 || y0 >= y1; }
    constexpr std::int64_t width() const { return empty() ? 0 : SaturatingSub(x1, x0); }
    constexpr std::int64_t height() const { return empty() ? 0 : SaturatingSub(y1, y0); }
    constexpr Rect intersect(const Rect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace gfx
