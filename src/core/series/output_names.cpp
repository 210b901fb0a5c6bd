/*
 * Builds the pieces of a series' file names and tests text that goes into them.
 */
#include "core/series/output_names.h"

#include <algorithm>

#include "core/series/path_extension.h"

namespace core {

std::string OutputBase(std::string_view picturePath) {
    const std::string extension = PathExtension(picturePath);
    return std::string(picturePath.substr(0, picturePath.size() - extension.size()));
}

std::string FileNumber(std::int64_t n) {
    // Seven zeros make the text at least eight characters, so the cut at size − 5 never
    // underflows: 42 gives 000000042, cut to 00042.
    const std::string padded = "0000000" + std::to_string(n);
    return padded.substr(padded.size() - 5);
}

bool CanStandInFileName(std::string_view text) {
    return text.find('/') == std::string_view::npos && text.find('\0') == std::string_view::npos;
}

bool NamesNumberedFile(std::string_view text, std::int64_t first, std::int64_t last) {
    // Only five digits get past this test, so stoll can neither throw nor overflow.
    if (text.size() != 5 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const std::int64_t n = std::stoll(std::string(text));
    return n >= first && n <= last;
}

}  // namespace core
