#pragma once
// Images of seeded random bytes: every pixel differs from its neighbours, so a filter
// that reads the wrong source pixel shows at once.

#include <cstddef>
#include <cstdint>
#include <random>

#include "gfx/image.h"

namespace testing_support {

inline gfx::Image Noise(int w, int h, int channels, unsigned seed) {
    gfx::Image image(w, h, channels);
    std::mt19937 random(seed);
    for (std::size_t i = 0; i < image.stride() * static_cast<std::size_t>(h); ++i)
        image.data()[i] = static_cast<std::uint8_t>(random());
    return image;
}

}  // namespace testing_support
