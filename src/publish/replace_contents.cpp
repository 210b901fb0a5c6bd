#include "publish/replace_contents.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "base/result.h"
#include "publish/file_descriptor.h"
#include "publish/leftovers.h"
#include "publish/refusal.h"
#include "publish/temporary_file.h"
#include "publish/write_all.h"

namespace publish {
namespace {

// As many symbolic links as the system itself follows in one path.
constexpr int kMaxLinksFollowed = 40;

// The kernel's rule for links in shared folders: in a sticky folder that anyone may
// write to, a link is followed only for its owner or when the folder's owner made it.
bool KernelWouldFollow(const std::string& link, const struct stat& linkInfo) {
    const std::string folder = FolderOf(link);
    struct stat folderInfo {};
    if (::stat(folder.empty() ? "." : folder.c_str(), &folderInfo) != 0) return false;
    const bool shared = (folderInfo.st_mode & S_ISVTX) != 0 && (folderInfo.st_mode & S_IWOTH) != 0;
    return !shared || linkInfo.st_uid == ::geteuid() || linkInfo.st_uid == folderInfo.st_uid;
}

// The name that symbolic links starting at `path` finally lead to, or why they may not
// be followed there. A relative link is read from its own folder.
base::Result<std::string> FollowLinks(std::string path) {
    bool followed = false;
    for (int links = 0; links <= kMaxLinksFollowed; ++links) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            if (errno == ENOENT && followed) return std::error_code(Refusal::DanglingLink);
            if (errno == ENOENT) return path;  // a new file
            return base::ErrnoCode(errno);
        }
        if (!S_ISLNK(info.st_mode)) return path;
        if (!KernelWouldFollow(path, info)) return std::error_code(Refusal::ForeignLinkInSharedFolder);
        std::vector<char> link(static_cast<std::size_t>(info.st_size) + 256);
        const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
        if (length < 0) return base::ErrnoCode(errno);
        if (static_cast<std::size_t>(length) == link.size()) return base::ErrnoCode(ENAMETOOLONG);  // changed meanwhile
        std::string next(link.data(), static_cast<std::size_t>(length));
        path = next.starts_with('/') ? std::move(next) : FolderOf(path) + next;
        followed = true;
    }
    return base::ErrnoCode(ELOOP);
}

// `old` is the file being replaced, if any.
std::error_code WriteThroughTemporary(const std::string& target, std::span<const std::uint8_t> bytes,
                                      const struct stat* old) {
    base::Result<TemporaryFile> created = TemporaryFile::CreateIn(FolderOf(target));
    if (!created) return created.error();
    TemporaryFile& file = created.value();
    if (old != nullptr) {
        // Best effort: the contents matter most, and only the superuser can give a file away.
        if (old->st_uid != ::geteuid() || old->st_gid != ::getegid()) {
            [[maybe_unused]] const int owned = ::fchown(file.fd(), old->st_uid, old->st_gid);
        }
        ::fchmod(file.fd(), old->st_mode & 07777);
    }
    if (const std::error_code error = WriteAllAt(file.fd(), bytes, 0)) return error;
    if (const std::error_code error = file.Sync()) return error;
    return file.RenameOver(target);
}

std::error_code WriteInPlace(const std::string& target, std::span<const std::uint8_t> bytes) {
    FileDescriptor file(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (!file.open()) return base::ErrnoCode(errno);
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return base::ErrnoCode(errno);
    if (!S_ISREG(info.st_mode)) return base::ErrnoCode(ENODEV);  // swapped for something else meanwhile
    const auto size = static_cast<off_t>(bytes.size());
    if (size > 0) {
        // Room first, so that a full disk fails before an old byte is overwritten.
        if (const int reserved = ::posix_fallocate(file.get(), 0, size); reserved != 0) return base::ErrnoCode(reserved);
    }
    if (const std::error_code error = WriteAllAt(file.get(), bytes, 0)) return error;
    if (::ftruncate(file.get(), size) != 0) return base::ErrnoCode(errno);
    if (::fsync(file.get()) != 0) return base::ErrnoCode(errno);
    return file.Close();
}

}  // namespace

std::error_code ReplaceFileContents(const std::string& path, std::span<const std::uint8_t> bytes) {
    if (path.empty()) return base::ErrnoCode(ENOENT);
    const base::Result<std::string> target = FollowLinks(path);
    if (!target) return target.error();

    struct stat old {};
    if (::stat(target.value().c_str(), &old) != 0) {
        if (errno != ENOENT) return base::ErrnoCode(errno);
        return WriteThroughTemporary(target.value(), bytes, nullptr);
    }
    if (S_ISDIR(old.st_mode)) return base::ErrnoCode(EISDIR);
    if (!S_ISREG(old.st_mode)) return base::ErrnoCode(ENODEV);  // a pipe, a device, a socket
    // The file's own permission decides, not the folder's: renaming over a read-only
    // file would bypass it.
    if (::faccessat(AT_FDCWD, target.value().c_str(), W_OK, AT_EACCESS) != 0) return base::ErrnoCode(errno);
    if (old.st_nlink > 1) return WriteInPlace(target.value(), bytes);

    const std::error_code replaced = WriteThroughTemporary(target.value(), bytes, &old);
    // A folder that forbids new files, or a sticky folder where the file is another
    // user's, still lets the file itself be written.
    if (replaced == std::errc::permission_denied || replaced == std::errc::operation_not_permitted)
        return WriteInPlace(target.value(), bytes);
    return replaced;
}

void RemoveLeftoversBeside(const std::string& path) {
    const base::Result<std::string> target = FollowLinks(path);
    RemoveLeftoverTemporaryFiles(target ? target.value() : path);
}

}  // namespace publish
