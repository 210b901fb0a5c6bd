#pragma once
// The reason to give for a job that ended by an exception, in the program's error
// vocabulary: std::bad_alloc and std::length_error (a buffer too large to have) are
// not_enough_memory; a std::system_error gives its own code; anything else is
// state_not_recoverable, since no reason of the system's fits it. `thrown` is not null.

#include <exception>
#include <system_error>

namespace core {

[[nodiscard]] std::error_code ReasonOfException(std::exception_ptr thrown);

}  // namespace core
