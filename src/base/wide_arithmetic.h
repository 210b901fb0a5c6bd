#pragma once
// Integer arithmetic for values that may be any 64-bit integer (settings fields, pointer
// positions, picture sides): sums and products held at the int64 limits instead of
// overflowing, and a signed 128-bit integer wide enough for any product of two such values.
// Written with no __int128, which 32-bit targets lack, so every architecture runs this code.

#include <compare>
#include <cstdint>
#include <limits>

namespace base {

constexpr std::int64_t Int64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t Int64Min = std::numeric_limits<std::int64_t>::min();

// a + b, held at the int64 limits instead of overflowing.
constexpr std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? Int64Max : Int64Min;
    return sum;
}

// a − b, held at the int64 limits instead of overflowing.
constexpr std::int64_t SaturatingSub(std::int64_t a, std::int64_t b) {
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(a, b, &difference)) return b < 0 ? Int64Max : Int64Min;
    return difference;
}

// a × b, held at the int64 limits instead of overflowing.
constexpr std::int64_t SaturatingMul(std::int64_t a, std::int64_t b) {
    std::int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) return (a < 0) == (b < 0) ? Int64Max : Int64Min;
    return product;
}

// A signed two's-complement 128-bit integer. Sums, differences and products wrap modulo
// 2^128 like the built-in integers' unsigned arithmetic; the callers keep them in range (a
// product of two int64 values, doubled, fits). Division truncates toward zero and the
// remainder takes the dividend's sign, as for int64; dividing by zero is the caller's fault.
class Int128 {
public:
    constexpr Int128() = default;
    // Implicit, as an int64 widens to a built-in wider integer in mixed expressions.
    constexpr Int128(std::int64_t value)  // NOLINT(google-explicit-constructor)
        : high_(value < 0 ? ~std::uint64_t{0} : 0), low_(static_cast<std::uint64_t>(value)) {}

    constexpr bool FitsInt64() const { return high_ == (static_cast<std::int64_t>(low_) < 0 ? ~std::uint64_t{0} : 0); }
    constexpr bool Negative() const { return (high_ >> 63) != 0; }
    // The low 64 bits as int64: the value itself when FitsInt64().
    constexpr std::int64_t Low64() const { return static_cast<std::int64_t>(low_); }

    friend constexpr Int128 operator+(Int128 a, Int128 b) {
        const std::uint64_t low = a.low_ + b.low_;
        return Int128(a.high_ + b.high_ + (low < a.low_ ? 1 : 0), low);
    }
    friend constexpr Int128 operator-(Int128 a) { return Int128(~a.high_, ~a.low_) + Int128(1); }
    friend constexpr Int128 operator-(Int128 a, Int128 b) { return a + -b; }
    friend constexpr Int128 operator*(Int128 a, Int128 b) {
        Int128 product = MultiplyWide(a.low_, b.low_);
        product.high_ += a.high_ * b.low_ + a.low_ * b.high_;
        return product;
    }
    friend constexpr Int128 operator/(Int128 a, Int128 b);
    friend constexpr Int128 operator%(Int128 a, Int128 b);
    Int128& operator++() { return *this = *this + Int128(1); }
    Int128& operator--() { return *this = *this - Int128(1); }

    friend constexpr bool operator==(Int128 a, Int128 b) = default;
    friend constexpr std::strong_ordering operator<=>(Int128 a, Int128 b) {
        if (a.high_ != b.high_) return static_cast<std::int64_t>(a.high_) <=> static_cast<std::int64_t>(b.high_);
        return a.low_ <=> b.low_;
    }

private:
    struct Division;

    constexpr Int128(std::uint64_t high, std::uint64_t low) : high_(high), low_(low) {}

    // The full 128-bit product of two unsigned 64-bit values, from 32-bit halves.
    static constexpr Int128 MultiplyWide(std::uint64_t a, std::uint64_t b) {
        constexpr std::uint64_t half = 0xffffffffu;
        const std::uint64_t lowLow = (a & half) * (b & half);
        const std::uint64_t lowHigh = (a & half) * (b >> 32);
        const std::uint64_t highLow = (a >> 32) * (b & half);
        const std::uint64_t highHigh = (a >> 32) * (b >> 32);
        const std::uint64_t middle = (lowLow >> 32) + (lowHigh & half) + (highLow & half);
        return Int128(highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32), (middle << 32) | (lowLow & half));
    }

    static constexpr Division Divide(Int128 a, Int128 b);

    std::uint64_t high_ = 0;
    std::uint64_t low_ = 0;
};

struct Int128::Division {
    Int128 quotient;
    Int128 remainder;
};

constexpr Int128::Division Int128::Divide(Int128 a, Int128 b) {
    // The common case, both within int64, divides natively (the one overflowing int64
    // division, Int64Min / −1, takes the long way).
    if (a.FitsInt64() && b.FitsInt64() && !(a.Low64() == Int64Min && b.Low64() == -1))
        return {Int128(a.Low64() / b.Low64()), Int128(a.Low64() % b.Low64())};
    // Long division of the magnitudes, one bit at a time; the signs come back after.
    const Int128 n = a.Negative() ? -a : a;
    const Int128 d = b.Negative() ? -b : b;
    Int128 quotient;
    Int128 remainder;
    for (int bit = 127; bit >= 0; --bit) {
        const bool carry = remainder.Negative();  // the top bit shifted out below
        const std::uint64_t next = bit >= 64 ? (n.high_ >> (bit - 64)) & 1 : (n.low_ >> bit) & 1;
        remainder = Int128((remainder.high_ << 1) | (remainder.low_ >> 63), (remainder.low_ << 1) | next);
        const bool atLeast = remainder.high_ != d.high_ ? remainder.high_ > d.high_ : remainder.low_ >= d.low_;
        if (carry || atLeast) {
            remainder = remainder - d;
            if (bit >= 64)
                quotient.high_ |= std::uint64_t{1} << (bit - 64);
            else
                quotient.low_ |= std::uint64_t{1} << bit;
        }
    }
    return {a.Negative() != b.Negative() ? -quotient : quotient, a.Negative() ? -remainder : remainder};
}

constexpr Int128 operator/(Int128 a, Int128 b) { return Int128::Divide(a, b).quotient; }
constexpr Int128 operator%(Int128 a, Int128 b) { return Int128::Divide(a, b).remainder; }

// `value` held within the int64 range.
constexpr std::int64_t Saturate(Int128 value) {
    if (value.FitsInt64()) return value.Low64();
    return value.Negative() ? Int64Min : Int64Max;
}

// a × b / c, truncated toward zero and held within int64; c ≠ 0.
constexpr std::int64_t MulDiv(std::int64_t a, std::int64_t b, std::int64_t c) {
    return Saturate(Int128(a) * b / c);
}

}  // namespace base
