#pragma once
// Writes a file the user keeps under one name, such as the settings file, so that a
// failure costs as little as it can of what was there before.
//
// The target is `path`; when `path` is a symbolic link (or a chain of them), the target
// is the file the links lead to, and the links stay. A link is followed only where the
// kernel itself would follow it for this user: not when it lies in a sticky folder that
// anyone may write to (the system's temporary folder) and belongs neither to the user
// nor to the folder's owner (Refusal::ForeignLinkInSharedFolder). A link that leads to
// no file is not made into a new file elsewhere (Refusal::DanglingLink). The target's
// own permission holds: a file the caller may not write is left alone (EACCES), and a
// folder, device or pipe is never written (EISDIR, EINVAL).
//
// As a rule the bytes go to a new temporary file in the target's folder
// (temporary_file.h), are flushed to disk, and the temporary file is then renamed over
// the target: a crash, a kill or a full disk leaves the old file whole. An existing file
// is written in place instead (overwritten from its start, then cut to the new length)
// when
//   - it has more than one hard link, so that every name keeps showing the same file, or
//   - its folder forbids new files (or renaming over it), so no temporary file can
//     replace it.
// In place, room for the new bytes is reserved before the first byte is overwritten, so
// a full disk still leaves the old contents; only an input/output error in the middle of
// writing can leave a mix of old and new bytes.
//
// A replaced file keeps its permission bits, and its owner and group as far as the caller
// may set them. A new file gets 0666 less the umask. On failure no temporary file
// remains and the result carries the reason; it is empty when the file was written.

#include <cstdint>
#include <span>
#include <string>
#include <system_error>

namespace publish {

[[nodiscard]] std::error_code ReplaceFileContents(const std::string& path, std::span<const std::uint8_t> bytes);

// Clears the leftovers of saves a killed process left (leftovers.h) from the folder that
// ReplaceFileContents(path) writes in: the folder of `path`, or of the file its links
// lead to where they would be followed.
void RemoveLeftoversBeside(const std::string& path);

}  // namespace publish
