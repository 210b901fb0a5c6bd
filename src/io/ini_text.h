#pragma once
// Reading of INI-style text, as the settings file is read.
//
// Encoding: text that starts with the bytes EF BB BF is UTF-8 and those bytes are
// dropped; anything else is ISO 8859-1 (one byte, one character) and is turned into
// UTF-8. Lines end at any run of CR and LF. Spaces and tabs that start a line are
// skipped; empty lines and lines starting with ";" are ignored. The first line that
// starts with "[" (a group) ends the part that lookups see. Any other line is a key
// line: the key runs to the first "=" (trailing spaces and tabs dropped), the value
// starts after it (leading spaces and tabs dropped) and keeps everything else up to
// the line end, further "=" and trailing blanks included. A line without "=" is a key
// with an empty value.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace io {

class IniText {
public:
    // Parses `bytes` whole; never fails (unusable lines are simply not keys).
    explicit IniText(std::span<const std::uint8_t> bytes);

    // The value of the first key line above the first group line whose key equals
    // `key`, ASCII letters compared without regard to case. Nothing when absent.
    std::optional<std::string_view> Find(std::string_view key) const;

private:
    struct Entry {
        std::string key;
        std::string value;  // UTF-8
    };
    std::vector<Entry> entries_;  // in file order, only those above the first group
};

// Reads a value as a signed decimal number: blanks (spaces, tabs) skipped, an optional
// "+" or "-", then the digits up to the first non-digit; the rest is ignored. No digit
// gives 0. A number beyond the 64-bit range saturates to INT64_MIN or INT64_MAX.
std::int64_t ReadIniInteger(std::string_view value);

}  // namespace io
