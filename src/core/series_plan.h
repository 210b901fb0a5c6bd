#pragma once
// What is decided about a series before it is written, the same way for the window and
// the command line: whether the settings write any file, and which of its files exist.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/settings.h"

namespace core {

// Why `settings` write no file for any picture, as the end of a sentence starting
// "Nothing to write: " ("the format (number 7) has no writer"); nothing when they write
// some.
std::optional<std::string> WhyNothingToWrite(const Settings& settings);

// The files among `paths` that exist and that writing the series would replace, and the
// first of them. Folders do not count: they cannot be replaced, and writing one fails like
// any other file. A name that cannot even be looked at is not counted either.
struct ExistingFiles {
    std::int64_t count = 0;
    std::string first;  // as given in `paths`; empty when count is 0
};
ExistingFiles ExistingSeriesFiles(const std::vector<std::string>& paths);

}  // namespace core
