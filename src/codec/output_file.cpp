#include "codec/output_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <random>
#include <utility>

namespace codec {
namespace {

// Enough to keep the number of system calls small, little next to a frame.
constexpr std::size_t kBufferBytes = 64 * 1024;

// A short name, so that a long target name cannot make it too long; random, so that
// writers do not pick the same one.
std::string TemporaryNameIn(const std::string& folder) {
    std::random_device random;
    char name[40];
    std::snprintf(name, sizeof name, "%s%08x%08x", TemporaryFilePrefix, random(), random());
    return folder + name;
}

bool Older(const timespec& a, const timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec < b.tv_sec : a.tv_nsec < b.tv_nsec;
}

// Removes the file `name` of the open folder `folder` when it is a temporary file of ours
// that nobody writes any more: a regular file, changed before `start`, and not locked.
void RemoveIfLeftover(int folder, const char* name, const timespec& start) {
    const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && Older(info.st_mtim, start) &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::unlinkat(folder, name, 0);
    ::close(fd);
}

}  // namespace

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

TemporaryFile CreateTemporaryFile(const std::string& folder) {
    TemporaryFile file;
    for (int attempt = 0; attempt < 16 && file.fd < 0; ++attempt) {
        file.path = TemporaryNameIn(folder);
        file.fd = ::open(file.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file.fd < 0 && errno != EEXIST) break;
    }
    if (file.fd < 0) {
        file.error = errno;
        file.path.clear();
        return file;
    }
    // Tells a clean-up in another process that this file is still being written; a
    // file system without locks only loses that protection.
    ::flock(file.fd, LOCK_EX | LOCK_NB);
    return file;
}

int WriteToFile(const std::string& /*target*/, int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return 0;
}

OutputFile::OutputFile(std::string target, ByteWriter writeBytes)
    : target_(std::move(target)), writeBytes_(std::move(writeBytes)) {
    if (target_.empty()) {
        error_ = ENOENT;
        return;
    }
    if (target_.find('\0') != std::string::npos) {
        error_ = EINVAL;  // it would name a different file
        return;
    }
    TemporaryFile temporary = CreateTemporaryFile(FolderOf(target_));
    fd_ = temporary.fd;
    temporary_ = std::move(temporary.path);
    error_ = temporary.error;
    if (fd_ >= 0) buffer_.reserve(kBufferBytes);
}

OutputFile::~OutputFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!published_ && !temporary_.empty()) ::unlink(temporary_.c_str());
}

bool OutputFile::Write(std::span<const std::uint8_t> bytes) {
    if (error_ != 0) return false;
    if (buffer_.size() + bytes.size() > kBufferBytes && Flush() != 0) return false;
    if (bytes.size() >= kBufferBytes) {
        error_ = writeBytes_(target_, fd_, bytes);
        return error_ == 0;
    }
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    return true;
}

int OutputFile::Flush() {
    if (error_ == 0 && !buffer_.empty()) error_ = writeBytes_(target_, fd_, buffer_);
    buffer_.clear();
    return error_;
}

int OutputFile::Finish() {
    // On disk before it is renamed into place, so that not even a power cut can leave an
    // empty file where a whole picture stood.
    if (Flush() == 0 && ::fsync(fd_) != 0) error_ = errno;
    return error_;
}

int OutputFile::Publish() {
    if (published_) return 0;
    if (Finish() != 0) return error_;
    struct stat existing {};
    if (::lstat(target_.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode)) return error_ = EISDIR;
        // A device, a pipe or a socket under the name is not ours to replace.
        if (!S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode)) return error_ = EEXIST;
        if (S_ISREG(existing.st_mode)) {
            // Replacing a file its owner made read-only would go round its permission.
            if (::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) return error_ = errno;
            ::fchmod(fd_, existing.st_mode & 0777);  // best effort; the picture matters most
        }
    } else if (errno != ENOENT) {
        return error_ = errno;
    }
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) return error_ = errno;  // a late write error shows here
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) return error_ = errno;
    published_ = true;
    return 0;
}

int WriteOutputFile(const std::string& path, const std::function<int(OutputFile&)>& encode,
                    const ByteWriter& writeBytes) {
    OutputFile file(path, writeBytes);
    if (file.error() != 0) return file.error();
    if (const int error = encode(file); error != 0) return error;
    return file.Publish();
}

void RemoveLeftoverTemporaryFiles(const std::string& pathInFolder) {
    timespec start {};
    ::clock_gettime(CLOCK_REALTIME, &start);
    const std::string folderPath = FolderOf(pathInFolder);
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(folderPath.empty() ? "." : folderPath.c_str()),
                                                     &::closedir);
    if (!folder) return;
    const int folderFd = ::dirfd(folder.get());
    const std::size_t prefixLength = std::strlen(TemporaryFilePrefix);
    while (const dirent* entry = ::readdir(folder.get()))
        if (std::strncmp(entry->d_name, TemporaryFilePrefix, prefixLength) == 0)
            RemoveIfLeftover(folderFd, entry->d_name, start);
}

}  // namespace codec
