#include "core/words/printable_name.h"

#include <algorithm>
#include <cstdint>

namespace core {
namespace {

bool Continues(std::string_view text, std::size_t at, unsigned char low = 0x80, unsigned char high = 0xBF) {
    if (at >= text.size()) return false;
    const auto byte = static_cast<unsigned char>(text[at]);
    return byte >= low && byte <= high;
}

// The length of the well-formed UTF-8 character at text[at] (first byte ≥ 0x80), or 0.
std::size_t CharacterLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead >= 0xC2 && lead <= 0xDF) return Continues(text, at + 1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        // No overlong forms, no UTF-16 surrogates.
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        return Continues(text, at + 1, low, high) && Continues(text, at + 2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        // No overlong forms, nothing past U+10FFFF.
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return Continues(text, at + 1, low, high) && Continues(text, at + 2) && Continues(text, at + 3) ? 4 : 0;
    }
    return 0;
}

void AppendEscaped(std::string& out, unsigned char byte) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += "\\x";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0xF];
}

// Whether the well-formed character of `length` bytes at text[at] would act: a C1
// control, or a bidirectional control.
bool Acts(std::string_view text, std::size_t at, std::size_t length) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    if (length == 2) return (byte(0) == 0xC2 && byte(1) <= 0x9F) || (byte(0) == 0xD8 && byte(1) == 0x9C);
    if (length != 3 || byte(0) != 0xE2) return false;
    if (byte(1) == 0x80) return byte(2) == 0x8E || byte(2) == 0x8F || (byte(2) >= 0xAA && byte(2) <= 0xAE);
    return byte(1) == 0x81 && byte(2) >= 0xA6 && byte(2) <= 0xA9;
}

// One shown character: `length` bytes of the name, escaped byte by byte or kept.
struct Unit {
    std::size_t length;
    bool escaped;
};

Unit UnitAt(std::string_view name, std::size_t at) {
    const auto byte = static_cast<unsigned char>(name[at]);
    if (byte < 0x80) return {1, byte < 0x20 || byte == 0x7F};
    const std::size_t length = CharacterLength(name, at);
    if (length == 0) return {1, true};
    return {length, Acts(name, at, length)};
}

// Appends the units of name[from, to) as they are shown.
void AppendShown(std::string& out, std::string_view name, std::size_t from, std::size_t to) {
    for (std::size_t at = from; at < to;) {
        const Unit unit = UnitAt(name, at);
        if (unit.escaped) {
            for (std::size_t i = 0; i < unit.length; ++i) AppendEscaped(out, static_cast<unsigned char>(name[at + i]));
        } else {
            out.append(name.substr(at, unit.length));
        }
        at += unit.length;
    }
}

}  // namespace

std::string PrintableName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    AppendShown(out, name, 0, name.size());
    return out;
}

std::string ShownName(std::string_view name) {
    std::size_t units = 0;
    for (std::size_t at = 0; at < name.size(); at += UnitAt(name, at).length) ++units;
    if (units <= ShownNameLimit) return PrintableName(name);
    // One place of the limit goes to the ellipsis.
    const std::size_t head = (ShownNameLimit - 1) / 2;
    const std::size_t tail = ShownNameLimit - 1 - head;
    std::size_t headEnd = 0;
    std::size_t tailStart = 0;
    std::size_t index = 0;
    for (std::size_t at = 0; at < name.size(); at += UnitAt(name, at).length, ++index) {
        if (index == head) headEnd = at;
        if (index == units - tail) tailStart = at;
    }
    std::string out;
    AppendShown(out, name, 0, headEnd);
    out += "\u2026";
    AppendShown(out, name, tailStart, name.size());
    return out;
}

std::string Quoted(std::string_view name) {
    std::string out = "\"";
    out += ShownName(name);
    out += '"';
    return out;
}

}  // namespace core
