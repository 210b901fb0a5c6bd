#pragma once
// What is decided about a series before it is written, the same way for the window and
// the command line: whether the settings write any file, and which of its files exist.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/look/settings.h"

namespace core {

// Why `settings` write no file for any picture, as the end of a sentence starting
// "Nothing to write: " ("the format (number 7) has no writer"); nothing when they write
// some.
std::optional<std::string> WhyNothingToWrite(const Settings& settings);

// The numbers of the range that get a file of their own: RangeStart … RangeStop within
// MinFileNumber … MaxFileNumber. None when first > last.
struct NumberSpan {
    std::int64_t first = 0;
    std::int64_t last = -1;
    std::int64_t count() const { return first <= last ? last - first + 1 : 0; }
};
NumberSpan WrittenNumbers(const Settings& settings);

// Whether the series draws its LastText frame: RangeStart ≤ RangeStop + 1.
bool DrawsLastFrame(const Settings& settings);

// Why the LastText frame gets no file although the series draws it, as a sentence
// ("No file for the last text \"sub/x\": it holds a \"/\", …"); nothing when it gets one,
// or when the series draws no such frame or writes no file at all.
std::optional<std::string> WhyLastTextIsNotWritten(const Settings& settings);

// The files among `paths` that exist and that writing the series would replace, and the
// first of them. Folders do not count: they cannot be replaced, and writing one fails like
// any other file. A name that cannot even be looked at is not counted either.
struct ExistingFiles {
    std::int64_t count = 0;
    std::string first;  // as given in `paths`; empty when count is 0
};
ExistingFiles ExistingSeriesFiles(const std::vector<std::string>& paths);

}  // namespace core
