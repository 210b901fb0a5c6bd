// Names as messages show them: printable characters as they are, whatever could act on
// a terminal as \xHH.

#include "core/printable_name.h"

#include <gtest/gtest.h>

#include <string>

namespace core {
namespace {

struct NameCase {
    const char* label;
    std::string name;
    std::string shown;
};

class PrintableNameTable : public testing::TestWithParam<NameCase> {};

TEST_P(PrintableNameTable, EscapesWhatCouldActOnATerminal) {
    const NameCase& c = GetParam();
    EXPECT_EQ(PrintableName(c.name), c.shown);
    EXPECT_EQ(PrintableName(c.shown), c.shown) << "shown once, shown the same again";
}

INSTANTIATE_TEST_SUITE_P(
    Table, PrintableNameTable,
    testing::Values(
        NameCase{"plain", "/clips/ep.00001.png", "/clips/ep.00001.png"},
        NameCase{"escape_sequence", "clip\x1b[2J.png", "clip\\x1b[2J.png"},
        NameCase{"line_breaks_and_tab", "a\r\nb\tc", "a\\x0d\\x0ab\\x09c"},
        NameCase{"nul_and_delete", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
        NameCase{"utf8_kept", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAC.png", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAC.png"},
        NameCase{"c1_control_csi", "a\xC2\x9B" "2Jb", "a\\xc2\\x9b2Jb"},
        NameCase{"first_printable_after_c1", "\xC2\xA0", "\xC2\xA0"},
        NameCase{"lone_byte", "a\x9b" "b", "a\\x9bb"},
        NameCase{"cut_character", "a\xE2\x82", "a\\xe2\\x82"},
        NameCase{"overlong_slash", "\xC0\xAF", "\\xc0\\xaf"},
        NameCase{"surrogate", "\xED\xA0\x80", "\\xed\\xa0\\x80"},
        NameCase{"past_unicode", "\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        NameCase{"backslash_kept", "a\\x1b", "a\\x1b"},
        NameCase{"empty", "", ""}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace core
