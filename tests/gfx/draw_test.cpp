/*
 * Checks the drawing routines on small images: a plain picture copy clipped at each edge, alpha
 * blending onto three- and four-channel targets, box fills with clamped opacity, and Grab's
 * cropping. Numbered writes each pixel's own coordinates into its colour, so the expected byte at
 * any target position follows from the placement. The int64 extremes put each routine's position
 * arithmetic where a naive sum would overflow.
 */
#include "gfx/draw.h"

#include <gtest/gtest.h>

#include <limits>

namespace gfx {
namespace {

constexpr std::int64_t Big = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t Small = std::numeric_limits<std::int64_t>::min();

Image Filled(int w, int h, int channels, std::uint8_t value) {
    Image image(w, h, channels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c) image.pixel(x, y)[c] = value;
    return image;
}

// A picture whose every pixel tells where it came from.
Image Numbered(int w, int h, int channels) {
    Image image(w, h, channels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* px = image.pixel(x, y);
            // Coordinates plus one give red 1 to 4 and green 1 to 3 here, never the background's
            // 9, so a covered pixel cannot pass for an untouched one.
            px[0] = static_cast<std::uint8_t>(x + 1);
            px[1] = static_cast<std::uint8_t>(y + 1);
            px[2] = 77;
            if (channels == 4) px[3] = 0;  // alpha must not matter for a plain draw
        }
    return image;
}

struct Placement {
    const char* label;
    std::int64_t x;
    std::int64_t y;
};

class PlainDrawing : public testing::TestWithParam<Placement> {};

TEST_P(PlainDrawing, CopiesColoursClippedAtEveryEdge) {
    const Placement& p = GetParam();
    // The four-channel picture lands on a three-channel target, so the copy also drops alpha.
    Image target = Filled(6, 5, 3, 9);
    const Image picture = Numbered(4, 3, 4);
    DrawPicture(target, picture, p.x, p.y);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            // Far placements skip the subtraction, since x − Small would overflow int64, and
            // expect no covered pixel. For "left" (−2, 1), pixel (0, 1) gives sx = 2, sy = 0: red
            // 3, green 1.
            const bool near = p.x < 100 && p.y < 100 && p.x > -100 && p.y > -100;
            const std::int64_t sx = near ? x - p.x : -1;
            const std::int64_t sy = near ? y - p.y : -1;
            const bool covered = sx >= 0 && sx < 4 && sy >= 0 && sy < 3;
            const std::uint8_t* px = target.pixel(x, y);
            if (covered) {
                EXPECT_EQ(px[0], sx + 1) << x << ',' << y;
                EXPECT_EQ(px[1], sy + 1) << x << ',' << y;
                EXPECT_EQ(px[2], 77);
            } else {
                EXPECT_EQ(px[0], 9) << x << ',' << y;
            }
        }
}

// A 4 × 3 picture placed at "corner" (−3, −2) on the 6 × 5 target shows only picture pixel (3, 2),
// at target (0, 0).
INSTANTIATE_TEST_SUITE_P(
    Edges, PlainDrawing,
    testing::Values(Placement{"inside", 1, 1}, Placement{"left", -2, 1}, Placement{"right", 4, 1},
                    Placement{"top", 1, -2}, Placement{"bottom", 1, 3}, Placement{"corner", -3, -2},
                    Placement{"far_right", Big, 0}, Placement{"far_left", Small, Small},
                    Placement{"far_down", 0, Big - 1}),
    [](const testing::TestParamInfo<Placement>& info) { return std::string(info.param.label); });

TEST(AlphaDrawing, ThreeChannelTargetUsesScaledAlpha) {
    Image picture(1, 1, 4);
    const std::uint8_t source[4] = {200, 100, 0, 128};
    std::copy(source, source + 4, picture.data());
    struct Case {
        int opacity;
        std::uint8_t r, g, b;
    };
    // h = o × a / 255; channel = (s × h + t × (255 − h)) / 255 over target (0, 50, 255).
    for (const Case c : {Case{255, 100, 75, 127}, Case{128, 50, 62, 191}, Case{0, 0, 50, 255}}) {
        Image target(1, 1, 3);
        const std::uint8_t start[3] = {0, 50, 255};
        std::copy(start, start + 3, target.data());
        // Opacity 128 gives h = 128 × 128 / 255 = 64, then red 200 × 64 / 255 = 50, green (6400 +
        // 50 × 191) / 255 = 62, blue 191; opacity 0 leaves the target as it was.
        DrawPictureAlpha(target, picture, 0, 0, c.opacity);
        EXPECT_EQ(target.data()[0], c.r) << c.opacity;
        EXPECT_EQ(target.data()[1], c.g) << c.opacity;
        EXPECT_EQ(target.data()[2], c.b) << c.opacity;
    }
}

TEST(AlphaDrawing, FourChannelTargetUsesStraightOver) {
    Image picture(2, 1, 4);
    const std::uint8_t source[8] = {200, 100, 0, 128, 10, 20, 30, 0};
    std::copy(source, source + 8, picture.data());
    Image target(2, 1, 4);
    const std::uint8_t start[8] = {0, 50, 255, 100, 1, 2, 3, 4};
    std::copy(start, start + 8, target.data());
    DrawPictureAlpha(target, picture, 0, 0);
    // alpha (128 × 255 + 127 × 100) / 255 = 177; red 200 × 128 × 255 / 45340 = 143.
    const std::uint8_t expected[8] = {143, 85, 71, 177, 1, 2, 3, 4};
    // Green is (100 × 128 × 255 + 50 × 100 × 127) / 45340 = 85; the second source pixel has alpha
    // 0, so bytes 1, 2, 3, 4 stay.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(target.data()[i], expected[i]) << i;

    // Over a zero target the result alpha is the source's 128, so the colour comes back exactly.
    Image clear(1, 1, 4);
    DrawPictureAlpha(clear, picture, 0, 0);
    const std::uint8_t takesSource[4] = {200, 100, 0, 128};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(clear.data()[i], takesSource[i]) << i;
}

TEST(BoxFill, BlendsByOpacity) {
    struct Case {
        int alpha;
        std::uint8_t expected;
    };
    // (100 × (255 − α) + 200 × α) / 255; opacities outside 0 … 255 are clamped.
    for (const Case c : {Case{0, 100}, Case{128, 150}, Case{255, 200}, Case{-7, 100}, Case{1000, 200}}) {
        Image target = Filled(3, 3, 3, 100);
        // A 1 × 1 box at (1, 1); the colour's own alpha of 0 does not stop the fill, only the
        // opacity argument weighs. Opacity 128: (12700 + 25600) / 255 = 150.
        FillBoxAlpha(target, 1, 1, 1, 1, Rgba{200, 200, 200, 0}, c.alpha);
        EXPECT_EQ(target.pixel(1, 1)[0], c.expected) << c.alpha;
        EXPECT_EQ(target.pixel(0, 0)[0], 100);
        EXPECT_EQ(target.pixel(2, 2)[0], 100);
    }
}

// Boxes are position and size: Small + Big = −1, so the first box ends before the target; −5 + Big
// would exceed int64 if summed, yet the box must still cover the whole target.
TEST(BoxFill, HugeRectanglesClipWithoutOverflow) {
    Image target = Filled(4, 4, 3, 0);
    FillBoxAlpha(target, Small, Small, Big, Big, Rgba{255, 255, 255, 255}, 255);  // ends at −1
    EXPECT_EQ(target, Filled(4, 4, 3, 0));
    FillBoxAlpha(target, -5, -5, Big, Big, Rgba{255, 255, 255, 255}, 255);
    EXPECT_EQ(target, Filled(4, 4, 3, 255));
}

TEST(Grab, CopiesTheVisiblePartOfTheRectangle) {
    const Image picture = Numbered(5, 4, 3);
    // Columns 3 to 12 and rows −1 to 1 clip to columns 3–4 and rows 0–1, so part pixel (0, 0) is
    // source (3, 0): red 4, green 1.
    const Image part = Grab(picture, 3, -1, 10, 3);
    ASSERT_EQ(part.width(), 2);
    ASSERT_EQ(part.height(), 2);
    EXPECT_EQ(part.pixel(0, 0)[0], 4);
    EXPECT_EQ(part.pixel(0, 0)[1], 1);
    EXPECT_EQ(part.pixel(1, 1)[0], 5);
    EXPECT_TRUE(Grab(picture, 0, 0, 0, 4).empty());
    EXPECT_TRUE(Grab(picture, Big, Big, Big, Big).empty());
    EXPECT_EQ(Grab(picture, 0, 0, 5, 4), picture);
}

}  // namespace
}  // namespace gfx
