#include "core/backdrop.h"

#include <gtest/gtest.h>

namespace core {
namespace {

struct BackdropCase {
    const char* label;
    std::int64_t bText;
    Backdrop decoded;
};

class BackdropCodes : public testing::TestWithParam<BackdropCase> {};

TEST_P(BackdropCodes, DecodeAndEncodeBack) {
    const BackdropCase& c = GetParam();
    EXPECT_EQ(DecodeBackdrop(c.bText), c.decoded);
    EXPECT_EQ(EncodeBackdrop(c.decoded.mode, c.decoded.colour), c.bText);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BackdropCodes,
    testing::Values(BackdropCase{"none", 268435455, {BackdropMode::None, 0}},
                    BackdropCase{"white_box_is_not_none", 16777215, {BackdropMode::Box, 16777215}},
                    BackdropCase{"black_box", 0, {BackdropMode::Box, 0}},
                    BackdropCase{"black_outline", -1, {BackdropMode::Outline, 0}},
                    BackdropCase{"white_outline", -16777216, {BackdropMode::Outline, 16777215}},
                    BackdropCase{"above_none_is_a_box", 268435456, {BackdropMode::Box, 268435456}},
                    BackdropCase{"most_negative", INT64_MIN, {BackdropMode::Outline, INT64_MAX}}),
    [](const testing::TestParamInfo<BackdropCase>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace core
