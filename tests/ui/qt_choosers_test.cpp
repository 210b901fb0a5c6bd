/*
 * Checks two helpers from ui/qt_choosers.h. QtNameFilters turns "name|patterns|name|patterns"
 * filter strings, with patterns split by ";", into Qt's "name (patterns);;name (patterns)" form.
 * ToQColor and FromQColor convert between packed colour numbers and QColor, keeping only the low
 * three bytes.
 */
#include "ui/qt_choosers.h"

#include <gtest/gtest.h>

namespace {

struct FilterCase {
    const char* label;
    const char* filters;
    const char* expected;
};

class NameFilters : public ::testing::TestWithParam<FilterCase> {};

TEST_P(NameFilters, BecomeQtFilterStrings) {
    EXPECT_EQ(ui::QtNameFilters(GetParam().filters).toStdString(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NameFilters,
    ::testing::Values(
        FilterCase{"settings", "Settings|*.ini|all|*.*", "Settings (*.ini);;all (*)"},
        FilterCase{"pictures", "Pics|*.jpg;*.png;*.tga;*.tif;*.bmp|all|*.*",
                   "Pics (*.jpg *.png *.tga *.tif *.bmp);;all (*)"},
        FilterCase{"single", "all|*.*", "all (*)"},
        FilterCase{"every_file_among_others", "some|*.ini;*.*", "some (*.ini *)"},
        FilterCase{"dot_patterns_kept", "odd|*.;.*;*.*.*", "odd (*. .* *.*.*)"},
        FilterCase{"dangling_name", "all|*.*|odd", "all (*);;odd"},
        FilterCase{"empty", "", ""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ColourPacking, RedIsTheLowestByte) {
    // In 0x123456 the lowest byte, 0x56, is red, 0x34 is green and 0x12 is blue; FromQColor packs
    // the same bytes back into 0x123456.
    const QColor colour = ui::ToQColor(0x123456);
    EXPECT_EQ(colour.red(), 0x56);
    EXPECT_EQ(colour.green(), 0x34);
    EXPECT_EQ(colour.blue(), 0x12);
    EXPECT_EQ(ui::FromQColor(colour), 0x123456);
}

TEST(ColourPacking, IgnoresBytesAboveTheColour) {
    // An opacity byte or a negative outline code must not leak into the chooser's colour.
    EXPECT_EQ(ui::FromQColor(ui::ToQColor(0xFF00FF00LL)), 0x00FF00);
    EXPECT_EQ(ui::FromQColor(ui::ToQColor(-1)), 0xFFFFFF);
}

}  // namespace
