#include "gfx/scale.h"

#include <gtest/gtest.h>

#include <limits>

namespace gfx {
namespace {

Image Filled(int w, int h, int channels, std::uint8_t value) {
    Image image(w, h, channels);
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
    EXPECT_EQ(target.pixel(0, 0)[0], 50);
    EXPECT_EQ(target.pixel(1, 0)[0], 120);
}

TEST(ScaledDrawing, EmptyRectanglesAndPicturesDrawNothing) {
    const Image before = Filled(5, 5, 3, 7);
    Image target = before;
    DrawPictureScaled(target, Filled(2, 2, 3, 200), 0, 0, 0, 5);
    DrawPictureScaled(target, Filled(2, 2, 3, 200), 0, 0, 5, -1);
    DrawPictureScaled(target, Image(), 0, 0, 5, 5);
    EXPECT_EQ(target, before);
}

TEST(ScaledDrawing, HugeRectanglesOnlyComputeTheVisiblePart) {
    constexpr std::int64_t Big = std::numeric_limits<std::int64_t>::max();
    Image target = Filled(8, 8, 3, 0);
    DrawPictureScaled(target, Filled(3, 3, 4, 90), -Big / 2, -Big / 2, Big, Big);
    EXPECT_EQ(CountDifferent(target, 0, 0, 8, 8, 90), 0);
    Image untouched = Filled(8, 8, 3, 0);
    DrawPictureScaled(untouched, Filled(3, 3, 3, 90), Big - 2, 0, Big, 8);
    EXPECT_EQ(untouched, Filled(8, 8, 3, 0));
}

}  // namespace
}  // namespace gfx
