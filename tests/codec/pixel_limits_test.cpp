/*
 * Checks codec::SizeWithinLimits against a table of widths and heights. Sizes up to the side cap
 * and the pixel cap pass; zero, negative, one past either cap and a product that overflows 64 bits
 * fail.
 */
#include "codec/pixel_limits.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct SizeCase {
    const char* label;
    std::int64_t width, height;
    bool allowed;
};

TEST(PixelLimits, AllowsRealPicturesAndRefusesTheRest) {
    const SizeCase cases[] = {
        {"1x1", 1, 1, true},
        {"widest strip", codec::MaxSide, 1, true},
        {"cap exactly", codec::MaxSide, codec::MaxPixels / codec::MaxSide, true},
        {"one row over the cap", codec::MaxSide, codec::MaxPixels / codec::MaxSide + 1, false},
        {"zero width", 0, 1, false},
        {"zero height", 1, 0, false},
        {"negative", -5, 10, false},
        {"side too long", codec::MaxSide + 1, 1, false},
        {"huge both", INT64_MAX, INT64_MAX, false},
    };
    // The label goes into the failure message, so a failing row names itself while the other rows
    // still run.
    for (const SizeCase& c : cases) EXPECT_EQ(codec::SizeWithinLimits(c.width, c.height), c.allowed) << c.label;
}

}  // namespace
