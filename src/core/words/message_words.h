#pragma once
// Words that every message to the user builds from, so that the window and the command
// line say the same thing the same way.

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

namespace core {

// The system's words for an errno value: ENOSPC → "No space left on device".
std::string SystemReason(int error);
// The words of any reason that travels as an error code, the system's or our own.
std::string SystemReason(const std::error_code& error);

// Why a named file could not be read or written: SystemReason, except for ENODEV, with
// which the program's readers and writers refuse anything but a regular file or a folder
// (a pipe, a device, a socket): "Is not a regular file".
std::string FileReason(const std::error_code& error);

// `count` and `thing`, plural unless count is 1: (1, "file") → "1 file", (0, "file") →
// "0 files". `thing` takes an "s" for its plural.
std::string CountOf(std::int64_t count, std::string_view thing);

// What the window says from the moment a series is asked to stop until it has ended: the
// frames being encoded are let finish and thrown away first.
inline constexpr char StoppingLine[] = "Stopping…";

}  // namespace core
