// The picture pixel under the pointer at any scale: pixel for pixel, one picture pixel to a
// device pixel, and reduced; corners, the last pixel, rounding and positions beyond the view.
#include "core/view/view_mapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace core {
namespace {

constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();

struct PointCase {
    const char* label;
    ViewMapping mapping;
    double x, y;
    PicturePoint expected;
};

class PointerMapping : public testing::TestWithParam<PointCase> {};

TEST_P(PointerMapping, FindsThePicturePixel) {
    const PointCase& c = GetParam();
    EXPECT_EQ(PictureAt(c.mapping, c.x, c.y), c.expected);
}

const ViewMapping Own = IdentityMapping(1920, 1080);
// 3840 × 2160 in a 1640 × 922 view (a 1920 × 1080 screen), one view pixel to a unit.
const ViewMapping Quarter4k{3840, 2160, 1640, 922, 1.0};
// 1280 × 720 drawn one picture pixel to a device pixel at display scale 2.
const ViewMapping DeviceExact{1280, 720, 1280, 720, 2.0};
// 1920 × 1080 reduced into 1360 × 765 device pixels at display scale 2.
const ViewMapping DenseReduced{1920, 1080, 1360, 765, 2.0};

INSTANTIATE_TEST_SUITE_P(
    Table, PointerMapping,
    testing::Values(
        PointCase{"own_size_fractions_round_down", Own, 5.5, 7.25, {5, 7}},
        PointCase{"own_size_last_pixel", Own, 1919.99, 1079.5, {1919, 1079}},
        PointCase{"own_size_just_outside", Own, -0.5, 1080, {-1, 1080}},
        PointCase{"reduced_top_left", Quarter4k, 0, 0, {0, 0}},
        PointCase{"reduced_last_pixel_is_the_pictures_last", Quarter4k, 1639.9, 921.2, {3839, 2159}},
        // round(800 × 3839 / 1639) = round(1873.8) and round(461 × 2159 / 921) = round(1080.7).
        PointCase{"reduced_middle", Quarter4k, 800, 461, {1874, 1081}},
        PointCase{"reduced_beyond_the_right_edge", Quarter4k, 1640, 0, {3841, 0}},
        PointCase{"reduced_before_the_left_edge", Quarter4k, -1, -0.1, {-2, -2}},
        PointCase{"device_exact_half_units", DeviceExact, 0.5, 359.75, {1, 719}},
        PointCase{"device_exact_last_pixel", DeviceExact, 639.75, 0.25, {1279, 0}},
        PointCase{"dense_reduced_last_device_pixel", DenseReduced, 679.6, 382.4, {1919, 1079}},
        PointCase{"dense_reduced_first_device_pixel", DenseReduced, 0.4, 0.4, {0, 0}},
        PointCase{"not_a_number_is_the_origin", Quarter4k, std::nan(""), 0, {0, 0}},
        PointCase{"infinite_stays_defined", Quarter4k, INFINITY, -INFINITY, {2342281879194631, -2344191096634093}}),
    [](const testing::TestParamInfo<PointCase>& info) { return std::string(info.param.label); });

TEST(ViewMapping, EveryReducedViewPixelPicksAPictureItAverages) {
    // Whatever the ratio, each view pixel maps to a picture pixel that overlaps the area it
    // averages, [v·W/w, (v + 1)·W/w), and maps back to itself; the ends meet the picture's.
    struct Lengths {
        std::int64_t view, picture;
    };
    for (const Lengths l : {Lengths{1640, 3840}, Lengths{1640, 1920}, Lengths{922, 1080}, Lengths{2, 3},
                            Lengths{3, 4}, Lengths{3, 5}, Lengths{7, 1000}, Lengths{99, 100}}) {
        SCOPED_TRACE(std::to_string(l.view) + " of " + std::to_string(l.picture));
        EXPECT_EQ(PictureFromView(0, l.view, l.picture), 0);
        EXPECT_EQ(PictureFromView(l.view - 1, l.view, l.picture), l.picture - 1);
        for (std::int64_t v = 0; v < l.view; ++v) {
            const std::int64_t p = PictureFromView(v, l.view, l.picture);
            ASSERT_GT((p + 1) * l.view, v * l.picture) << v;
            ASSERT_LT(p * l.view, (v + 1) * l.picture) << v;
            ASSERT_EQ(ViewFromPicture(p, l.view, l.picture), v);
        }
    }
}

TEST(ViewMapping, RoundsHalvesUp) {
    // 4 pixels in 3: the middle view pixel lies on 1.5 of 0 … 3 and takes pixel 2. Picture
    // pixel 1's centre, 1.5, lies in view pixel 1 (which covers 1.33 … 2.67).
    EXPECT_EQ(PictureFromView(1, 3, 4), 2);
    EXPECT_EQ(ViewFromPicture(0, 3, 4), 0);
    EXPECT_EQ(ViewFromPicture(1, 3, 4), 1);
    EXPECT_EQ(ViewFromPicture(2, 3, 4), 1);
    EXPECT_EQ(ViewFromPicture(3, 3, 4), 2);
}

TEST(ViewMapping, DegenerateLengthsAndExtremesAreSafe) {
    EXPECT_EQ(PictureFromView(5, 1, 400), 2000) << "one view pixel: the span's start";
    EXPECT_EQ(PictureFromView(0, 1, 400), 0);
    EXPECT_EQ(PictureFromView(7, 0, 400), 7);
    EXPECT_EQ(PictureFromView(7, 400, 0), 7);
    EXPECT_EQ(PictureFromView(Max, 2, 1 << 30), Max);
    EXPECT_EQ(PictureFromView(Min, 2, 1 << 30), Min);
    EXPECT_EQ(ViewFromPicture(Max, 3, 5), 5534023222112865484);  // ⌊(Max + ½) × 3 / 5⌋
    EXPECT_EQ(ViewFromPicture(Min, std::int64_t{1} << 30, std::int64_t{1} << 31), Min / 2);
}

}  // namespace
}  // namespace core
