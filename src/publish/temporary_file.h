#pragma once
// A file of ours in the making: a new file under a temporary name in the folder where it
// is to stand, locked (flock) from the moment its name can be seen until it has been
// renamed into place or removed. The lock is what tells a clean-up in any process
// (leftovers.h) that the file is not a leftover; see there.
//
// Names are TemporaryFilePrefix + 16 lowercase hex digits: short, so that a long target
// name cannot make them too long, and random, so that writers do not pick the same one.

#include <string>
#include <system_error>

#include "base/result.h"
#include "publish/file_descriptor.h"

namespace publish {

inline constexpr char TemporaryFilePrefix[] = ".~stampello-";
inline constexpr std::size_t TemporaryNameDigits = 16;

// The folder part of a path, with its slash; empty for a name in the working folder.
std::string FolderOf(const std::string& path);

class TemporaryFile {
public:
    // Creates an empty file in `folder` (as FolderOf gives it), mode 0666 less the umask,
    // open for writing. Fails with the system's reason (ENOENT for a missing folder,
    // EACCES for one that forbids new files). On a file system without locks the file is
    // made all the same and only loses the clean-up's protection.
    [[nodiscard]] static base::Result<TemporaryFile> CreateIn(const std::string& folder);

    TemporaryFile(TemporaryFile&& other) noexcept;
    TemporaryFile& operator=(TemporaryFile&&) = delete;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    // Removes the file, still locked, unless it was renamed into place.
    ~TemporaryFile();

    // −1 once renamed into place.
    int fd() const { return fd_.get(); }
    const std::string& path() const { return path_; }

    // Brings the bytes written to the disk, so that not even a power cut can leave an
    // empty file where a whole one stood; write errors show here at the latest.
    [[nodiscard]] std::error_code Sync();
    // Renames the file over `target` while it is still locked, then lets it go. On
    // failure the file stays ours and the destructor removes it.
    [[nodiscard]] std::error_code RenameOver(const std::string& target);
    // Renames the file to `target` only while nothing stands under that name, in one step
    // (renameat2 with RENAME_NOREPLACE; where the file system lacks it, a hard link made
    // under the name and then the temporary name removed), so that a file another program
    // writes there meanwhile is never replaced: EEXIST when something stands there. Where
    // the file system allows neither, the name is checked right before a plain rename.
    // On failure the file stays ours, as with RenameOver.
    [[nodiscard]] std::error_code RenameToFreeName(const std::string& target);

private:
    TemporaryFile(FileDescriptor fd, std::string path) : fd_(std::move(fd)), path_(std::move(path)) {}
    // Lets the file go once it stands under its name.
    void Placed();

    FileDescriptor fd_;
    std::string path_;  // empty once renamed
};

}  // namespace publish
