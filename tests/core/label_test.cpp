/*
 * Checks BuildLabel against a table. Without a given text the slider's number is used, and at 200
 * the last text stands alone without prefix or suffix. Other texts are padded with zeros, or cut
 * to their last characters, to the width zero asks for. Zero values of 0 or below add nothing, and
 * the padding never exceeds 22 zeros. Raw text is returned as given. Widths count code points, not
 * bytes, and a minus sign counts as one character.
 */
#include "core/look/label.h"

#include <gtest/gtest.h>

namespace core {
namespace {

struct LabelCase {
    const char* name;
    std::optional<std::string> text;
    bool raw;
    int slider;
    std::int64_t zero;
    std::string pre, suf, last;
    std::string expected;
};

class Labels : public testing::TestWithParam<LabelCase> {};

TEST_P(Labels, Build) {
    const LabelCase& c = GetParam();
    Settings settings;
    settings.zero = c.zero;
    settings.PreText = c.pre;
    settings.SufText = c.suf;
    settings.LastText = c.last;
    EXPECT_EQ(BuildLabel(c.text, c.raw, c.slider, settings), c.expected);
}

// This is the most padding any zero value yields: "7" with zero 30 or INT64_MAX both become 22
// zeros and the 7.
const std::string TwentyTwoZeros(22, '0');

INSTANTIATE_TEST_SUITE_P(
    Table, Labels,
    testing::Values(
        LabelCase{"slider_at_start", std::nullopt, false, 0, 3, "", "", "End", "000"},
        LabelCase{"prefix_and_five_digits", std::nullopt, false, 7, 5, "#", "", "End", "#00007"},
        LabelCase{"slider_199", std::nullopt, false, 199, 3, "", "", "End", "199"},
        LabelCase{"slider_200_is_last_text_bare", std::nullopt, false, 200, 3, "<", ">", "End", "End"},
        LabelCase{"empty_last_text_at_200", std::nullopt, false, 200, 3, "<", ">", "", ""},
        LabelCase{"zero_0_adds_none", std::string("7"), false, 0, 0, "", "", "End", "7"},
        LabelCase{"negative_zero_adds_none", std::string("7"), false, 0, -4, "", "", "End", "7"},
        LabelCase{"longer_number_keeps_last_digits", std::string("1000"), false, 0, 3, "", "", "End", "000"},
        LabelCase{"99999_with_two", std::string("99999"), false, 0, 2, "", "", "End", "99"},
        LabelCase{"zero_beyond_reservoir", std::string("7"), false, 0, 30, "", "", "End", TwentyTwoZeros + "7"},
        LabelCase{"huge_zero", std::string("7"), false, 0, INT64_MAX, "", "", "End", TwentyTwoZeros + "7"},
        LabelCase{"given_text_ignores_slider", std::string("12"), false, 200, 3, "Ep ", "!", "End", "Ep 012!"},
        LabelCase{"empty_text_is_padded", std::string(""), false, 0, 2, "a", "b", "End", "a00b"},
        LabelCase{"raw_text_unchanged", std::string("End"), true, 0, 5, "<", ">", "x", "End"},
        LabelCase{"raw_empty", std::string(""), true, 0, 5, "<", ">", "x", ""},
        LabelCase{"negative_number_keeps_sign_when_short", std::string("-5"), false, 0, 4, "", "", "", "00-5"},
        // Characters are code points: "№" (3 bytes) and "é" (2 bytes) count once each.
        LabelCase{"cut_counts_code_points", std::string("\xE2\x84\x96\xC3\xA9" "1"), false, 0, 2, "", "", "",
                  "\xC3\xA9" "1"},
        LabelCase{"pad_counts_code_points", std::string("\xE2\x84\x96"), false, 0, 3, "", "", "", "00\xE2\x84\x96"}),
    [](const testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace core
