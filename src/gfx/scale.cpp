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

}  // namespace

void DrawPictureScaled(Image& target, const Image& picture, std::int64_t x, std::int64_t y,
                       std::int64_t w, std::int64_t h) {
    if (w <= 0 || h <= 0 || picture.empty()) return;
    const Rect on = Rect::FromSize(x, y, w, h).intersect(Bounds(target));
    if (on.empty()) return;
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
