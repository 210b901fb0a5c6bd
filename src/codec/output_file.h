#pragma once
// A picture file being written, published only once it is whole. The bytes go to a new
// temporary file of our own in the target's folder, and Publish() renames it over the
// target's name. So a failed encoder, a full disk or a killed process never leaves a
// truncated picture; an existing file of that name stays whole until its replacement
// is; and a symbolic link under the name is itself replaced, never followed, so nothing
// outside the folder is touched.
//
// Temporary files are named TemporaryFilePrefix + 16 hex digits (the prefix every file
// of ours in the making carries, the settings file's too) and stay locked (flock) while
// their writer lives; RemoveLeftoverTemporaryFiles clears the ones a killed process left.
//
// Failures are the system's error numbers (errno values: ENOSPC, EISDIR …); 0 is success.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace codec {

inline constexpr char TemporaryFilePrefix[] = ".~stampello-";

// The folder part of a path, with its slash; empty for a name in the working folder.
std::string FolderOf(const std::string& path);

// A new, empty temporary file of ours in a folder: named TemporaryFilePrefix + 16 random
// hex digits, mode 0666 less the umask, and locked (flock) for as long as `fd` is open,
// so that no clean-up takes it for a leftover. On failure fd is −1 and error the reason.
struct TemporaryFile {
    int fd = -1;
    std::string path;
    int error = 0;
};
// `folder` as FolderOf gives it.
TemporaryFile CreateTemporaryFile(const std::string& folder);

// Writes all of `bytes` to the open file `fd`, which is to become `target`; returns 0 or
// the system's error number. WriteToFile is the real one; tests hand in one that fails
// where they want a failure.
using ByteWriter = std::function<int(const std::string& target, int fd, std::span<const std::uint8_t> bytes)>;
int WriteToFile(const std::string& target, int fd, std::span<const std::uint8_t> bytes);

// One file being written. Not thread-safe, but it may be handed from the thread that
// writes it to the one that publishes it.
class OutputFile {
public:
    // Creates the temporary file beside `target` (mode 0666 less the umask); error()
    // tells when that failed (ENOENT for a missing folder, EINVAL for a name holding NUL).
    explicit OutputFile(std::string target, ByteWriter writeBytes = WriteToFile);
    // Removes the temporary file unless it was published.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    const std::string& target() const { return target_; }
    // The first failure met so far; 0 while there is none.
    int error() const { return error_; }

    // Appends bytes (buffered). Once a write has failed, does nothing and returns false.
    bool Write(std::span<const std::uint8_t> bytes);
    // Writes out what is buffered; returns error().
    int Finish();
    // Finishes, then renames the file over the target and returns 0, or returns the
    // reason it could not: the first failure so far, EISDIR when a folder holds the name,
    // EEXIST when something else than a file or a symbolic link does, EACCES when the
    // existing file may not be written, or what the rename met. An existing file keeps
    // its permission bits; the temporary file is removed on failure.
    int Publish();

private:
    int Flush();

    std::string target_;
    std::string temporary_;
    ByteWriter writeBytes_;
    int fd_ = -1;
    int error_ = 0;
    bool published_ = false;
    std::vector<std::uint8_t> buffer_;
};

// Creates an output file for `path`, lets `encode` write it (returning 0 or an error
// number) and publishes it. Returns 0 when the whole file stands under `path`.
int WriteOutputFile(const std::string& path, const std::function<int(OutputFile&)>& encode,
                    const ByteWriter& writeBytes = WriteToFile);

// Removes, from the folder that holds `pathInFolder`, the temporary files of ours that
// a process ended mid-write left behind: regular files named with TemporaryFilePrefix,
// last changed before this call and not locked by a living writer. Anything else is
// left alone; failures are ignored.
void RemoveLeftoverTemporaryFiles(const std::string& pathInFolder);

}  // namespace codec
