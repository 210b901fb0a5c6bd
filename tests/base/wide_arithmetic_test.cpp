// The saturating helpers and the 128-bit integer against hand-worked values at the edges of
// int64, where a wrong carry, borrow or sign shows; where the compiler has a native 128-bit
// integer, also against it over many pseudo-random operands.
#include "base/wide_arithmetic.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace {

using base::Int128;
using base::Int64Max;
using base::Int64Min;

// One row: the expected sum, difference and product of a and b, each clamped to int64's range
// where the exact result overflows.
struct SaturatingCase {
    std::string name;
    std::int64_t a;
    std::int64_t b;
    std::int64_t sum;
    std::int64_t difference;
    std::int64_t product;
};

class SaturatingTest : public testing::TestWithParam<SaturatingCase> {};

TEST_P(SaturatingTest, HoldsAtTheLimits) {
    const SaturatingCase& c = GetParam();
    EXPECT_EQ(base::SaturatingAdd(c.a, c.b), c.sum);
    EXPECT_EQ(base::SaturatingSub(c.a, c.b), c.difference);
    EXPECT_EQ(base::SaturatingMul(c.a, c.b), c.product);
}

// Worked edges: Int64Min * -1 is 2^63, one past Int64Max, so it clamps to Int64Max; Int64Max -
// Int64Min and 0 - Int64Min overflow upward to Int64Max; 2^32 * 2^32 is 2^64 and clamps to
// Int64Max; -2^40 * 2^30 is -2^70 and clamps to Int64Min. The lambda makes each case's name its
// test name.
INSTANTIATE_TEST_SUITE_P(
    Edges, SaturatingTest,
    testing::Values(SaturatingCase{"small", 7, -3, 4, 10, -21},
                    SaturatingCase{"max_plus_one", Int64Max, 1, Int64Max, Int64Max - 1, Int64Max},
                    SaturatingCase{"min_minus_one", Int64Min, 1, Int64Min + 1, Int64Min, Int64Min},
                    SaturatingCase{"min_plus_minus_one", Int64Min, -1, Int64Min, Int64Min + 1, Int64Max},
                    SaturatingCase{"max_and_min", Int64Max, Int64Min, -1, Int64Max, Int64Min},
                    SaturatingCase{"min_and_max", Int64Min, Int64Max, -1, Int64Min, Int64Min},
                    SaturatingCase{"zero_and_min", 0, Int64Min, Int64Min, Int64Max, 0},
                    SaturatingCase{"squares_of_two_to_32", std::int64_t{1} << 32, std::int64_t{1} << 32,
                                   std::int64_t{1} << 33, 0, Int64Max},
                    SaturatingCase{"negative_times_positive", -(std::int64_t{1} << 40), std::int64_t{1} << 30,
                                   -(std::int64_t{1} << 40) + (std::int64_t{1} << 30),
                                   -(std::int64_t{1} << 40) - (std::int64_t{1} << 30), Int64Min}),
    [](const testing::TestParamInfo<SaturatingCase>& info) { return info.param.name; });

// One row: a * b / c, with the product kept at full width before dividing, truncated toward zero
// and clamped to int64.
struct MulDivCase {
    std::string name;
    std::int64_t a;
    std::int64_t b;
    std::int64_t c;
    std::int64_t expected;
};

class MulDivTest : public testing::TestWithParam<MulDivCase> {};

TEST_P(MulDivTest, TruncatesAndSaturates) {
    const MulDivCase& c = GetParam();
    EXPECT_EQ(base::MulDiv(c.a, c.b, c.c), c.expected);
}

// Worked: 1920 * 10 / 196 = 19200 / 196 = 97.9, truncated to 97; 61 * 1920 / 196 = 117120 / 196 =
// 597.6, truncated to 597; -7 * 3 / 2 = -10.5, truncated toward zero to -10; Int64Max * 4 is near
// 2^65, yet / 8 brings it back to 2^62 - 1; Int64Min / -1 is 2^63 and clamps to Int64Max; the
// window fit is 2^31 * 2^37 / (3 * 2^30) = 2^38 / 3.
INSTANTIATE_TEST_SUITE_P(
    Edges, MulDivTest,
    testing::Values(
        // The list overlay: a 1920-wide canvas scaled from the 196-wide preview.
        MulDivCase{"overlay_offset", 1920, 10, 196, 97}, MulDivCase{"overlay_width", 61, 1920, 196, 597},
        MulDivCase{"truncates_negative_toward_zero", -7, 3, 2, -10},
        MulDivCase{"product_past_int64_comes_back", Int64Max, 4, 8, Int64Max / 2},
        MulDivCase{"negative_product_past_int64", Int64Min, 3, 6, Int64Min / 2},
        MulDivCase{"max_squared_over_max", Int64Max, Int64Max, Int64Max, Int64Max},
        MulDivCase{"min_squared_over_min", Int64Min, Int64Min, Int64Min, Int64Min},
        MulDivCase{"min_over_minus_one", Int64Min, 1, -1, Int64Max},
        MulDivCase{"saturates_high", Int64Max, Int64Max, 2, Int64Max},
        MulDivCase{"saturates_low", Int64Max, Int64Min, 3, Int64Min},
        // The window fit: a 2^31 side at a ratio of 64 against a room of the same order.
        MulDivCase{"window_fit_sides", std::int64_t{1} << 31, (std::int64_t{1} << 31) * 64, std::int64_t{3} << 30,
                   (std::int64_t{1} << 38) / 3}),
    [](const testing::TestParamInfo<MulDivCase>& info) { return info.param.name; });

// Division truncates toward zero and the remainder takes the dividend's sign: -(5 * Int64Max + 3)
// % 5 is -3, and dividing it by -5 gives Int64Max with the 3/5 dropped.
TEST(Int128Test, RemainderTakesTheDividendsSignAcrossTheWideRange) {
    const Int128 big = Int128(Int64Max) * 5;  // past int64
    EXPECT_EQ(big / 5, Int128(Int64Max));
    EXPECT_EQ((big + 3) % 5, Int128(3));
    EXPECT_EQ((-big - 3) % 5, Int128(-3));
    EXPECT_EQ((-big - 3) / -5, Int128(Int64Max));
    EXPECT_LT(-big, Int128(Int64Min));
    EXPECT_GT(big, Int128(Int64Max));
    EXPECT_FALSE(big.FitsInt64());
}

TEST(Int128Test, CarriesAndBorrowsBetweenTheHalves) {
    // 2^32 * 2^32 is 2^64, one past what 64 bits hold, so taking 1 away and adding it back borrows
    // from and carries into the high half.
    const Int128 two64 = Int128(std::int64_t{1} << 32) * (std::int64_t{1} << 32);
    EXPECT_EQ(two64 - 1 + 1, two64);
    EXPECT_EQ(two64 / (std::int64_t{1} << 32), Int128(std::int64_t{1} << 32));
    EXPECT_EQ(two64 * -1 + two64, Int128(0));
    // Saturate clamps a wide value to int64: 2^64 gives Int64Max and -2^64 gives Int64Min.
    EXPECT_EQ(base::Saturate(two64), Int64Max);
    EXPECT_EQ(base::Saturate(-two64), Int64Min);
}

#ifdef __SIZEOF_INT128__
// Rebuilds a native value using only Int128's int64 constructor, multiplication and addition: the
// signed high 64 bits times 2^64, plus the low 64 bits split into two non-negative 32-bit pieces,
// so no piece overflows int64.
Int128 FromNative(__int128 value) {
    const Int128 two32(std::int64_t{1} << 32);
    const auto low = static_cast<std::uint64_t>(value);
    return Int128(static_cast<std::int64_t>(value >> 64)) * two32 * two32 +
           Int128(static_cast<std::int64_t>(low >> 32)) * two32 + Int128(static_cast<std::int64_t>(low & 0xffffffffu));
}

// Operands drawn from a mix of small, edge and arbitrary values, so every path of the long
// division (quotient bits in either half, a remainder past 2^64) is met.
TEST(Int128Test, AgreesWithTheNativeIntegerOnProductsOfInt64) {
    std::mt19937_64 random(20261213);
    const std::int64_t edges[] = {0, 1, -1, 2, 3, Int64Max, Int64Min, Int64Max - 1, Int64Min + 1,
                                  std::int64_t{1} << 32, -(std::int64_t{1} << 32), 196, 110};
    // random() % 3 picks the kind: an edge value, a small number in -1000..1000, or any 64-bit
    // value.
    const auto draw = [&] {
        const std::uint64_t kind = random() % 3;
        if (kind == 0) return edges[random() % std::size(edges)];
        if (kind == 1) return static_cast<std::int64_t>(random() % 2001) - 1000;
        return static_cast<std::int64_t>(random());
    };
    for (int i = 0; i < 20000; ++i) {
        const std::int64_t a = draw();
        const std::int64_t b = draw();
        const std::int64_t c = draw();
        const std::int64_t d = draw();
        // Zero divisors are skipped, since both divisions would be undefined; every product of two
        // int64 lies within ±2^126, so the native arithmetic below cannot overflow.
        if (c == 0 || d == 0) continue;
        const __int128 nativeProduct = static_cast<__int128>(a) * b;
        const __int128 nativeDivisor = static_cast<__int128>(c) * d;
        const Int128 product = Int128(a) * b;
        const Int128 divisor = Int128(c) * d;
        // ASSERT ends the loop at the first mismatch instead of reporting it thousands of times.
        ASSERT_EQ(product, FromNative(nativeProduct)) << a << " × " << b;
        ASSERT_EQ(product < divisor, nativeProduct < nativeDivisor) << a << " × " << b << " < " << c << " × " << d;
        ASSERT_EQ(product / divisor, FromNative(nativeProduct / nativeDivisor)) << a << " × " << b << " / " << c << " × " << d;
        ASSERT_EQ(product % divisor, FromNative(nativeProduct % nativeDivisor)) << a << " × " << b << " % " << c << " × " << d;
        ASSERT_EQ(product - divisor, FromNative(nativeProduct - nativeDivisor));
    }
}
#endif

}  // namespace
