#pragma once
// Splitting a label into the runs it is shaped and drawn in.
//
// Characters are given in logical (typed) order with the face each is drawn from. Embedding
// levels come from the Unicode bidirectional algorithm for one paragraph whose direction is
// that of its first strong character (left to right when there is none), with white space at
// the end of the line put back at the paragraph's level. A run is a maximal range of
// characters with one level, one script (characters common to several scripts, such as
// digits, blanks and marks, belong to the script before them, or after them at the start)
// and one face. Runs come in the order they are drawn, from left to right; the characters of
// a right-to-left run are drawn from its end.

#include <cstddef>
#include <span>
#include <vector>

namespace gfx {

struct TextRun {
    std::size_t begin = 0;  // first character, an index into the label's characters
    std::size_t end = 0;    // one past the last
    bool rightToLeft = false;
    int face = 0;
    bool operator==(const TextRun&) const = default;
};

// `faces` has one entry for each character of `text`.
std::vector<TextRun> VisualRuns(std::span<const char32_t> text, std::span<const int> faces);

}  // namespace gfx
