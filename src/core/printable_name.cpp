/*
 * Makes a file name printable. Printable ASCII and well-formed UTF-8 characters are copied as they
 * are. ASCII control bytes, DEL, C1 controls and bytes of ill-formed UTF-8 become "\xNN" in
 * lower-case hex. Output is never shorter than the input.
 */
#include "core/printable_name.h"

#include <algorithm>
#include <cstdint>

namespace core {
namespace {

// The default range is a continuation byte, 80 to BF. Past the end it returns false, so a cut-off
// sequence counts as ill-formed.
bool Continues(std::string_view text, std::size_t at, unsigned char low = 0x80, unsigned char high = 0xBF) {
    if (at >= text.size()) return false;
    const auto byte = static_cast<unsigned char>(text[at]);
    return byte >= low && byte <= high;
}

// The length of the well-formed UTF-8 character at text[at] (first byte ≥ 0x80), or 0.
std::size_t CharacterLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // Leads C0 and C1 are left out because they could only start overlong two-byte forms.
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
    // For example, byte 0x1B becomes "\x1b".
    static constexpr char kDigits[] = "0123456789abcdef";
    out += "\\x";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0xF];
}

}  // namespace

std::string PrintableName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (std::size_t at = 0; at < name.size();) {
        const auto byte = static_cast<unsigned char>(name[at]);
        if (byte < 0x80) {
            if (byte < 0x20 || byte == 0x7F) {
                AppendEscaped(out, byte);
            } else {
                out += static_cast<char>(byte);
            }
            ++at;
            continue;
        }
        const std::size_t length = CharacterLength(name, at);
        // U+0080 … U+009F are C2 80 … C2 9F.
        const bool c1Control = length == 2 && byte == 0xC2 && static_cast<unsigned char>(name[at + 1]) <= 0x9F;
        // A bad sequence escapes only its lead byte, and the scan restarts at the next byte. A C1
        // control escapes both of its bytes, so C2 85 gives "\xc2\x85".
        if (length == 0 || c1Control) {
            for (std::size_t i = 0; i < std::max<std::size_t>(length, 1); ++i)
                AppendEscaped(out, static_cast<unsigned char>(name[at + i]));
            at += std::max<std::size_t>(length, 1);
            continue;
        }
        out.append(name.substr(at, length));
        at += length;
    }
    return out;
}

}  // namespace core
