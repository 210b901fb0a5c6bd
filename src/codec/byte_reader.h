#pragma once
// Bounds-checked little-endian reading from a byte span. A read past the end yields 0
// and makes the reader fail for good; callers read a group of fields and then check
// ok() once, so no read ever touches memory outside the span.

#include <cstddef>
#include <cstdint>
#include <span>

namespace codec {

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes, std::size_t position = 0)
        : bytes_(bytes), position_(position), ok_(position <= bytes.size()) {}

    bool ok() const { return ok_; }
    std::size_t position() const { return position_; }
    std::size_t remaining() const { return ok_ ? bytes_.size() - position_ : 0; }

    std::uint8_t u8() {
        if (!take(1)) return 0;
        return bytes_[position_ - 1];
    }
    std::uint16_t u16() {
        if (!take(2)) return 0;
        const std::uint8_t* p = bytes_.data() + position_ - 2;
        return static_cast<std::uint16_t>(p[0] | p[1] << 8);
    }
    std::uint32_t u32() {
        if (!take(4)) return 0;
        const std::uint8_t* p = bytes_.data() + position_ - 4;
        return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
               static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    void skip(std::size_t count) { take(count); }

private:
    bool take(std::size_t count) {
        if (!ok_ || count > bytes_.size() - position_) {
            ok_ = false;
            return false;
        }
        position_ += count;
        return true;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t position_;
    bool ok_;
};

}  // namespace codec
