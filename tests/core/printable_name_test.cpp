// Names as messages show them: printable characters as they are, whatever could act on
// a terminal as \xHH.

#include "core/words/printable_name.h"

#include <gtest/gtest.h>

#include <string>

namespace core {
namespace {

// label names the generated test, name is the input, and shown is the expected output.
struct NameCase {
    const char* label;
    std::string name;
    std::string shown;
};

class PrintableNameTable : public testing::TestWithParam<NameCase> {};

TEST_P(PrintableNameTable, EscapesWhatCouldActOnATerminal) {
    const NameCase& c = GetParam();
    EXPECT_EQ(PrintableName(c.name), c.shown);
    // Backslashes are kept as they are, so escaping the shown text again changes nothing.
    EXPECT_EQ(PrintableName(c.shown), c.shown) << "shown once, shown the same again";
}

// Printable ASCII and well-formed multi-byte UTF-8 stay as they are. Control bytes, invalid or cut
// sequences and the listed direction controls become one lower-case \xHH per byte.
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
        // Bidirectional controls would show "ep<RLO>gnp.txt" as a name ending in .png.
        NameCase{"right_to_left_override", "ep\xE2\x80\xAEgnp.txt", "ep\\xe2\\x80\\xaegnp.txt"},
        NameCase{"embeddings_and_pop", "\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD",
                 "\\xe2\\x80\\xaa\\xe2\\x80\\xab\\xe2\\x80\\xac\\xe2\\x80\\xad"},
        NameCase{"marks", "a\xE2\x80\x8E\xE2\x80\x8F\xD8\x9C", "a\\xe2\\x80\\x8e\\xe2\\x80\\x8f\\xd8\\x9c"},
        NameCase{"isolates", "\xE2\x81\xA6x\xE2\x81\xA9", "\\xe2\\x81\\xa6x\\xe2\\x81\\xa9"},
        NameCase{"neighbours_of_controls_kept", "\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA\xD8\x9B",
                 "\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA\xD8\x9B"},
        NameCase{"hebrew_kept", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D.png", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D.png"},
        NameCase{"empty", "", ""}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.label); });

// Has the same shape as NameCase, for the shortening table.
struct ShownCase {
    const char* label;
    std::string name;
    std::string shown;
};

// Characters count, an escape as one: a name is never cut inside either.
TEST(ShownName, LongNamesAreShortenedInTheirMiddle) {
    // A name of exactly ShownNameLimit characters is shown whole.
    const std::string limitLong(ShownNameLimit, 'a');
    const std::string e = "\xC3\xA9";
    std::string longAccented;
    for (std::size_t i = 0; i < ShownNameLimit; ++i) longAccented += e;
    // One character over the limit keeps the first 99 and the last 100 characters around an
    // ellipsis. The huge label shows that the middle is dropped however long it is.
    for (const ShownCase& c :
         {ShownCase{"at the limit", limitLong, limitLong},
          ShownCase{"one over", limitLong + "b", std::string(99, 'a') + "\u2026" + std::string(99, 'a') + "b"},
          ShownCase{"a huge label", std::string(100, 'x') + std::string(360000, '0') + std::string(100, 'y'),
                    std::string(99, 'x') + "\u2026" + std::string(100, 'y')},
          ShownCase{"accented", longAccented + e, [&] {
                        // Each é is two bytes but counts as one character, so no é is split at the
                        // cut.
                        std::string shown;
                        for (int i = 0; i < 99; ++i) shown += e;
                        shown += "\u2026";
                        for (int i = 0; i < 100; ++i) shown += e;
                        return shown;
                    }()},
          ShownCase{"escapes", std::string(ShownNameLimit + 1, '\x1b'), [] {
                        // Each escape counts as one character, so 99 whole \x1b escapes stay
                        // before the ellipsis and none is split.
                        std::string shown;
                        for (int i = 0; i < 99; ++i) shown += "\\x1b";
                        shown += "\u2026";
                        for (int i = 0; i < 100; ++i) shown += "\\x1b";
                        return shown;
                    }()},
          ShownCase{"short", "ep\xE2\x80\xAEgnp.txt", "ep\\xe2\\x80\\xaegnp.txt"}}) {
        SCOPED_TRACE(c.label);
        // Quoted gives ShownName's text wrapped in double quotes.
        EXPECT_EQ(ShownName(c.name), c.shown);
        EXPECT_EQ(Quoted(c.name), "\"" + c.shown + "\"");
    }
}

}  // namespace
}  // namespace core
