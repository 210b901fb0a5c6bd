#include "codec/output_file.h"

#include <cerrno>
#include <utility>

namespace codec {

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
    if (path_.empty() || path_.find('\0') != std::string::npos) return;
    file_ = std::fopen(path_.c_str(), "wb");
}

OutputFile::~OutputFile() { Discard(); }

bool OutputFile::Close() {
    if (file_ == nullptr) return false;
    const bool flushed = std::fflush(file_) == 0 && std::ferror(file_) == 0;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (flushed && closed) return true;
    const int reason = errno;  // the caller reports why, not what the clean-up met
    std::remove(path_.c_str());
    errno = reason;
    return false;
}

void OutputFile::Discard() {
    if (file_ == nullptr) return;
    const int reason = errno;
    std::fclose(file_);
    file_ = nullptr;
    std::remove(path_.c_str());
    errno = reason;
}

}  // namespace codec
