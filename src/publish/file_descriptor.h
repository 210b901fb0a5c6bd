#pragma once
// Owns a POSIX file descriptor and closes it when it goes (a negative one is no file).

#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "base/result.h"

namespace publish {

class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            Close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { Close(); }

    int get() const { return fd_; }
    bool open() const { return fd_ >= 0; }

    // Closes now; a late write error of a file being written shows here. Closing a file
    // that was only read may ignore the answer.
    std::error_code Close() {
        if (fd_ < 0) return {};
        const int fd = std::exchange(fd_, -1);
        return ::close(fd) == 0 ? std::error_code() : base::ErrnoCode(errno);
    }

private:
    int fd_ = -1;
};

}  // namespace publish
