#pragma once
// File names as the program shows them: a name may hold any byte but "/" and NUL, and
// one holding an escape sequence would otherwise drive the terminal that shows it.
//
// PrintableName keeps every printable character as it is, UTF-8 included, and writes
// each byte of what could act on a terminal as \xHH (two lowercase hex digits): the
// control characters 0x00 … 0x1F and 0x7F, the C1 controls U+0080 … U+009F, and every
// byte that is not part of a well-formed UTF-8 character. So "clip\x1b[2J.png" is shown
// as clip\x1b[2J.png, never cleared screen. Its result holds no control character, so
// applying it again changes nothing.

#include <string>
#include <string_view>

namespace core {

std::string PrintableName(std::string_view name);

}  // namespace core
