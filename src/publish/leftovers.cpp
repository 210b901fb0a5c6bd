/*
 * Scans the folder that holds a path and hands each entry named like a temporary file to
 * RemoveIfLeftover. That function opens, checks, locks and removes the file through the folder's
 * descriptor, so every step refers to the one folder opened.
 */
#include "publish/leftovers.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <memory>
#include <string_view>

#include "publish/file_descriptor.h"
#include "publish/temporary_file.h"

namespace publish {
namespace {

bool NamedLikeOurs(std::string_view name) {
    const std::string_view prefix = TemporaryFilePrefix;
    // Exact length and lowercase hex only: an uppercase digit, or one digit more or fewer, leaves
    // the file alone.
    if (!name.starts_with(prefix) || name.size() != prefix.size() + TemporaryNameDigits) return false;
    for (const char c : name.substr(prefix.size()))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool Older(const timespec& a, const timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec < b.tv_sec : a.tv_nsec < b.tv_nsec;
}

void RemoveIfLeftover(int folder, const char* name, const timespec& start) {
    // O_NOFOLLOW makes the open fail on a symbolic link, and O_NONBLOCK keeps a pipe from blocking
    // the open.
    const FileDescriptor fd(::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.open()) return;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || !Older(info.st_mtim, start)) return;
    // LOCK_NB moves on at once when a writer holds the lock.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return;
    // Holding the lock, check the name still leads to this file: its writer may have
    // renamed it into place (and let go of it) between our open and our lock.
    struct stat named {};
    if (::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || named.st_dev != info.st_dev ||
        named.st_ino != info.st_ino)
        return;
    ::unlinkat(folder, name, 0);
}

}  // namespace

void RemoveLeftoverTemporaryFiles(const std::string& pathInFolder) {
    // Read before the scan, so files changed during the scan are not older and stay.
    timespec start {};
    ::clock_gettime(CLOCK_REALTIME, &start);
    const std::string folderPath = FolderOf(pathInFolder);
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(folderPath.empty() ? "." : folderPath.c_str()),
                                                     &::closedir);
    if (!folder) return;
    const int folderFd = ::dirfd(folder.get());
    while (const dirent* entry = ::readdir(folder.get()))
        if (NamedLikeOurs(entry->d_name)) RemoveIfLeftover(folderFd, entry->d_name, start);
}

}  // namespace publish
