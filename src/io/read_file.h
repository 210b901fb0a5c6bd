#pragma once
// Reading regular files. A path that does not exist, cannot be read, or is not a regular
// file (a pipe would block, a device never ends) gives the reason instead of bytes.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "base/result.h"

namespace io {

inline constexpr std::size_t DefaultReadLimit = std::size_t{1} << 30;  // 1 GiB

// The whole file in memory, or why not: the reasons of MapFile below, file_too_large also
// when the file grows beyond `limit` bytes while it is read (so a huge file cannot
// exhaust memory), or the system's reason from reading.
[[nodiscard]] base::Result<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path,
                                                                    std::size_t limit = DefaultReadLimit);

// A regular file's bytes, mapped read-only: a page is read from the file only when it is
// first touched, so a reader that stops early (a decoder at a picture's last row) pays
// neither the time nor the memory of the rest. Move-only; unmaps when it goes. Another
// program that writes the file meanwhile changes the bytes under the reader; one that
// shortens it makes the system end a reader of the lost pages with SIGBUS.
class MappedFile {
public:
    MappedFile() = default;
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    std::span<const std::uint8_t> bytes() const { return {data_, size_}; }

private:
    friend base::Result<MappedFile> MapFile(const std::string& path, std::size_t limit);
    MappedFile(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

// The file mapped, or why not: the system's reason from opening or mapping it,
// is_a_directory for a folder, no_such_device for any other file that is not regular
// (pipe, device, socket), file_too_large beyond `limit` bytes.
[[nodiscard]] base::Result<MappedFile> MapFile(const std::string& path, std::size_t limit = DefaultReadLimit);

// Hands the file to `consume` block by block (each block valid only during the call)
// until the end, or until `consume` returns false. Memory stays bounded by the block
// size, whatever the file's length. No error once done, else the system's reason, as for
// MapFile; blocks handed over before a failed read have been consumed.
[[nodiscard]] std::error_code ReadFileInBlocks(const std::string& path,
                                               const std::function<bool(std::span<const std::uint8_t>)>& consume);

}  // namespace io
