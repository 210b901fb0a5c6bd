#pragma once
// A picture file being written. The file is created (or an existing one truncated) on
// construction; unless Close() succeeds, the destructor closes it and removes it, so a
// failed encoder never leaves a partly written picture behind.
//
// A path holding a NUL byte is refused (it would name a different file) and nothing is
// created. Not thread-safe; one writer owns one OutputFile.

#include <cstdio>
#include <string>

namespace codec {

class OutputFile {
public:
    explicit OutputFile(std::string path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // False when the file could not be opened; then nothing was created.
    bool isOpen() const { return file_ != nullptr; }
    // The open stream; null when not open. Owned by this object.
    std::FILE* stream() const { return file_; }

    // Flushes and closes. On a write or close error the file is removed and false returned.
    bool Close();

private:
    void Discard();

    std::string path_;
    std::FILE* file_ = nullptr;
};

}  // namespace codec
