/*
 * Table-driven checks of the backdrop code: an int64 decodes to a mode and a 24-bit colour. Codes
 * in the first table must also encode back exactly, while hand-edited codes outside that range are
 * only decoded. The tables expect 268435455 (0xFFFFFFF) alone to mean None, other non-negative
 * codes Box, and negative codes Outline, with the colour taken from the bitwise complement.
 */
#include "core/look/backdrop.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace core {
namespace {

struct BackdropCase {
    const char* label;
    // The stored code; its sign picks Box or Outline.
    std::int64_t bText;
    Backdrop decoded;
};

class BackdropCodes : public testing::TestWithParam<BackdropCase> {};

// Every code the window can store decodes and encodes back to itself.
TEST_P(BackdropCodes, DecodeAndEncodeBack) {
    const BackdropCase& c = GetParam();
    EXPECT_EQ(DecodeBackdrop(c.bText), c.decoded);
    // The round trip rebuilds the code from mode and colour alone, so the None case must encode
    // colour 0 back to 268435455.
    EXPECT_EQ(EncodeBackdrop(c.decoded.mode, c.decoded.colour), c.bText);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BackdropCodes,
    testing::Values(BackdropCase{"none", 268435455, {BackdropMode::None, 0}},
                    BackdropCase{"white_box_is_not_none", 16777215, {BackdropMode::Box, 16777215}},
                    BackdropCase{"black_box", 0, {BackdropMode::Box, 0}},
                    BackdropCase{"black_outline", -1, {BackdropMode::Outline, 0}},
                    BackdropCase{"white_outline", -16777216, {BackdropMode::Outline, 16777215}}),
    [](const testing::TestParamInfo<BackdropCase>& info) { return std::string(info.param.label); });

class HandEditedBackdropCodes : public testing::TestWithParam<BackdropCase> {};

// Codes beyond the window's range keep their mode; their colour is the low three bytes.
TEST_P(HandEditedBackdropCodes, DecodeToAThreeByteColour) {
    // There is no round trip here, because these codes encode back to a different code: 16777216
    // decodes to Box 0, which encodes as 0.
    EXPECT_EQ(DecodeBackdrop(GetParam().bText), GetParam().decoded);
}

// Worked: 20000000 minus 16777216 leaves 3222784. For -20000001 the complement is 20000000, giving
// the same colour. INT64_MIN complements to INT64_MAX, whose low three bytes are 16777215.
INSTANTIATE_TEST_SUITE_P(
    Table, HandEditedBackdropCodes,
    testing::Values(BackdropCase{"box_above_white", 16777216, {BackdropMode::Box, 0}},
                    BackdropCase{"box_twenty_million", 20000000, {BackdropMode::Box, 3222784}},
                    BackdropCase{"just_below_none", 268435454, {BackdropMode::Box, 16777214}},
                    BackdropCase{"just_above_none", 268435456, {BackdropMode::Box, 0}},
                    BackdropCase{"largest", INT64_MAX, {BackdropMode::Box, 16777215}},
                    BackdropCase{"outline_below_white", -16777217, {BackdropMode::Outline, 0}},
                    BackdropCase{"outline_twenty_million", -20000001, {BackdropMode::Outline, 3222784}},
                    BackdropCase{"most_negative", INT64_MIN, {BackdropMode::Outline, 16777215}}),
    [](const testing::TestParamInfo<BackdropCase>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace core
