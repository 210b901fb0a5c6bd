/*
 * Gathers an encoder's bytes in a buffer of kBufferBytes and hands them to the ByteWriter for the
 * temporary file in large pieces. Finish syncs the file; Publish checks what stands under the
 * target's name and renames the file there, removing it on failure. error_ keeps the first
 * failure, after which each call returns it and writes nothing. Abandoned asks the stop check
 * before each piece goes out, and WriteOutputFile runs construction, encoding and Publish in that
 * order.
 */
#include "publish/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "base/result.h"
#include "publish/refusal.h"
#include "publish/write_all.h"

namespace publish {
namespace {

// Enough to keep the number of system calls small, little next to a frame.
constexpr std::size_t kBufferBytes = 64 * 1024;

}  // namespace

// The real write does not need the target.
std::error_code WriteToFile(const std::string& /*target*/, int fd, std::span<const std::uint8_t> bytes) {
    return WriteAll(fd, bytes);
}

OutputFile::OutputFile(std::string target, ByteWriter writeBytes, StopCheck stopped)
    : target_(std::move(target)), writeBytes_(std::move(writeBytes)), stopped_(std::move(stopped)) {
    // A failing constructor leaves temporary_ empty, so Publish returns error_ without touching
    // the disk.
    if (target_.empty()) {
        error_ = base::ErrnoCode(ENOENT);
        return;
    }
    if (target_.find('\0') != std::string::npos) {
        error_ = base::ErrnoCode(EINVAL);  // it would name a different file
        return;
    }
    base::Result<TemporaryFile> created = TemporaryFile::CreateIn(FolderOf(target_));
    if (!created) {
        error_ = created.error();
        return;
    }
    temporary_.emplace(std::move(created).value());
    buffer_.reserve(kBufferBytes);
}

bool OutputFile::Abandoned() {
    if (!error_ && stopped_ && stopped_()) error_ = base::ErrnoCode(ECANCELED);
    return error_ == base::ErrnoCode(ECANCELED);
}

base::Result<void> OutputFile::Write(std::span<const std::uint8_t> bytes) {
    if (error_ || Abandoned()) return error_;
    // A piece that would overflow the buffer sends the buffer first, which keeps the byte order.
    // Example: with 60 KiB buffered, 10 KiB more flushes the 60 KiB and buffers the 10; a piece of
    // 64 KiB or more then goes straight out.
    if (buffer_.size() + bytes.size() > kBufferBytes && Flush()) return error_;
    if (bytes.size() >= kBufferBytes) {
        error_ = writeBytes_(target_, temporary_->fd(), bytes);
        return error_;
    }
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    return {};
}

std::error_code OutputFile::Flush() {
    // The buffer is emptied even after a failure, so nothing from it goes out later.
    if (!error_ && !buffer_.empty() && !Abandoned()) error_ = writeBytes_(target_, temporary_->fd(), buffer_);
    buffer_.clear();
    return error_;
}

std::error_code OutputFile::WriteOut() {
    // Only a head start for Finish's fsync, which sees any failure of its own.
    if (!Flush() && temporary_ && temporary_->fd() >= 0)
        ::sync_file_range(temporary_->fd(), 0, 0, SYNC_FILE_RANGE_WRITE);
    return error_;
}

std::error_code OutputFile::Finish() {
    if (!Flush() && temporary_ && temporary_->fd() >= 0) error_ = temporary_->Sync();
    return error_;
}

std::error_code OutputFile::Publish(ExistingFile existingFile) {
    if (!temporary_) return error_;
    if (temporary_->fd() < 0) return {};  // published already
    const auto fail = [this](std::error_code error) {
        error_ = error;
        temporary_.reset();  // removes it
        return error_;
    };
    if (Finish()) return fail(error_);
    struct stat existing {};
    // lstat looks at a symbolic link itself, not at what it leads to.
    if (::lstat(target_.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode)) return fail(base::ErrnoCode(EISDIR));
        // A device, a pipe or a socket under the name is not ours to replace.
        if (!S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode)) return fail(base::ErrnoCode(EEXIST));
        if (existingFile == ExistingFile::Keep) return fail(Refusal::AppearedMeanwhile);
        if (S_ISREG(existing.st_mode)) {
            // Replacing a file its owner made read-only would go round its permission.
            if (::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) return fail(base::ErrnoCode(errno));
            ::fchmod(temporary_->fd(), existing.st_mode & 0777);  // best effort; the picture matters most
        }
    } else if (errno != ENOENT) {
        return fail(base::ErrnoCode(errno));
    }
    // The check above can go stale; RenameToFreeName refuses a name taken since then, and its
    // EEXIST becomes the same refusal.
    if (existingFile == ExistingFile::Keep) {
        const std::error_code renamed = temporary_->RenameToFreeName(target_);
        if (renamed == base::ErrnoCode(EEXIST)) return fail(Refusal::AppearedMeanwhile);
        if (renamed) return fail(renamed);
        return {};
    }
    if (const std::error_code renamed = temporary_->RenameOver(target_)) return fail(renamed);
    return {};
}

std::error_code WriteOutputFile(const std::string& path, const std::function<std::error_code(OutputFile&)>& encode,
                                const ByteWriter& writeBytes) {
    // No stop check is given, so the file is never abandoned. On an encoder error Publish is
    // skipped and that error is returned as it is.
    OutputFile file(path, writeBytes);
    if (file.error()) return file.error();
    if (const std::error_code error = encode(file)) return error;
    return file.Publish();
}

}  // namespace publish
