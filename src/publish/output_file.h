#pragma once
// A picture file being written, published only once it is whole. The bytes go to a
// temporary file of ours in the target's folder (temporary_file.h), and Publish() renames
// it over the target's name. So a failed encoder, a full disk or a killed process never
// leaves a truncated file; an existing file of that name stays whole until its
// replacement is; and a symbolic link under the name is itself replaced, never followed,
// so nothing outside the folder is touched.
//
// Failures are the system's reasons (ENOSPC, EISDIR …); an empty error code is success.
//
// Writing can be abandoned part-way (a series being stopped): the file is handed a stop
// check, asked before each piece of bytes goes out and by encoders between rows. Once it
// answers true the file has failed with ECANCELED, writes nothing more, and its temporary
// file goes with it; a file whose bytes had all gone out before stays whole.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "base/result.h"
#include "publish/temporary_file.h"

namespace publish {

// Writes all of `bytes` to the open file `fd`, which is to become `target`. WriteToFile
// is the real one (write_all.h); tests hand in one that fails where they want a failure.
using ByteWriter =
    std::function<std::error_code(const std::string& target, int fd, std::span<const std::uint8_t> bytes)>;
[[nodiscard]] std::error_code WriteToFile(const std::string& target, int fd, std::span<const std::uint8_t> bytes);

// Answers whether the file's writing is to be abandoned. Called on the thread that writes
// the file, often (once per row of a picture), so it must be cheap; once it has answered
// true it is not asked again; it must not throw. Empty: never.
using StopCheck = std::function<bool()>;

// Whether publishing may replace a file that stands under the name. Without consent,
// the rename itself refuses (temporary_file.h), so that a file that appeared after any
// earlier check is kept all the same.
enum class ExistingFile { Replace, Keep };

// One file being written. Not thread-safe, but it may be handed from the thread that
// writes it to the one that publishes it.
class OutputFile {
public:
    // Creates the temporary file beside `target`; error() tells when that failed (ENOENT
    // for a missing folder or an empty name, EINVAL for a name holding NUL).
    explicit OutputFile(std::string target, ByteWriter writeBytes = WriteToFile, StopCheck stopped = {});
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    const std::string& target() const { return target_; }
    // The first failure met so far; empty while there is none.
    std::error_code error() const { return error_; }

    // Whether the writing is abandoned: true once the stop check has answered true, and
    // then error() is ECANCELED. An encoder asks between rows so that it stops at once.
    [[nodiscard]] bool Abandoned();

    // Appends bytes (buffered); fails with the first failure so far, and once a write has
    // failed does nothing more. Fails with ECANCELED once the writing is abandoned.
    [[nodiscard]] base::Result<void> Write(std::span<const std::uint8_t> bytes);
    // Writes out what is buffered and brings the file to the disk; returns error().
    [[nodiscard]] std::error_code Finish();
    // Writes out what is buffered and has the system start carrying the file to the disk,
    // without waiting for it; returns error(). The wait is then Finish's, or Publish's:
    // an encoder thread that calls this leaves it to the thread that publishes, and goes
    // on compressing meanwhile.
    [[nodiscard]] std::error_code WriteOut();
    // Finishes, then renames the file over the target, or returns the reason it could
    // not: the first failure so far, EISDIR when a folder holds the name, EEXIST when
    // something else than a file or a symbolic link does, EACCES when the existing file
    // may not be written, or what the rename met. An existing file's permission bits
    // carry over to the new one; on failure the temporary file is removed. With Keep,
    // any file or symbolic link under the name is left as it is, and the failure is
    // Refusal::AppearedMeanwhile (refusal.h).
    [[nodiscard]] std::error_code Publish(ExistingFile existing = ExistingFile::Replace);

private:
    std::error_code Flush();

    std::string target_;
    ByteWriter writeBytes_;
    StopCheck stopped_;
    std::optional<TemporaryFile> temporary_;  // until published
    std::error_code error_;
    std::vector<std::uint8_t> buffer_;
};

// Creates an output file for `path`, lets `encode` write it and publishes it. Empty when
// the whole file stands under `path`.
[[nodiscard]] std::error_code WriteOutputFile(const std::string& path,
                                              const std::function<std::error_code(OutputFile&)>& encode,
                                              const ByteWriter& writeBytes = WriteToFile);

}  // namespace publish
