#include "publish/temporary_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

namespace publish {
namespace {

constexpr int kNameAttempts = 16;

std::string TemporaryNameIn(const std::string& folder) {
    std::random_device random;
    char name[40];
    std::snprintf(name, sizeof name, "%s%08x%08x", TemporaryFilePrefix, random(), random());
    return folder + name;
}

// Whether `path` still names the open file `fd`: a clean-up that took a file for a
// leftover a moment before it was locked has removed its name.
bool StillNamed(int fd, const std::string& path) {
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

}  // namespace

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

base::Result<TemporaryFile> TemporaryFile::CreateIn(const std::string& folder) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string path = TemporaryNameIn(folder);
        FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!fd.open()) {
            if (errno == EEXIST) continue;
            return base::ErrnoCode(errno);
        }
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            // A clean-up holds it and is about to remove it: take another name.
            continue;
        }
        // Between the create and the lock a clean-up may have removed the name; the file
        // would then be written and renamed from nowhere.
        if (!StillNamed(fd.get(), path)) continue;
        return TemporaryFile(std::move(fd), std::move(path));
    }
    return base::ErrnoCode(EEXIST);
}

TemporaryFile::TemporaryFile(TemporaryFile&& other) noexcept
    : fd_(std::move(other.fd_)), path_(std::exchange(other.path_, {})) {}

TemporaryFile::~TemporaryFile() {
    // Removed before it is closed, so that no clean-up can lock it under its name first.
    if (!path_.empty()) ::unlink(path_.c_str());
}

std::error_code TemporaryFile::Sync() {
    if (!fd_.open()) return base::ErrnoCode(EBADF);
    return ::fsync(fd_.get()) == 0 ? std::error_code() : base::ErrnoCode(errno);
}

std::error_code TemporaryFile::RenameOver(const std::string& target) {
    if (path_.empty()) return base::ErrnoCode(EBADF);
    if (::rename(path_.c_str(), target.c_str()) != 0) return base::ErrnoCode(errno);
    Placed();
    return {};
}

void TemporaryFile::Placed() {
    path_.clear();
    // The file stands whole under its name; Sync has already seen any write error, so
    // what closing says no longer changes what the reader finds.
    fd_.Close();
}

std::error_code TemporaryFile::RenameToFreeName(const std::string& target) {
    if (path_.empty()) return base::ErrnoCode(EBADF);
    if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
        Placed();
        return {};
    }
    if (errno != EINVAL && errno != ENOSYS) return base::ErrnoCode(errno);
    if (::link(path_.c_str(), target.c_str()) == 0) {
        ::unlink(path_.c_str());  // the file stands whole under its name either way
        Placed();
        return {};
    }
    if (errno != EPERM && errno != ENOSYS && errno != EOPNOTSUPP) return base::ErrnoCode(errno);
    struct stat existing {};
    if (::lstat(target.c_str(), &existing) == 0) return base::ErrnoCode(EEXIST);
    return RenameOver(target);
}

}  // namespace publish
