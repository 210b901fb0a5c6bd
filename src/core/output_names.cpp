/*
 * Builds output file names: the picture path without its extension, five-digit frame numbers, and
 * a check that text can go into a file name.
 */
#include "core/output_names.h"

#include "core/path_extension.h"

namespace core {

std::string OutputBase(std::string_view picturePath) {
    const std::string extension = PathExtension(picturePath);
    // Cuts off as many trailing characters as PathExtension returns.
    return std::string(picturePath.substr(0, picturePath.size() - extension.size()));
}

std::string FileNumber(std::int64_t n) {
    // Pads with seven zeros, then keeps the last five characters. 42 gives "00042"; 123456 gives
    // "23456".
    const std::string padded = "0000000" + std::to_string(n);
    return padded.substr(padded.size() - 5);
}

// Rejects the path separator '/' and NUL; every other byte passes.
bool CanStandInFileName(std::string_view text) {
    return text.find('/') == std::string_view::npos && text.find('\0') == std::string_view::npos;
}

}  // namespace core
