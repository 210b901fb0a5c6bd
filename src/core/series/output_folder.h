#pragma once
// The folder a series goes into: beside its picture, or a folder the user chose for the
// session. A chosen folder is checked before anything is written, so that one which has gone
// or may not be written to is said at once, never after a series of failures.

#include <optional>
#include <string>
#include <string_view>

namespace core {

// The base names of a series (core/series/output_names.h) moved into `folder`: the same file
// names there. An empty folder means beside the picture: `pictureBase` as it is.
std::string OutputBaseIn(std::string_view folder, std::string_view pictureBase);

// The sentence that says why a series cannot go into `folder`: it no longer exists, it is
// not a folder, or this user may not make files in it. Nothing when files may be made there.
// Reads the file system only.
std::optional<std::string> WhyFolderRefuses(std::string_view folder);

}  // namespace core
