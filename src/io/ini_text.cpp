/*
 * Parses INI-style bytes whole into a list of key/value entries. AsUtf8 first turns the bytes into
 * UTF-8; the constructor then splits that text into lines and keeps the key lines above the first
 * group, in file order. Find searches those entries. ReadIniInteger works on any value text on its
 * own, turning it into a saturating signed 64-bit number.
 */
#include "io/ini_text.h"

#include <limits>

namespace io {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

// With the mark, the rest is returned as it is, unchecked. Otherwise each byte of 0x80 or above
// becomes two bytes: 0xE9 gives 0xC0|(0xE9>>6) = C3 and 0x80|(0xE9&0x3F) = A9.
std::string AsUtf8(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t kBom[] = {0xEF, 0xBB, 0xBF};
    if (bytes.size() >= 3 && bytes[0] == kBom[0] && bytes[1] == kBom[1] && bytes[2] == kBom[2]) {
        return std::string(reinterpret_cast<const char*>(bytes.data()) + 3, bytes.size() - 3);
    }
    // ISO 8859-1 maps each byte to the code point of the same number.
    std::string text;
    // Every input byte gives at least one output byte.
    text.reserve(bytes.size());
    for (const std::uint8_t b : bytes) {
        if (b < 0x80) {
            text.push_back(static_cast<char>(b));
        } else {
            text.push_back(static_cast<char>(0xC0 | (b >> 6)));
            text.push_back(static_cast<char>(0x80 | (b & 0x3F)));
        }
    }
    return text;
}

std::string_view TrimTrailingBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

std::string_view TrimLeadingBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    return s;
}

}  // namespace

IniText::IniText(std::span<const std::uint8_t> bytes) {
    const std::string text = AsUtf8(bytes);
    const std::string_view all(text);
    std::size_t pos = 0;
    while (pos < all.size()) {
        // Line-end bytes are skipped one at a time, so a run such as CR LF CR yields no empty
        // lines.
        if (IsLineEnd(all[pos])) {
            ++pos;
            continue;
        }
        std::size_t end = pos;
        while (end < all.size() && !IsLineEnd(all[end])) ++end;
        // Blanks are trimmed first, so an indented ";" or "[" still counts as a comment or a
        // group.
        const std::string_view line = TrimLeadingBlanks(all.substr(pos, end - pos));
        pos = end;

        if (line.empty() || line.front() == ';') continue;
        // A group line ends the whole parse; nothing after it becomes an entry.
        if (line.front() == '[') break;  // nothing below the first group is looked up
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            entries_.push_back({std::string(TrimTrailingBlanks(line)), std::string()});
        } else {
            // Only the first "=" splits the line, so the value keeps any later "=". A line "=x"
            // gives an empty key with value "x".
            entries_.push_back({std::string(TrimTrailingBlanks(line.substr(0, equals))),
                                std::string(TrimLeadingBlanks(line.substr(equals + 1)))});
        }
    }
}

std::optional<std::string_view> IniText::Find(std::string_view key) const {
    for (const Entry& entry : entries_) {
        // Entries are searched in file order, so of duplicate keys the first wins. The view stays
        // valid only as long as this IniText does.
        if (EqualIgnoringAsciiCase(entry.key, key)) return std::string_view(entry.value);
    }
    return std::nullopt;
}

std::int64_t ReadIniInteger(std::string_view value) {
    value = TrimLeadingBlanks(value);
    bool negative = false;
    if (!value.empty() && (value.front() == '+' || value.front() == '-')) {
        negative = value.front() == '-';
        value.remove_prefix(1);
    }
    // The magnitude is gathered up to 2^63, the largest one a signed result can take
    // (as INT64_MIN); anything more saturates.
    constexpr std::uint64_t kMaxMagnitude = std::uint64_t{1} << 63;
    std::uint64_t magnitude = 0;
    for (const char c : value) {
        if (c < '0' || c > '9') break;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Multiplying by 10 and adding the digit would pass 2^63 exactly when magnitude > (2^63 −
        // digit) / 10. With magnitude 922337203685477580, digit 8 reaches exactly 2^63, while
        // digit 9 saturates. Once saturated, the value stays there.
        if (magnitude > (kMaxMagnitude - digit) / 10) {
            magnitude = kMaxMagnitude;
        } else {
            magnitude = magnitude * 10 + digit;
        }
    }
    if (negative) {
        // Only −2^63 needs INT64_MIN; every smaller magnitude is at most 2^63 − 1 and negates
        // without overflow.
        return magnitude == kMaxMagnitude ? std::numeric_limits<std::int64_t>::min()
                                          : -static_cast<std::int64_t>(magnitude);
    }
    // A positive magnitude of 2^63 cannot be held, so it becomes INT64_MAX.
    return magnitude >= kMaxMagnitude ? std::numeric_limits<std::int64_t>::max()
                                      : static_cast<std::int64_t>(magnitude);
}

}  // namespace io
