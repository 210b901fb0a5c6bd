/*
 * Resamples in two separable passes. TapsFor first computes, once per axis, each target pixel's
 * source span and normalised weights. The row pass filters every source row into a float buffer of
 * target width, and the column pass filters that buffer's rows into bytes. Alpha pictures are
 * multiplied by alpha before the first pass and divided by the filtered alpha after the second.
 * The float intermediates keep the overshoot of the negative lobes until the final clamp.
 */
#include "gfx/lanczos_resample.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace gfx {
namespace {

constexpr double kLobes = 3.0;

// The taps of one target pixel along one axis: the first source index and its weights,
// summing to 1.
struct Taps {
    int first = 0;
    std::vector<float> weights;
};

// Example: 100 source pixels to 50 gives scale 2, widen 2 and reach 6. Target 0 centres on source
// 0.5, and the bounds give taps 0 to 6, whose distances (j − 0.5) / 2 all stay under 3.
std::vector<Taps> TapsFor(int sourceSize, int targetSize) {
    const double scale = static_cast<double>(sourceSize) / targetSize;
    const double widen = std::max(1.0, scale);
    const double reach = kLobes * widen;
    std::vector<Taps> all(static_cast<std::size_t>(targetSize));
    for (int i = 0; i < targetSize; ++i) {
        const double centre = (i + 0.5) * scale - 0.5;
        // floor(…) + 1 and ceil(…) − 1 keep only taps strictly inside the reach, where the weight
        // can be non-zero; the max and min then drop taps outside the picture.
        const int first = std::max(0, static_cast<int>(std::floor(centre - reach)) + 1);
        const int last = std::min(sourceSize - 1, static_cast<int>(std::ceil(centre + reach)) - 1);
        Taps& taps = all[static_cast<std::size_t>(i)];
        taps.first = first;
        double sum = 0;
        std::vector<double> weights;
        for (int j = first; j <= last; ++j) {
            weights.push_back(LanczosWeight((j - centre) / widen));
            sum += weights.back();
        }
        if (sum == 0) {  // cannot happen with at least one tap inside the lobe; keep the centre pixel
            taps.first = std::clamp(static_cast<int>(std::lround(centre)), 0, sourceSize - 1);
            taps.weights = {1.0f};
            continue;
        }
        // Dividing by the sum of the kept weights, negative lobes included, makes them sum to 1
        // even near edges where taps were dropped.
        for (const double weight : weights) taps.weights.push_back(static_cast<float>(weight / sum));
    }
    return all;
}

}  // namespace

double LanczosWeight(double x) {
    x = std::abs(x);
    // At 0 the formula is 0 / 0; its limit there is 1.
    if (x < 1e-9) return 1.0;
    if (x >= kLobes) return 0.0;
    const double pix = std::numbers::pi * x;
    // Equal to sinc(x) · sinc(x / 3), written with a single division.
    return kLobes * std::sin(pix) * std::sin(pix / kLobes) / (pix * pix);
}

Image ResampleLanczos3(const Image& picture, int width, int height) {
    if (picture.empty() || width < 1 || height < 1) return {};
    const int channels = picture.channels();
    const bool alpha = channels == 4;
    const std::vector<Taps> across = TapsFor(picture.width(), width);
    const std::vector<Taps> down = TapsFor(picture.height(), height);

    // Along rows, into floats: colours weighed by alpha where there is alpha.
    const std::size_t middleStride = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    std::vector<float> middle(middleStride * static_cast<std::size_t>(picture.height()));
    std::vector<float> row(picture.stride());
    for (int y = 0; y < picture.height(); ++y) {
        const std::uint8_t* source = picture.row(y);
        for (std::size_t i = 0; i < picture.stride(); i += static_cast<std::size_t>(channels)) {
            // Colours are scaled by alpha as a fraction in 0–1, while alpha itself stays on its
            // 0–255 scale.
            const float weight = alpha ? source[i + 3] / 255.0f : 1.0f;
            for (int c = 0; c < 3; ++c) row[i + static_cast<std::size_t>(c)] = source[i + static_cast<std::size_t>(c)] * weight;
            if (alpha) row[i + 3] = source[i + 3];
        }
        float* out = &middle[middleStride * static_cast<std::size_t>(y)];
        for (int x = 0; x < width; ++x) {
            const Taps& taps = across[static_cast<std::size_t>(x)];
            for (int c = 0; c < channels; ++c) {
                float sum = 0;
                for (std::size_t k = 0; k < taps.weights.size(); ++k)
                    sum += taps.weights[k] * row[(static_cast<std::size_t>(taps.first) + k) * static_cast<std::size_t>(channels) +
                                                 static_cast<std::size_t>(c)];
                out[static_cast<std::size_t>(x) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] = sum;
            }
        }
    }

    // Along columns, rounded to bytes.
    Image result(width, height, channels);
    std::vector<float> sums(middleStride);
    // Rounds first, then clamps into 0–255, which cuts off the ringing of the negative lobes.
    const auto toByte = [](float value) { return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L)); };
    for (int y = 0; y < height; ++y) {
        const Taps& taps = down[static_cast<std::size_t>(y)];
        std::fill(sums.begin(), sums.end(), 0.0f);
        for (std::size_t k = 0; k < taps.weights.size(); ++k) {
            const float* source = &middle[middleStride * (static_cast<std::size_t>(taps.first) + k)];
            for (std::size_t i = 0; i < middleStride; ++i) sums[i] += taps.weights[k] * source[i];
        }
        std::uint8_t* out = result.row(y);
        for (std::size_t i = 0; i < middleStride; i += static_cast<std::size_t>(channels)) {
            if (!alpha) {
                for (int c = 0; c < 3; ++c) out[i + static_cast<std::size_t>(c)] = toByte(sums[i + static_cast<std::size_t>(c)]);
                continue;
            }
            // Example: a lone pixel of colour 200 at alpha 128 carries 200 × 128 / 255 ≈ 100.4,
            // and multiplying by 255 then dividing by 128 restores 200. Below 0.5 the alpha rounds
            // to 0, so the colour is set to 0 rather than divided by almost nothing.
            const float coverage = std::clamp(sums[i + 3], 0.0f, 255.0f);
            out[i + 3] = toByte(coverage);
            for (int c = 0; c < 3; ++c)
                out[i + static_cast<std::size_t>(c)] =
                    coverage < 0.5f ? 0 : toByte(sums[i + static_cast<std::size_t>(c)] * 255.0f / coverage);
        }
    }
    return result;
}

}  // namespace gfx
