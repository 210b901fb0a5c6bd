#pragma once
// Arithmetic on settings values, which may be any 64-bit integer: work in 128 bits, where
// no sum or product of two of them overflows, then bring the result back saturated.

#include <algorithm>
#include <cstdint>
#include <limits>

namespace core {

using Wide = __int128;

// `value` clamped to the 64-bit range.
inline std::int64_t Saturate(Wide value) {
    constexpr Wide lo = std::numeric_limits<std::int64_t>::min();
    constexpr Wide hi = std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(std::clamp(value, lo, hi));
}

}  // namespace core
