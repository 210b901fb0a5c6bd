/*
 * Checks ResampleLanczos3 against Reference, a double-precision two-dimensional sum straight from
 * the Lanczos-3 definition, to within one step per byte across shrinking, growing, single-column
 * and one-pixel cases. Further tests hold a same-size resample to a copy, a flat colour to itself,
 * transparent pixels to giving no colour, and empty input or size to an empty image. Where
 * ImageMagick's convert is on the path, its Lanczos resize of a scene must agree closely with
 * ours.
 */
#include "gfx/lanczos_resample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace gfx {
namespace {

Image Noise(int width, int height, int channels, unsigned seed) {
    Image image(width, height, channels);
    std::mt19937 random(seed);
    // Every byte of the buffer, stride × height, is filled.
    for (std::size_t i = 0; i < image.stride() * static_cast<std::size_t>(height); ++i)
        image.data()[i] = static_cast<std::uint8_t>(random());
    return image;
}

// Smooth shapes with sharp edges: what a frame looks like, unlike noise.
Image Scene(int width, int height) {
    Image image(width, height, 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = image.pixel(x, y);
            // Red is a smooth sine product, green a checkerboard of 17 × 13 cells with hard edges,
            // blue a ramp across the width.
            pixel[0] = static_cast<std::uint8_t>(128 + 120 * std::sin(0.05 * x) * std::cos(0.04 * y));
            pixel[1] = (x / 17 + y / 13) % 2 ? 220 : 30;
            pixel[2] = static_cast<std::uint8_t>((x * 255) / width);
        }
    return image;
}

// Each target pixel straight from the definition: the two-dimensional sum over every
// source pixel of L(dx / sx) · L(dy / sy), normalised, in double precision.
Image Reference(const Image& picture, int width, int height) {
    const double scaleX = static_cast<double>(picture.width()) / width;
    const double scaleY = static_cast<double>(picture.height()) / height;
    // Shrinking widens the kernel by the scale so it spans more source pixels; growing keeps it at
    // 1. Halving 40 to 20 gives scale and widen 2, and target column 0 centres at 0.5 source
    // pixels.
    const double widenX = std::max(1.0, scaleX), widenY = std::max(1.0, scaleY);
    Image out(width, height, picture.channels());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double centreX = (x + 0.5) * scaleX - 0.5, centreY = (y + 0.5) * scaleY - 0.5;
            double sums[4] = {}, total = 0;
            for (int j = 0; j < picture.height(); ++j)
                for (int i = 0; i < picture.width(); ++i) {
                    const double weight = LanczosWeight((i - centreX) / widenX) * LanczosWeight((j - centreY) / widenY);
                    // Weights are zero beyond three widened pixels, so most source pixels are
                    // skipped.
                    if (weight == 0) continue;
                    total += weight;
                    for (int c = 0; c < picture.channels(); ++c) sums[c] += weight * picture.pixel(i, j)[c];
                }
            for (int c = 0; c < picture.channels(); ++c)
                out.pixel(x, y)[c] = static_cast<std::uint8_t>(std::clamp(std::lround(sums[c] / total), 0L, 255L));
        }
    return out;
}

int LargestDifference(const Image& a, const Image& b) {
    int largest = 0;
    for (std::size_t i = 0; i < a.stride() * static_cast<std::size_t>(a.height()); ++i)
        largest = std::max(largest, std::abs(a.data()[i] - b.data()[i]));
    return largest;
}

TEST(LanczosWeight, IsTheWindowedSincOfThreeLobes) {
    EXPECT_DOUBLE_EQ(LanczosWeight(0), 1.0);
    // Zero at every nonzero integer within the three lobes and everywhere beyond them.
    for (const double x : {1.0, 2.0, -1.0, -2.0, 3.0, 3.5, -7.0}) EXPECT_NEAR(LanczosWeight(x), 0.0, 1e-12) << x;
    const double pi = std::acos(-1.0);
    for (const double x : {0.5, -1.25, 2.75})
        EXPECT_NEAR(LanczosWeight(x), std::sin(pi * x) / (pi * x) * std::sin(pi * x / 3) / (pi * x / 3), 1e-12) << x;
}

TEST(LanczosResample, AgreesWithTheDefinition) {
    struct Case {
        const char* label;
        Image picture;
        int width, height;
    };
    const Case cases[] = {
        {"halves", Noise(40, 30, 3, 1), 20, 15},
        {"two thirds of a scene", Scene(48, 27), 32, 18},
        {"odd shrink", Noise(37, 23, 3, 2), 11, 7},
        {"grows", Noise(9, 7, 3, 3), 25, 19},
        {"one column", Noise(1, 20, 3, 4), 1, 7},
        {"to one pixel", Noise(15, 9, 3, 5), 1, 1},
        {"wider, less tall", Noise(12, 30, 3, 6), 30, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Image resampled = ResampleLanczos3(c.picture, c.width, c.height);
        ASSERT_EQ(resampled.width(), c.width);
        ASSERT_EQ(resampled.height(), c.height);
        // One step of difference allows for rounding between the fast path and the
        // double-precision sum.
        EXPECT_LE(LargestDifference(resampled, Reference(c.picture, c.width, c.height)), 1);
    }
}

TEST(LanczosResample, KeepsAPictureAtItsOwnSizeAndAFlatColourFlat) {
    const Image noise = Noise(31, 17, 3, 9);
    EXPECT_EQ(ResampleLanczos3(noise, 31, 17), noise);
    Image flat(64, 36, 3);
    // Red is 200 throughout; a flat colour must stay exactly 200 despite the negative lobes.
    for (std::size_t i = 0; i < flat.stride() * 36; i += 3) flat.data()[i] = 200;
    const Image smaller = ResampleLanczos3(flat, 21, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 21; ++x) EXPECT_EQ(smaller.pixel(x, y)[0], 200) << x << "," << y;
}

TEST(LanczosResample, TransparentPixelsLendNoColour) {
    // Left half opaque red, right half transparent green: green must not bleed in.
    Image picture(20, 4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 20; ++x) {
            std::uint8_t* pixel = picture.pixel(x, y);
            if (x < 10) {
                pixel[0] = 255;
                pixel[3] = 255;
            } else {
                pixel[1] = 255;
            }
        }
    const Image half = ResampleLanczos3(picture, 10, 2);
    for (int x = 0; x < 10; ++x) {
        const std::uint8_t* pixel = half.pixel(x, 1);
        // Only clearly visible pixels are checked, so faint alpha at the boundary may carry
        // rounding.
        if (pixel[3] > 8) {
            EXPECT_EQ(pixel[1], 0) << x;
        }
    }
    EXPECT_EQ(half.pixel(0, 0)[3], 255);
    EXPECT_EQ(half.pixel(9, 0)[3], 0);
}

TEST(LanczosResample, EmptyInOrOutGivesAnEmptyImage) {
    EXPECT_TRUE(ResampleLanczos3(Image(), 5, 5).empty());
    EXPECT_TRUE(ResampleLanczos3(Noise(4, 4, 3, 1), 0, 5).empty());
    EXPECT_TRUE(ResampleLanczos3(Noise(4, 4, 3, 1), 5, -1).empty());
}

// ImageMagick's own Lanczos resize of the same pixels, where it is installed.
TEST(LanczosResample, IsCloseToImageMagicksLanczos) {
    // Without convert on the path the test is skipped, not failed.
    if (std::system("command -v convert > /dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick is not installed";
    testing_support::TempFolder folder;
    const Image picture = Scene(192, 108);
    {
        std::ofstream out(folder / "in.ppm", std::ios::binary);
        out << "P6\n192 108\n255\n";
        out.write(reinterpret_cast<const char*>(picture.data()), static_cast<std::streamsize>(picture.stride() * 108));
    }
    for (const auto& [width, height] : {std::pair{128, 72}, std::pair{64, 36}, std::pair{300, 169}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        // The "!" makes ImageMagick resize to exactly this size, ignoring the aspect ratio.
        const std::string command = "convert " + folder / "in.ppm" + " -filter Lanczos -resize " + std::to_string(width) +
                                    "x" + std::to_string(height) + "! -depth 8 " + folder / "out.ppm";
        ASSERT_EQ(std::system(command.c_str()), 0);
        std::ifstream in(folder / "out.ppm", std::ios::binary);
        std::string magic;
        int w = 0, h = 0, top = 0;
        in >> magic >> w >> h >> top;
        // Skips the single whitespace byte that ends the PPM header before the pixels.
        in.get();
        ASSERT_EQ(w, width);
        ASSERT_EQ(h, height);
        Image theirs(width, height, 3);
        in.read(reinterpret_cast<char*>(theirs.data()), static_cast<std::streamsize>(theirs.stride() * static_cast<std::size_t>(height)));
        const Image ours = ResampleLanczos3(picture, width, height);
        long total = 0;
        for (std::size_t i = 0; i < ours.stride() * static_cast<std::size_t>(height); ++i)
            total += std::abs(ours.data()[i] - theirs.data()[i]);
        // At most 3 steps anywhere, and under half a step on average per byte.
        EXPECT_LE(LargestDifference(ours, theirs), 3);
        EXPECT_LT(static_cast<double>(total) / static_cast<double>(ours.stride() * static_cast<std::size_t>(height)), 0.5);
    }
}

}  // namespace
}  // namespace gfx
