#include "codec/output_file.h"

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
    std::remove(path_.c_str());
    return false;
}

void OutputFile::Discard() {
    if (file_ == nullptr) return;
    std::fclose(file_);
    file_ = nullptr;
    std::remove(path_.c_str());
}

}  // namespace codec
