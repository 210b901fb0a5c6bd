/*
 * Checks the sentence that names the label's anchor point and where it stands against a 640 × 360
 * picture. Anchors 0 to 8 name the points of a 3 × 3 grid, row by row from the top left corner to
 * the bottom right. A point counts as on the picture for coordinates from 0 up to one less than
 * the width or height, so 639, 359 is on and 640 is right of. Anchors off the grid still yield a
 * named point, and far values print in full.
 */
#include "core/view/label_position_words.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct Case {
    const char* name;
    std::int64_t x, y, anchor;
    const char* words;
};

TEST(LabelPositionWordsTest, SaysThePointOfTheLabelAndWhereItStands) {
    constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
    const Case cases[] = {
        {"centre inside", 320, 180, 4, "The label's centre stands at 320, 180 on the 640 × 360 picture."},
        {"corner at the origin", 0, 0, 0, "The label's top left corner stands at 0, 0 on the 640 × 360 picture."},
        {"last pixel", 639, 359, 8, "The label's bottom right corner stands at 639, 359 on the 640 × 360 picture."},
        {"right of", 640, 10, 2, "The label's top right corner stands at 640, 10, right of the 640 × 360 picture."},
        {"left and above", -1, -5, 6,
         "The label's bottom left corner stands at -1, -5, left of and above the 640 × 360 picture."},
        {"below", 5, 360, 7, "The label's bottom centre stands at 5, 360, below the 640 × 360 picture."},
        {"anchor off the grid", 1, 1, -4, "The label's top left corner stands at 1, 1 on the 640 × 360 picture."},
        {"far values", Max, Max, Max,
         "The label's top centre stands at 9223372036854775807, 9223372036854775807, right of and below the 640 × "
         "360 picture."},
    };
    for (const Case& c : cases) {
        core::Settings s;
        s.xText = c.x;
        s.yText = c.y;
        s.Anchor = c.anchor;
        EXPECT_EQ(core::LabelPositionWords(s, 640, 360), c.words) << c.name;
    }
}

}  // namespace
