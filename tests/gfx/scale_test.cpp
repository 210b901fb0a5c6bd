/*
 * Tests DrawPictureScaled, which draws a picture resized into a destination rectangle of an Image,
 * optionally limited to a clip Rect. Filled and CountDifferent build flat images and count stray
 * pixels, so the tests can check that exactly the rectangle changes. AreaMean computes in doubles
 * the area mean that each shrunk pixel must come within 1 of. The cases cover empty input,
 * int64-sized rectangles, exact copies and clipping.
 */
#include "gfx/scale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <vector>

#include "support/noise_image.h"

namespace gfx {
namespace {

Image Filled(int w, int h, int channels, std::uint8_t value) {
    Image image(w, h, channels);
    // Fills stride × h bytes, covering every row in full.
    std::fill(image.data(), image.data() + image.stride() * h, value);
    return image;
}

// Pixels of `image` inside [x0, x1) × [y0, y1) that differ from `value` (first channel).
int CountDifferent(const Image& image, int x0, int y0, int x1, int y1, std::uint8_t value) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) count += image.pixel(x, y)[0] != value;
    return count;
}

TEST(ScaledDrawing, FillsExactlyTheRectangleWhetherShrinkingOrGrowing) {
    struct Case {
        int pictureWidth, pictureHeight;
    };
    // Shrinking (50 × 40), growing (3 × 2, 1 × 1) and mixed (7 × 90) pictures must all fill the 11
    // × 13 rectangle at (2, 3), which is columns 2–12 and rows 3–15, and leave the four strips
    // around it at 0.
    for (const Case c : {Case{50, 40}, Case{3, 2}, Case{1, 1}, Case{7, 90}}) {
        Image target = Filled(20, 20, 3, 0);
        DrawPictureScaled(target, Filled(c.pictureWidth, c.pictureHeight, 3, 180), 2, 3, 11, 13);
        EXPECT_EQ(CountDifferent(target, 2, 3, 13, 16, 180), 0) << c.pictureWidth;
        EXPECT_EQ(CountDifferent(target, 0, 0, 20, 3, 0), 0);
        EXPECT_EQ(CountDifferent(target, 0, 16, 20, 20, 0), 0);
        EXPECT_EQ(CountDifferent(target, 0, 0, 2, 20, 0), 0);
        EXPECT_EQ(CountDifferent(target, 13, 0, 20, 20, 0), 0);
    }
}

TEST(ScaledDrawing, ShrinkingAveragesTheCoveredArea) {
    Image picture(4, 1, 3);
    const std::uint8_t values[4] = {0, 100, 200, 40};
    for (int x = 0; x < 4; ++x) picture.pixel(x, 0)[0] = values[x];
    Image target(2, 1, 3);
    DrawPictureScaled(target, picture, 0, 0, 2, 1);
    // Each target pixel covers two picture pixels: (0 + 100) / 2 = 50 and (200 + 40) / 2 = 120.
    EXPECT_EQ(target.pixel(0, 0)[0], 50);
    EXPECT_EQ(target.pixel(1, 0)[0], 120);
}

TEST(ScaledDrawing, EmptyRectanglesAndPicturesDrawNothing) {
    const Image before = Filled(5, 5, 3, 7);
    Image target = before;
    // A zero width, a negative height and an empty picture each leave the target unchanged.
    DrawPictureScaled(target, Filled(2, 2, 3, 200), 0, 0, 0, 5);
    DrawPictureScaled(target, Filled(2, 2, 3, 200), 0, 0, 5, -1);
    DrawPictureScaled(target, Image(), 0, 0, 5, 5);
    EXPECT_EQ(target, before);
}

TEST(ScaledDrawing, HugeRectanglesOnlyComputeTheVisiblePart) {
    constexpr std::int64_t Big = std::numeric_limits<std::int64_t>::max();
    Image target = Filled(8, 8, 3, 0);
    // Starting at −Big/2 and Big wide, the rectangle spans the whole 8 × 8 target, so every pixel
    // takes the picture's 90 even though the picture has four channels and the target three.
    DrawPictureScaled(target, Filled(3, 3, 4, 90), -Big / 2, -Big / 2, Big, Big);
    EXPECT_EQ(CountDifferent(target, 0, 0, 8, 8, 90), 0);
    Image untouched = Filled(8, 8, 3, 0);
    // Two short of the int64 maximum puts the rectangle right of the target; its far edge, Big − 2
    // + Big, lies beyond int64, and the target must stay unchanged.
    DrawPictureScaled(untouched, Filled(3, 3, 3, 90), Big - 2, 0, Big, 8);
    EXPECT_EQ(untouched, Filled(8, 8, 3, 0));
}

using testing_support::Noise;

// The exact area mean, in real numbers: view pixel (vx, vy) covers the picture area
// [vx·W/w, (vx + 1)·W/w) × [vy·H/h, (vy + 1)·H/h).
double AreaMean(const Image& picture, int w, int h, int vx, int vy, int channel) {
    const auto overlap = [](double a0, double a1, double b0, double b1) {
        return std::max(0.0, std::min(a1, b1) - std::max(a0, b0));
    };
    // Picture pixels per view pixel along each axis; for 4 picture columns into 2, sx = 2 and view
    // column 1 covers [2, 4).
    const double sx = static_cast<double>(picture.width()) / w;
    const double sy = static_cast<double>(picture.height()) / h;
    double sum = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const double wy = overlap(vy * sy, (vy + 1) * sy, y, y + 1);
        // Rows outside the view pixel's span add nothing, so their columns are skipped.
        if (wy == 0) continue;
        for (int x = 0; x < picture.width(); ++x) {
            const double wx = overlap(vx * sx, (vx + 1) * sx, x, x + 1);
            sum += wx * wy * picture.pixel(x, y)[channel];
        }
    }
    // The weights sum to the covered area sx · sy, so dividing gives the mean; in the 4 → 2
    // example, (200 + 40) / 2 = 120.
    return sum / (sx * sy);
}

struct ShrinkCase {
    const char* label;
    int pictureWidth, pictureHeight, channels;
    int width, height;
};

class ScaledShrinking : public testing::TestWithParam<ShrinkCase> {};

TEST_P(ScaledShrinking, IsTheAreaMeanWithinOne) {
    const ShrinkCase& c = GetParam();
    const Image picture = Noise(c.pictureWidth, c.pictureHeight, c.channels, 11);
    Image target(c.width, c.height, 3);
    DrawPictureScaled(target, picture, 0, 0, c.width, c.height);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            for (int channel = 0; channel < 3; ++channel) {
                const double exact = AreaMean(picture, c.width, c.height, x, y, channel);
                // A difference of up to 1 allows for rounding to whole bytes; only the three
                // colour channels are compared, so a fourth picture channel plays no part.
                ASSERT_LE(std::abs(target.pixel(x, y)[channel] - exact), 1.0)
                    << "pixel " << x << ", " << y << " channel " << channel;
            }
}

// Each label becomes its test's name through the lambda; 200 columns into 9 gives each target
// pixel over 22 picture columns.
INSTANTIATE_TEST_SUITE_P(
    Table, ScaledShrinking,
    testing::Values(ShrinkCase{"same_size_is_a_copy", 7, 5, 3, 7, 5},
                    ShrinkCase{"slightly", 41, 23, 3, 37, 21},
                    ShrinkCase{"like_4k_into_a_full_hd_window", 96, 54, 3, 41, 23},
                    ShrinkCase{"to_one_pixel", 13, 9, 3, 1, 1},
                    ShrinkCase{"one_row", 100, 1, 3, 7, 1},
                    ShrinkCase{"one_column", 1, 50, 3, 1, 3},
                    ShrinkCase{"alpha_ignored", 29, 31, 4, 10, 17},
                    ShrinkCase{"many_taps", 200, 3, 3, 9, 2}),
    [](const testing::TestParamInfo<ShrinkCase>& info) { return std::string(info.param.label); });

TEST(ScaledDrawing, SameSizeCopiesExactly) {
    const Image picture = Noise(9, 4, 3, 5);
    Image target(9, 4, 3);
    DrawPictureScaled(target, picture, 0, 0, 9, 4);
    EXPECT_EQ(target, picture);
}

TEST(ScaledDrawing, ClippedDrawingGivesTheWholeDrawingsPixelsInsideOnly) {
    const Image picture = Noise(61, 37, 3, 3);
    Image whole = Filled(30, 20, 3, 0);
    DrawPictureScaled(whole, picture, 2, 1, 25, 17);
    Image clipped = Filled(30, 20, 3, 0);
    const Rect clip{5, 4, 19, 9};
    DrawPictureScaled(clipped, picture, 2, 1, 25, 17, clip);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            const bool inside = x >= clip.x0 && x < clip.x1 && y >= clip.y0 && y < clip.y1;
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(clipped.pixel(x, y)[c], inside ? whole.pixel(x, y)[c] : 0) << x << ", " << y;
        }
}

}  // namespace
}  // namespace gfx
