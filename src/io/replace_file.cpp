#include "io/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "codec/output_file.h"
#include "io/file_descriptor.h"

namespace io {
namespace {

// As many symbolic links as the system itself follows in one path.
constexpr int kMaxLinksFollowed = 40;

struct Target {
    std::string path;
    int error = 0;
};

// The name that symbolic links starting at `path` finally lead to; that file need not
// exist. A relative link is read from its own folder.
Target FollowLinks(std::string path) {
    for (int followed = 0; followed <= kMaxLinksFollowed; ++followed) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) return {path, errno == ENOENT ? 0 : errno};
        if (!S_ISLNK(info.st_mode)) return {path};
        std::vector<char> link(static_cast<std::size_t>(info.st_size) + 256);
        const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
        if (length < 0) return {path, errno};
        if (static_cast<std::size_t>(length) == link.size()) return {path, ENAMETOOLONG};  // changed meanwhile
        std::string next(link.data(), static_cast<std::size_t>(length));
        path = next.starts_with('/') ? std::move(next) : codec::FolderOf(path) + next;
    }
    return {path, ELOOP};
}

// 0, or the errno of the write that failed.
int WriteAllAt(int fd, std::span<const std::uint8_t> bytes, off_t offset) {
    while (!bytes.empty()) {
        const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return errno;
        if (written == 0) return EIO;
        bytes = bytes.subspan(static_cast<std::size_t>(written));
        offset += written;
    }
    return 0;
}

// 0, or the errno of the step that failed; `old` is the file being replaced, if any.
int WriteThroughTemporary(const std::string& target, std::span<const std::uint8_t> bytes, const struct stat* old) {
    const codec::TemporaryFile created = codec::CreateTemporaryFile(codec::FolderOf(target));
    if (created.fd < 0) return created.error;
    const std::string& temporary = created.path;
    FileDescriptor file(created.fd);

    if (old != nullptr) {
        // Best effort: the contents matter most, and only the superuser can give a file away.
        if (old->st_uid != ::geteuid() || old->st_gid != ::getegid()) {
            [[maybe_unused]] const int owned = ::fchown(file.get(), old->st_uid, old->st_gid);
        }
        ::fchmod(file.get(), old->st_mode & 07777);
    }
    int error = WriteAllAt(file.get(), bytes, 0);
    if (error == 0 && ::fsync(file.get()) != 0) error = errno;
    if (!file.Close() && error == 0) error = errno;
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) ::unlink(temporary.c_str());
    return error;
}

// 0, or the errno of the step that failed.
int WriteInPlace(const std::string& target, std::span<const std::uint8_t> bytes) {
    FileDescriptor file(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) return errno;
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return errno;
    if (!S_ISREG(info.st_mode)) return EINVAL;  // swapped for something else meanwhile
    const auto size = static_cast<off_t>(bytes.size());
    if (size > 0) {
        // Room first, so that a full disk fails before an old byte is overwritten.
        if (const int reserved = ::posix_fallocate(file.get(), 0, size); reserved != 0) return reserved;
    }
    int error = WriteAllAt(file.get(), bytes, 0);
    if (error == 0 && ::ftruncate(file.get(), size) != 0) error = errno;
    if (error == 0 && ::fsync(file.get()) != 0) error = errno;
    if (!file.Close() && error == 0) error = errno;
    return error;
}

}  // namespace

WriteResult ReplaceFileContents(const std::string& path, std::span<const std::uint8_t> bytes) {
    if (path.empty()) return {ENOENT};
    const Target target = FollowLinks(path);
    if (target.error != 0) return {target.error};

    struct stat old {};
    if (::stat(target.path.c_str(), &old) != 0) {
        if (errno != ENOENT) return {errno};
        return {WriteThroughTemporary(target.path, bytes, nullptr)};
    }
    if (S_ISDIR(old.st_mode)) return {EISDIR};
    if (!S_ISREG(old.st_mode)) return {EINVAL};
    // The file's own permission decides, not the folder's: renaming over a read-only
    // file would bypass it.
    if (::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0) return {errno};
    if (old.st_nlink > 1) return {WriteInPlace(target.path, bytes)};

    const int replaced = WriteThroughTemporary(target.path, bytes, &old);
    // A folder that forbids new files, or a sticky folder where the file is another
    // user's, still lets the file itself be written.
    if (replaced == EACCES || replaced == EPERM) return {WriteInPlace(target.path, bytes)};
    return {replaced};
}

}  // namespace io
