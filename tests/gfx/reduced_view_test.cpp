// The reduced view of a frame, kept up to date from what changed: after any sequence of
// changes it must equal a whole new reduction of the frame, byte for byte.
#include "gfx/reduced_view.h"

#include <gtest/gtest.h>

#include <random>

#include "gfx/scale.h"
#include "support/noise_image.h"

namespace gfx {
namespace {

using testing_support::Noise;

// DrawPictureScaled over the whole view is the result each incremental update must equal.
Image WholeReduction(const Image& frame, int w, int h) {
    Image view(w, h, 3);
    DrawPictureScaled(view, frame, 0, 0, w, h);
    return view;
}

TEST(ChangedArea, BoundsEveryDifferingPixel) {
    const Image base = Noise(20, 10, 3, 1);
    EXPECT_TRUE(ChangedArea(base, base).empty());

    struct Case {
        const char* label;
        std::vector<std::pair<int, int>> changed;
        Rect expected;
    };
    for (const Case& c : {Case{"one_pixel", {{4, 3}}, {4, 3, 5, 4}},
                          Case{"corners", {{0, 0}, {19, 9}}, {0, 0, 20, 10}},
                          Case{"last_column_only", {{19, 2}, {19, 7}}, {19, 2, 20, 8}},
                          Case{"spread", {{12, 1}, {3, 5}, {15, 6}}, {3, 1, 16, 7}}}) {
        Image changed = base;
        // Only the last channel changes, so detection must compare every channel, not just the
        // first.
        for (const auto& [x, y] : c.changed) changed.pixel(x, y)[2] ^= 0x40;  // last channel only
        // Rects are left, top, right, bottom with the far edges exclusive: pixel (4, 3) gives {4,
        // 3, 5, 4}.
        EXPECT_EQ(ChangedArea(base, changed), c.expected) << c.label;
    }
}

TEST(ReducedView, FollowsChangesAsAWholeReductionWould) {
    // 97 × 61 to 41 × 26 has no whole-number ratio, so changed areas map onto partial view pixels.
    constexpr int W = 97, H = 61, w = 41, h = 26;
    Image frame = Noise(W, H, 3, 2);
    ReducedView view;
    EXPECT_EQ(view.update(frame, w, h), WholeReduction(frame, w, h));

    std::mt19937 random(9);
    for (int step = 0; step < 40; ++step) {
        // A label-like block somewhere, sometimes touching an edge.
        const int bw = 1 + static_cast<int>(random() % 30), bh = 1 + static_cast<int>(random() % 20);
        // The ranges keep each block inside the frame while letting it reach any edge.
        const int bx = static_cast<int>(random() % (W - bw + 1)), by = static_cast<int>(random() % (H - bh + 1));
        const auto value = static_cast<std::uint8_t>(random());
        for (int y = by; y < by + bh; ++y)
            for (int x = bx; x < bx + bw; ++x) frame.pixel(x, y)[step % 3] = value;
        ASSERT_EQ(view.update(frame, w, h), WholeReduction(frame, w, h)) << "step " << step;
    }
}

TEST(ReducedView, StartsAfreshOnANewSizeAndRefusesEnlarging) {
    ReducedView view;
    const Image small = Noise(30, 20, 3, 4);
    const Image large = Noise(60, 40, 4, 5);
    view.update(small, 10, 10);
    // The first update used another frame size, so the view must be recomputed, not patched.
    EXPECT_EQ(view.update(large, 10, 10), WholeReduction(large, 10, 10));
    EXPECT_EQ(view.update(large, 13, 7), WholeReduction(large, 13, 7));
    // 31 columns exceed the frame's 30, so the view is refused as empty, as for a zero size or an
    // empty frame.
    EXPECT_TRUE(view.update(small, 31, 10).empty());
    EXPECT_TRUE(view.update(small, 0, 10).empty());
    EXPECT_TRUE(view.update(Image(), 1, 1).empty());
    EXPECT_EQ(view.update(small, 30, 20), small) << "the frame's own size is a copy";
}

}  // namespace
}  // namespace gfx
