#pragma once
// Writes a file so that a failure never costs the previous contents: the bytes go to
// a new temporary file in the same folder, are flushed to disk, and the temporary file
// is then renamed over `path`. On any failure the temporary file is removed, `path` is
// left exactly as it was, and the result is false.
//
// A new file gets the usual permissions (0666 less the umask); a file that is replaced
// keeps its permission bits. When `path` is a symbolic link, the file it points to is
// replaced and the link stays.

#include <cstdint>
#include <span>
#include <string>

namespace io {

bool ReplaceFileContents(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace io
