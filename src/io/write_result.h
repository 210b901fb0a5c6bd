#pragma once
// What writing a file came to: written, or the system's reason why not.

#include <string>

#include "core/message_words.h"

namespace io {

struct WriteResult {
    int error = 0;  // 0 when the file was written, else an errno value (EACCES, ENOSPC, …)

    bool written() const { return error == 0; }
    // The system's words for the reason ("Permission denied"); empty when written.
    std::string reason() const { return written() ? std::string() : core::SystemReason(error); }
};

}  // namespace io
