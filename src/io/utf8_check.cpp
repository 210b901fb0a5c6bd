/*
 * Feed skips whole eight-byte runs of ASCII while no sequence is open and hands every other byte
 * to FeedByte. needed_, low_ and high_ carry an open sequence over from one block to the next.
 */
#include "io/utf8_check.h"

#include <cstring>

namespace io {

void Utf8Check::Feed(std::span<const std::uint8_t> bytes) {
    std::size_t i = 0;
    while (valid_ && i < bytes.size()) {
        // memcpy reads the group without needing alignment; any set high bit drops back to one
        // byte at a time.
        while (needed_ == 0 && i + 8 <= bytes.size()) {
            std::uint64_t group;
            std::memcpy(&group, bytes.data() + i, 8);
            if ((group & 0x8080808080808080u) != 0) break;
            i += 8;
        }
        if (i < bytes.size()) FeedByte(bytes[i++]);
    }
}

void Utf8Check::FeedByte(std::uint8_t b) {
    if (needed_ > 0) {
        if (b < low_ || b > high_) {
            valid_ = false;
            return;
        }
        --needed_;
        // Only the first continuation byte can have a narrowed range.
        low_ = 0x80;
        high_ = 0xBF;
        return;
    }
    if (b < 0x80) return;
    sawNonAscii_ = true;
    if (b >= 0xC2 && b <= 0xDF) {
        needed_ = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
        needed_ = 2;
        if (b == 0xE0) low_ = 0xA0;   // below: overlong
        if (b == 0xED) high_ = 0x9F;  // above: surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        needed_ = 3;
        if (b == 0xF0) low_ = 0x90;   // below: overlong
        if (b == 0xF4) high_ = 0x8F;  // above: beyond U+10FFFF
    } else {
        valid_ = false;  // a continuation byte without a lead, C0, C1 or F5 … FF
    }
}

}  // namespace io
