#pragma once
// File names as the program shows them: a name may hold any byte but "/" and NUL, and
// one holding an escape sequence would otherwise drive the terminal that shows it.
//
// PrintableName keeps every printable character as it is, UTF-8 included, and writes
// each byte of what could act on a terminal as \xHH (two lowercase hex digits): the
// control characters 0x00 … 0x1F and 0x7F, the C1 controls U+0080 … U+009F, and every
// byte that is not part of a well-formed UTF-8 character, and the bidirectional controls
// that would reorder what follows them (U+061C, U+200E, U+200F, U+202A … U+202E,
// U+2066 … U+2069). So "clip\x1b[2J.png" is shown as clip\x1b[2J.png, never cleared
// screen, and "ep\u202egnp.txt" as ep\xe2\x80\xaegnp.txt, never as a name ending in
// .png. Its result holds no control character, so applying it again changes nothing.
//
// ShownName is how every message shows a name or a label: printable, and at most
// ShownNameLimit characters (an escape counts as one), a longer one keeping its start and
// its end with "…" between them. Quoted puts it in double quotes.

#include <cstddef>
#include <string>
#include <string_view>

namespace core {

std::string PrintableName(std::string_view name);

inline constexpr std::size_t ShownNameLimit = 200;

std::string ShownName(std::string_view name);
std::string Quoted(std::string_view name);

}  // namespace core
