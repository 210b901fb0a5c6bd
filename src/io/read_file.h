#pragma once
// Reading regular files. A path that does not exist, cannot be read, or is not a regular
// file (a pipe would block, a device never ends) gives the reason instead of bytes.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "base/result.h"

namespace io {

inline constexpr std::size_t DefaultReadLimit = std::size_t{1} << 30;  // 1 GiB

// The whole file in memory, or why not: the reasons of ReadFileBytes below, file_too_large also
// when the file grows beyond `limit` bytes while it is read (so a huge file cannot
// exhaust memory), or the system's reason from reading.
[[nodiscard]] base::Result<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path,
                                                                    std::size_t limit = DefaultReadLimit);

// A regular file's bytes as they were read into memory, and whether the file stayed as
// it was meanwhile. Reading copies the file, so another program that shortens or rewrites
// it can only leave these bytes incomplete or mixed, which change() tells; it can never
// end the reader. Move-only.
class FileBytes {
public:
    // How the file changed while it was read.
    enum class Change {
        None,
        CutShort,   // it ended before the size it had when opened; bytes() holds what was there
        Rewritten,  // it grew, or was written to (its modification time moved)
    };

    FileBytes() = default;
    std::span<const std::uint8_t> bytes() const { return {data_.get(), size_}; }
    Change change() const { return change_; }

private:
    friend base::Result<FileBytes> ReadFileBytes(const std::string& path, std::size_t limit,
                                                 const std::function<void(std::uint64_t)>& beforeBlock);

    std::unique_ptr<std::uint8_t[]> data_;
    std::size_t size_ = 0;
    Change change_ = Change::None;
};

// Reads the file whole into memory, or says why not: the system's reason from opening or
// reading it, is_a_directory for a folder, no_such_device for any other file that is not
// regular (pipe, device, socket), file_too_large when its size at opening is over `limit`
// bytes (told before any memory is taken), not_enough_memory when its bytes do not fit.
// `beforeBlock`, when given, is called before each block is read with the count of bytes
// read so far (0 first); tests stand in there for another program changing the file.
[[nodiscard]] base::Result<FileBytes> ReadFileBytes(const std::string& path, std::size_t limit = DefaultReadLimit,
                                                    const std::function<void(std::uint64_t)>& beforeBlock = {});

// Hands the file to `consume` block by block (each block valid only during the call)
// until the end, or until `consume` returns false. Memory stays bounded by the block
// size, whatever the file's length. No error once done, else the system's reason, as for
// ReadFileBytes; blocks handed over before a failed read have been consumed.
[[nodiscard]] std::error_code ReadFileInBlocks(const std::string& path,
                                               const std::function<bool(std::span<const std::uint8_t>)>& consume);

}  // namespace io
