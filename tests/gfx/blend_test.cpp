/*
 * Checks the integer blending helpers against their plain formulas over whole input ranges. Div255
 * is checked for every value up to 65534, ScaleAlpha and MixChannel for every combination of 0–255
 * inputs, and OverAlpha for every alpha pair. OverChannel is checked on all alpha pairs, each with
 * ten sample channel values for source and destination.
 */
#include "gfx/blend.h"

#include <gtest/gtest.h>

namespace gfx {
namespace {

TEST(Blend, Div255TruncatesOverItsWholeRange) {
    for (std::uint32_t v = 0; v <= 65534; ++v) ASSERT_EQ(Div255(v), v / 255) << v;
}

TEST(Blend, MixAndScaleEqualThePlainFormulaForEveryInput) {
    for (std::uint32_t w = 0; w < 256; ++w) {
        ASSERT_EQ(ScaleAlpha(w, 0), 0u);
        for (std::uint32_t s = 0; s < 256; ++s) {
            ASSERT_EQ(ScaleAlpha(w, s), w * s / 255);
            // MixChannel weights s by w and t by 255 − w: s 255, t 0 and w 128 give 128.
            for (std::uint32_t t = 0; t < 256; ++t)
                ASSERT_EQ(MixChannel(s, t, w), (s * w + t * (255 - w)) / 255) << s << ' ' << t << ' ' << w;
        }
    }
}

TEST(Blend, OverAlphaEqualsThePlainFormulaForEveryInput) {
    for (std::uint32_t a = 0; a < 256; ++a)
        for (std::uint32_t t = 0; t < 256; ++t) ASSERT_EQ(OverAlpha(a, t), (a * 255 + (255 - a) * t) / 255);
}

TEST(Blend, OverChannelFollowsItsThreeCases) {
    // Every alpha pair with a spread of channel values, extremes included.
    const std::uint32_t channels[] = {0, 1, 2, 17, 100, 127, 128, 200, 254, 255};
    for (std::uint32_t a = 0; a < 256; ++a)
        for (std::uint32_t t = 0; t < 256; ++t)
            for (std::uint32_t s : channels)
                for (std::uint32_t d : channels) {
                    std::uint32_t expected = 0;
                    // Zero source alpha keeps the destination and zero destination alpha takes the
                    // source. Otherwise the denominator is OverAlpha's numerator, which is
                    // non-zero once a > 0.
                    if (a == 0)
                        expected = d;
                    else if (t == 0)
                        expected = s;
                    else
                        expected = (s * a * 255 + d * t * (255 - a)) / (a * 255 + (255 - a) * t);
                    ASSERT_EQ(OverChannel(s, a, d, t), expected) << s << ' ' << a << ' ' << d << ' ' << t;
                }
}

}  // namespace
}  // namespace gfx
