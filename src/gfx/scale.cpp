#include "gfx/scale.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gfx/draw.h"
#include "gfx/rect.h"

namespace gfx {
namespace {

constexpr int WeightBits = 14;
constexpr int WeightOne = 1 << WeightBits;

// The source samples one destination pixel reads along one axis: `count` taps from
// `first`, weights summing to WeightOne.
struct Taps {
    int first = 0;
    int count = 0;
    int weightOffset = 0;  // index into AxisFilter::weights
};

struct AxisFilter {
    std::vector<Taps> taps;  // one per visible destination pixel
    std::vector<int> weights;
    int lowestSource = 0;
    int highestSource = -1;
};

// Rounds the real weights to integers that sum to exactly WeightOne.
void AppendNormalised(AxisFilter& filter, Taps& taps, const std::vector<double>& real) {
    double total = 0;
    for (double w : real) total += w;
    taps.weightOffset = static_cast<int>(filter.weights.size());
    int sum = 0;
    int heaviest = 0;
    for (std::size_t i = 0; i < real.size(); ++i) {
        const int w = static_cast<int>(std::lround(real[i] / total * WeightOne));
        filter.weights.push_back(w);
        sum += w;
        if (w > filter.weights[taps.weightOffset + heaviest]) heaviest = static_cast<int>(i);
    }
    filter.weights[taps.weightOffset + heaviest] += WeightOne - sum;
}

// Filter for the destination pixels [visibleBegin, visibleEnd) of an axis that maps
// `sourceLength` source pixels onto `destLength` destination pixels.
AxisFilter MakeAxisFilter(int sourceLength, std::int64_t destLength, std::int64_t visibleBegin,
                          std::int64_t visibleEnd) {
    AxisFilter filter;
    const double scale = static_cast<double>(sourceLength) / static_cast<double>(destLength);
    filter.lowestSource = sourceLength;
    std::vector<double> real;
    for (std::int64_t d = visibleBegin; d < visibleEnd; ++d) {
        Taps taps;
        real.clear();
        if (destLength < sourceLength) {
            // Area average: the destination pixel covers [d, d + 1) × scale of the source.
            const double begin = static_cast<double>(d) * scale;
            const double end = begin + scale;
            const int first = std::clamp(static_cast<int>(std::floor(begin)), 0, sourceLength - 1);
            const int last = std::clamp(static_cast<int>(std::ceil(end)) - 1, first, sourceLength - 1);
            for (int s = first; s <= last; ++s)
                real.push_back(std::max(1e-9, std::min<double>(end, s + 1) - std::max<double>(begin, s)));
            taps.first = first;
        } else {
            // Bilinear: sample the source at the destination pixel's centre.
            const double centre = (static_cast<double>(d) + 0.5) * scale - 0.5;
            const double floored = std::floor(centre);
            const double fraction = centre - floored;
            const int left = std::clamp(static_cast<int>(std::max(floored, -1.0)), 0, sourceLength - 1);
            const int right = std::min(left + 1, sourceLength - 1);
            if (right == left || centre < 0) {
                real.push_back(1.0);
            } else {
                real.push_back(1.0 - fraction);
                real.push_back(fraction);
            }
            taps.first = left;
        }
        taps.count = static_cast<int>(real.size());
        AppendNormalised(filter, taps, real);
        filter.lowestSource = std::min(filter.lowestSource, taps.first);
        filter.highestSource = std::max(filter.highestSource, taps.first + taps.count - 1);
        filter.taps.push_back(taps);
    }
    return filter;
}

// Resamples `rowCount` source rows from `firstRow` across, three channels a pixel with 8
// extra bits of precision. The channel count is a template argument so the inner loop
// strides by a constant.
template <int SourceChannels>
void HorizontalPass(const Image& picture, const AxisFilter& columns, int firstRow, int rowCount,
                    std::uint16_t* out) {
    constexpr int shift = WeightBits - 8;
    for (int r = 0; r < rowCount; ++r) {
        const std::uint8_t* in = picture.row(firstRow + r);
        for (const Taps& t : columns.taps) {
            std::uint32_t sum0 = 0, sum1 = 0, sum2 = 0;
            const int* weight = columns.weights.data() + t.weightOffset;
            const std::uint8_t* px = in + static_cast<std::size_t>(t.first) * SourceChannels;
            for (int k = 0; k < t.count; ++k, px += SourceChannels) {
                const auto w = static_cast<std::uint32_t>(weight[k]);
                sum0 += w * px[0];
                sum1 += w * px[1];
                sum2 += w * px[2];
            }
            *out++ = static_cast<std::uint16_t>((sum0 + (1u << (shift - 1))) >> shift);
            *out++ = static_cast<std::uint16_t>((sum1 + (1u << (shift - 1))) >> shift);
            *out++ = static_cast<std::uint16_t>((sum2 + (1u << (shift - 1))) >> shift);
        }
    }
}

// Exact area weights for an axis that shrinks `sourceLength` pixels to `destLength` (at most
// as many), for the destination pixels [visibleBegin, visibleEnd). Measured in units of
// 1 / destLength of a source pixel, source pixel s spans [s·D, (s + 1)·D) and destination
// pixel d spans [d·S, (d + 1)·S); each source pixel weighs by the length it shares with d.
// Weights are the differences of one rounded cumulative sum, so those of one destination
// pixel add up to exactly WeightOne and a flat picture stays flat.
AxisFilter MakeAreaFilter(int sourceLength, std::int64_t destLength, std::int64_t visibleBegin,
                          std::int64_t visibleEnd) {
    AxisFilter filter;
    const std::int64_t S = sourceLength;
    const std::int64_t D = destLength;
    const auto cumulative = [S](std::int64_t units) { return (units * WeightOne + S / 2) / S; };
    filter.lowestSource = sourceLength;
    for (std::int64_t d = visibleBegin; d < visibleEnd; ++d) {
        const std::int64_t begin = d * S;
        const std::int64_t end = begin + S;
        Taps taps;
        taps.first = static_cast<int>(begin / D);
        const int last = static_cast<int>((end + D - 1) / D) - 1;
        taps.count = last - taps.first + 1;
        taps.weightOffset = static_cast<int>(filter.weights.size());
        for (int source = taps.first; source <= last; ++source) {
            const std::int64_t from = std::max<std::int64_t>(std::int64_t{source} * D, begin) - begin;
            const std::int64_t to = std::min<std::int64_t>((std::int64_t{source} + 1) * D, end) - begin;
            filter.weights.push_back(static_cast<int>(cumulative(to) - cumulative(from)));
        }
        filter.lowestSource = std::min(filter.lowestSource, taps.first);
        filter.highestSource = std::max(filter.highestSource, last);
        filter.taps.push_back(taps);
    }
    return filter;
}

// On x86-64, a build for processors that multiply eight 32-bit lanes at once beside the
// default one; elsewhere only the default, which the compiler vectorises for the target.
// Under ThreadSanitizer there is only the default too: the runtime is not yet up when the
// loader runs the resolver that picks a version, and the program dies before main.
#if defined(__x86_64__)
#if defined(__SANITIZE_THREAD__)
#define STAMPELLO_AVX2_CLONES
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define STAMPELLO_AVX2_CLONES
#endif
#endif
#ifndef STAMPELLO_AVX2_CLONES
#define STAMPELLO_AVX2_CLONES __attribute__((target_clones("avx2", "default")))
#endif
#else
#define STAMPELLO_AVX2_CLONES
#endif

// out[i] = weight × in[i], and out[i] += weight × in[i]: the vertical pass's inner loops, kept
// plain so that the compiler turns them into vector multiplies.
STAMPELLO_AVX2_CLONES
void WeighRow(std::uint32_t* __restrict out, const std::uint8_t* __restrict in, std::uint16_t weight,
              std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) out[i] = std::uint32_t{weight} * std::uint16_t{in[i]};
}

STAMPELLO_AVX2_CLONES
void AddWeighedRow(std::uint32_t* __restrict out, const std::uint8_t* __restrict in, std::uint16_t weight,
                   std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) out[i] += std::uint32_t{weight} * std::uint16_t{in[i]};
}

// Gives every destination pixel of `filter` as many taps as the widest one has, adding taps
// of weight 0 within the source range the filter reads: the horizontal pass then runs a loop
// of one length, which the processor predicts and the compiler unrolls.
void EqualiseTapCounts(AxisFilter& filter) {
    int widest = 0;
    for (const Taps& t : filter.taps) widest = std::max(widest, t.count);
    std::vector<int> weights;
    weights.reserve(filter.taps.size() * static_cast<std::size_t>(widest));
    for (Taps& t : filter.taps) {
        const int first = std::min(t.first, filter.highestSource - widest + 1);
        const std::size_t offset = weights.size();
        weights.resize(offset + static_cast<std::size_t>(widest), 0);
        for (int k = 0; k < t.count; ++k)
            weights[offset + static_cast<std::size_t>(t.first - first + k)] = filter.weights[t.weightOffset + k];
        t = {first, widest, static_cast<int>(offset)};
    }
    filter.weights = std::move(weights);
}

// One destination row across, from a row of vertical sums kept with 8 extra bits and
// `SourceChannels` values a pixel: every destination pixel reads `Count` taps (all alike
// after EqualiseTapCounts; 0: as many as the filter says).
template <int SourceChannels, int Count>
void ShrinkAcross(const std::uint16_t* row, const AxisFilter& columns, std::uint8_t* out, int tc) {
    constexpr int sc = SourceChannels;
    constexpr int shift = WeightBits + 8;
    constexpr std::uint32_t half = 1u << (shift - 1);
    for (const Taps& c : columns.taps) {
        const int* weight = columns.weights.data() + c.weightOffset;
        const std::uint16_t* px = row + static_cast<std::size_t>(c.first - columns.lowestSource) * sc;
        const int count = Count > 0 ? Count : c.count;
        std::uint32_t sum0 = 0, sum1 = 0, sum2 = 0;
        for (int k = 0; k < count; ++k, px += sc) {
            const auto w = static_cast<std::uint32_t>(weight[k]);
            sum0 += w * px[0];
            sum1 += w * px[1];
            sum2 += w * px[2];
        }
        out[0] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (sum0 + half) >> shift));
        out[1] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (sum1 + half) >> shift));
        out[2] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (sum2 + half) >> shift));
        if (tc == 4) out[3] = 255;
        out += tc;
    }
}

// ShrinkAcross with the tap count fixed at compile time for the common small counts.
template <int SourceChannels>
void ShrinkRowAcross(const std::uint16_t* row, const AxisFilter& columns, std::uint8_t* out, int tc) {
    switch (columns.taps.empty() ? 0 : columns.taps.front().count) {
        case 1: ShrinkAcross<SourceChannels, 1>(row, columns, out, tc); return;
        case 2: ShrinkAcross<SourceChannels, 2>(row, columns, out, tc); return;
        case 3: ShrinkAcross<SourceChannels, 3>(row, columns, out, tc); return;
        case 4: ShrinkAcross<SourceChannels, 4>(row, columns, out, tc); return;
        default: ShrinkAcross<SourceChannels, 0>(row, columns, out, tc); return;
    }
}

// The picture shrinks (or keeps its size) along both axes: area averages, rows first. Each
// visible destination row sums the source rows it covers across every source column the
// visible columns read (contiguous bytes, vectorised), keeps 8 extra bits, and then sums
// across along the columns' taps.
void ShrinkBothAxes(Image& target, const Image& picture, const Rect& on, std::int64_t x, std::int64_t y,
                    std::int64_t w, std::int64_t h) {
    AxisFilter columns = MakeAreaFilter(picture.width(), w, on.x0 - x, on.x1 - x);
    EqualiseTapCounts(columns);
    const AxisFilter rows = MakeAreaFilter(picture.height(), h, on.y0 - y, on.y1 - y);
    const int sc = picture.channels();
    const int tc = target.channels();
    const std::size_t firstByte = static_cast<std::size_t>(columns.lowestSource) * sc;
    const std::size_t span = static_cast<std::size_t>(columns.highestSource - columns.lowestSource + 1) * sc;
    std::vector<std::uint32_t> sums(span);
    std::vector<std::uint16_t> between(span);
    constexpr int betweenShift = WeightBits - 8;
    for (std::size_t i = 0; i < rows.taps.size(); ++i) {
        const Taps& t = rows.taps[i];
        const int* weight = rows.weights.data() + t.weightOffset;
        for (int k = 0; k < t.count; ++k) {
            const std::uint8_t* in = picture.row(t.first + k) + firstByte;
            const auto w16 = static_cast<std::uint16_t>(weight[k]);
            if (k == 0)
                WeighRow(sums.data(), in, w16, span);
            else
                AddWeighedRow(sums.data(), in, w16, span);
        }
        for (std::size_t j = 0; j < span; ++j)
            between[j] = static_cast<std::uint16_t>((sums[j] + (1u << (betweenShift - 1))) >> betweenShift);

        std::uint8_t* out = target.pixel(static_cast<int>(on.x0), static_cast<int>(on.y0) + static_cast<int>(i));
        if (sc == 4)
            ShrinkRowAcross<4>(between.data(), columns, out, tc);
        else
            ShrinkRowAcross<3>(between.data(), columns, out, tc);
    }
}

}  // namespace

void DrawPictureScaled(Image& target, const Image& picture, std::int64_t x, std::int64_t y,
                       std::int64_t w, std::int64_t h) {
    DrawPictureScaled(target, picture, x, y, w, h, Bounds(target));
}

void DrawPictureScaled(Image& target, const Image& picture, std::int64_t x, std::int64_t y,
                       std::int64_t w, std::int64_t h, const Rect& clip) {
    if (w <= 0 || h <= 0 || picture.empty()) return;
    const Rect on = Rect::FromSize(x, y, w, h).intersect(Bounds(target)).intersect(clip);
    if (on.empty()) return;
    if (w <= picture.width() && h <= picture.height()) {
        ShrinkBothAxes(target, picture, on, x, y, w, h);
        return;
    }
    // Visible destination pixels relative to the rectangle's own origin.
    const AxisFilter columns = MakeAxisFilter(picture.width(), w, on.x0 - x, on.x1 - x);
    const AxisFilter rows = MakeAxisFilter(picture.height(), h, on.y0 - y, on.y1 - y);

    // Horizontal pass over the source rows the visible rows read, kept with 8 extra bits.
    const int outWidth = static_cast<int>(columns.taps.size());
    const int firstRow = rows.lowestSource;
    const int rowCount = rows.highestSource - firstRow + 1;
    std::vector<std::uint16_t> between(static_cast<std::size_t>(outWidth) * 3 * rowCount);
    if (picture.channels() == 4)
        HorizontalPass<4>(picture, columns, firstRow, rowCount, between.data());
    else
        HorizontalPass<3>(picture, columns, firstRow, rowCount, between.data());

    // Vertical pass, a whole row at a time, straight into the target.
    const int tc = target.channels();
    const std::size_t rowValues = static_cast<std::size_t>(outWidth) * 3;
    std::vector<std::uint32_t> sums(rowValues);
    for (std::size_t i = 0; i < rows.taps.size(); ++i) {
        const Taps& t = rows.taps[i];
        const int* weight = rows.weights.data() + t.weightOffset;
        std::fill(sums.begin(), sums.end(), 0u);
        for (int k = 0; k < t.count; ++k) {
            const auto w = static_cast<std::uint32_t>(weight[k]);
            const std::uint16_t* in = between.data() + static_cast<std::size_t>(t.first - firstRow + k) * rowValues;
            for (std::size_t j = 0; j < rowValues; ++j) sums[j] += w * in[j];
        }
        constexpr int shift = WeightBits + 8;
        std::uint8_t* out = target.pixel(static_cast<int>(on.x0), static_cast<int>(on.y0) + static_cast<int>(i));
        const std::uint32_t* sum = sums.data();
        for (int col = 0; col < outWidth; ++col, out += tc, sum += 3) {
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (sum[c] + (1u << (shift - 1))) >> shift));
            if (tc == 4) out[3] = 255;
        }
    }
}

}  // namespace gfx
