/*
 * Checks two scaling helpers against exact expected values. ScaleRounded multiplies a value by
 * to/from and rounds the result. ScaledLook uses it to carry a look's place, font size and border
 * from the picture size the look was designed on to another size. The tables trace the rounding,
 * saturation at the int64 ends, which side each field follows, the clamping of Border, and the
 * sizes that are refused.
 */
#include "core/look/look_scale.h"

#include <gtest/gtest.h>

#include <limits>

namespace core {
namespace {

// Big and Small are the int64 limits, used to show that results saturate at the ends instead of
// wrapping.
constexpr std::int64_t Big = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t Small = std::numeric_limits<std::int64_t>::min();

TEST(ScaleRounded, RoundsToNearestWithHalvesAwayFromZeroAndSaturates) {
    const struct {
        std::int64_t value, to, from, expected;
    } cases[] = {
        {1650, 640, 1920, 550}, {900, 360, 1080, 300}, {1, 1, 2, 1},       {-1, 1, 2, -1},
        {1, 1, 3, 0},           {2, 1, 3, 1},          {-2, 1, 3, -1},     {0, 7, 3, 0},
        {Big, 1000000, 1, Big}, {Small, 1000000, 1, Small}, {Big, 1, 1000000, Big / 1000000 + 1},
        {Small, Big, 1, Small}, {Big, Big, Big, Big},
    };
    // Big × Big / Big giving Big shows that the product is not clamped before dividing. Big /
    // 1000000 is 9223372036854.78, so it rounds up to one past the integer quotient.
    for (const auto& c : cases)
        EXPECT_EQ(ScaleRounded(c.value, c.to, c.from), c.expected) << c.value << " × " << c.to << " / " << c.from;
}

TEST(ScaledLook, ScalesPlaceAndSizeByTheirOwnSides) {
    Settings look;
    look.xText = 1650;
    look.yText = 900;
    look.FontSize = 96;
    look.Border = 4;
    look.LastText = "The End";
    // xText follows the widths: 1650 × 640 / 1920 = 550. yText, FontSize and Border follow the
    // heights: 96 × 360 / 1080 = 32.
    const Settings scaled = ScaledLook(look, {1920, 1080}, {640, 360});
    Settings expected = look;
    expected.xText = 550;
    expected.yText = 300;
    expected.FontSize = 32;
    expected.Border = 1;  // 4 / 3
    EXPECT_EQ(scaled, expected);

    // A square picture scales x and y differently; the size follows the height.
    const Settings square = ScaledLook(look, {1920, 1080}, {1000, 1000});
    EXPECT_EQ(square.xText, 859);  // 859.375
    EXPECT_EQ(square.yText, 833);  // 833.33…
    EXPECT_EQ(square.FontSize, 89);  // 88.9
}

TEST(ScaledLook, KeepsBorderInRangeAndAnyValueSafe) {
    Settings look;
    look.Border = 8;
    look.xText = Big;
    look.yText = Small;
    look.FontSize = Big;
    // A Border of 8 × 4 = 32 passes BorderMax and is clamped, while the int64 limits stay at their
    // ends.
    const Settings up = ScaledLook(look, {100, 100}, {400, 400});
    EXPECT_EQ(up.Border, BorderMax);
    EXPECT_EQ(up.xText, Big);
    EXPECT_EQ(up.yText, Small);
    EXPECT_EQ(up.FontSize, Big);
    look.Border = -7;
    // -7 × 50 / 100 = -3.5 rounds away from zero and ends at BorderMin.
    EXPECT_EQ(ScaledLook(look, {100, 100}, {50, 50}).Border, BorderMin);
}

TEST(ScaledLook, UnusableSizesLeaveTheLookAsItIs) {
    Settings look;
    look.xText = 10;
    // A zero or negative side, or a design side above MaxDesignSide, returns the look unchanged.
    for (const auto& [design, picture] : {std::pair{PictureSize{0, 1080}, PictureSize{640, 360}},
                                          std::pair{PictureSize{1920, -1}, PictureSize{640, 360}},
                                          std::pair{PictureSize{1920, 1080}, PictureSize{0, 0}},
                                          std::pair{PictureSize{MaxDesignSide + 1, 1080}, PictureSize{640, 360}}})
        EXPECT_EQ(ScaledLook(look, design, picture), look);
}

}  // namespace
}  // namespace core
