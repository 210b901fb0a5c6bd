#pragma once
// Tells whether a stream of bytes, fed in blocks cut anywhere, is well-formed UTF-8:
// no stray or missing continuation byte, no overlong form, no surrogate (U+D800 …
// U+DFFF), nothing above U+10FFFF. Runs of ASCII are passed eight bytes at a time.

#include <cstdint>
#include <span>

namespace io {

class Utf8Check {
public:
    void Feed(std::span<const std::uint8_t> bytes);

    // Whether every byte so far belongs to a well-formed sequence; a sequence still open
    // at the end makes the whole ill-formed only once `complete` is asked.
    bool validSoFar() const { return valid_; }
    // Well-formed and not ending inside a sequence.
    bool complete() const { return valid_ && needed_ == 0; }
    // Whether a byte of 0x80 or above was seen.
    bool sawNonAscii() const { return sawNonAscii_; }

private:
    void FeedByte(std::uint8_t b);

    bool valid_ = true;
    bool sawNonAscii_ = false;
    int needed_ = 0;  // continuation bytes still to come
    // The range the next continuation byte must lie in; the second byte of some lead
    // bytes has a narrower one than 80 … BF.
    std::uint8_t low_ = 0x80;
    std::uint8_t high_ = 0xBF;
};

}  // namespace io
