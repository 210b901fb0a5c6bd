// A label's runs: by embedding level, script and face, in the order they are drawn.
#include "gfx/text_runs.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace gfx {

void PrintTo(const TextRun& run, std::ostream* out) {
    *out << '[' << run.begin << ", " << run.end << (run.rightToLeft ? ") RTL" : ") LTR") << " face " << run.face;
}

namespace {

using Runs = std::vector<TextRun>;

struct RunCase {
    const char* label;
    std::u32string text;
    std::vector<int> faces;  // empty: every character in face 0
    Runs runs;               // left to right
};

class VisualRunsTest : public testing::TestWithParam<RunCase> {};

TEST_P(VisualRunsTest, ComeInDrawingOrder) {
    const RunCase& c = GetParam();
    const std::vector<int> faces = c.faces.empty() ? std::vector<int>(c.text.size(), 0) : c.faces;
    EXPECT_EQ(VisualRuns(c.text, faces), c.runs);
}

constexpr bool L = false;
constexpr bool R = true;

INSTANTIATE_TEST_SUITE_P(
    Table, VisualRunsTest,
    testing::Values(
        RunCase{"empty", U"", {}, {}},
        RunCase{"latin_is_one_run", U"Ep 12", {}, {{0, 5, L, 0}}},
        RunCase{"digits_alone_run_left_to_right", U"007", {}, {{0, 3, L, 0}}},
        // "الحلقة 12": the number stays 1 then 2, left of the word it follows.
        RunCase{"arabic_then_number", U"\u0627\u0644\u062D\u0644\u0642\u0629 12", {},
                {{7, 9, L, 0}, {0, 7, R, 0}}},
        // "פרק 12" with the digits from a stand-in face.
        RunCase{"hebrew_then_number_from_another_face", U"\u05E4\u05E8\u05E7 12", {0, 0, 0, 0, 1, 1},
                {{4, 6, L, 1}, {0, 4, R, 0}}},
        // A number before the word: it is still read first, at the right.
        RunCase{"number_then_hebrew", U"12 \u05E4\u05E8\u05E7", {}, {{2, 6, R, 0}, {0, 2, L, 0}}},
        // Blanks at the end of a right-to-left line go back to the paragraph's level, at the left.
        RunCase{"trailing_blanks_in_right_to_left", U"\u05E9\u05DC 7  ", {},
                {{4, 6, R, 0}, {3, 4, L, 0}, {0, 3, R, 0}}},
        // Right-to-left words inside a left-to-right label turn round as a whole, the number
        // after them included: "Ep 9 דג בא" as seen.
        RunCase{"hebrew_words_in_latin", U"Ep \u05D0\u05D1 \u05D2\u05D3 9", {},
                {{0, 3, L, 0}, {9, 10, L, 0}, {3, 9, R, 0}}},
        RunCase{"faces_split_japanese", U"\u7B2C12\u8A71", {0, 1, 1, 0}, {{0, 1, L, 0}, {1, 3, L, 1}, {3, 4, L, 0}}},
        // Each script is shaped on its own; blanks and digits go with the script before them.
        RunCase{"latin_then_cyrillic", U"Ep 12 \u0421\u0435", {}, {{0, 6, L, 0}, {6, 8, L, 0}}},
        RunCase{"latin_then_devanagari", U"Ep \u090F\u092A 12", {}, {{0, 3, L, 0}, {3, 8, L, 0}}},
        // Digits before any letter take the script that follows.
        RunCase{"leading_digits_join_the_script_after", U"12 Ep", {}, {{0, 5, L, 0}}},
        // A face change inside right-to-left text: the runs are drawn from the last.
        RunCase{"face_change_inside_arabic", U"\u0627\u0628\u062A", {0, 1, 0}, {{2, 3, R, 0}, {1, 2, R, 1}, {0, 1, R, 0}}},
        // An explicit left-to-right embedding inside Hebrew keeps its content's order; the
        // closing mark, drawn as nothing, ends the line at the paragraph's level.
        RunCase{"embedding_inside_hebrew", U"\u05D0 \u202Aab\u202C", {},
                {{5, 6, R, 0}, {3, 5, L, 0}, {0, 3, R, 0}}}),
    [](const testing::TestParamInfo<RunCase>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace gfx
