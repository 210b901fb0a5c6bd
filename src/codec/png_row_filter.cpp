#include "codec/png_row_filter.h"

#include <cstdlib>
#include <cstring>

namespace codec {
namespace {

// The Paeth predictor, as PNG defines it: of left, up and upper left, the one nearest to
// left + up − upper left, ties going in that order.
// Written without branches, which its data would mispredict half the time.
int Paeth(int left, int up, int upLeft) {
    const int toLeft = std::abs(up - upLeft);
    const int toUp = std::abs(left - upLeft);
    const int toUpLeft = std::abs(left + up - 2 * upLeft);
    const int nearer = toLeft <= toUp ? left : up;
    const int nearerDistance = toLeft <= toUp ? toLeft : toUp;
    return nearerDistance <= toUpLeft ? nearer : upLeft;
}

int Magnitude(std::uint8_t value) { return std::abs(static_cast<int>(static_cast<std::int8_t>(value))); }

// Filters the row with filter `Type` into out[1 …] and returns the sum of magnitudes. One
// loop for the first pixel, whose left neighbours are 0, and one for the rest, so that
// neither asks which filter or which pixel it is at.
template <int Type>
std::uint64_t ApplyFilter(const std::uint8_t* row, const std::uint8_t* prior, std::size_t rowBytes, std::size_t step,
                          std::uint8_t* out) {
    const auto predict = [](int left, int up, int upLeft) {
        if constexpr (Type == 1) return left;
        if constexpr (Type == 2) return up;
        if constexpr (Type == 3) return (left + up) / 2;
        if constexpr (Type == 4) return Paeth(left, up, upLeft);
        return 0;
    };
    std::uint64_t sum = 0;
    const std::size_t firstPixel = step < rowBytes ? step : rowBytes;
    for (std::size_t i = 0; i < firstPixel; ++i) {
        const auto value = static_cast<std::uint8_t>(row[i] - predict(0, prior[i], 0));
        out[i + 1] = value;
        sum += static_cast<std::uint64_t>(Magnitude(value));
    }
    for (std::size_t i = firstPixel; i < rowBytes; ++i) {
        const auto value = static_cast<std::uint8_t>(row[i] - predict(row[i - step], prior[i], prior[i - step]));
        out[i + 1] = value;
        sum += static_cast<std::uint64_t>(Magnitude(value));
    }
    out[0] = static_cast<std::uint8_t>(Type);
    return sum;
}

using FilterFunction = std::uint64_t (*)(const std::uint8_t*, const std::uint8_t*, std::size_t, std::size_t,
                                         std::uint8_t*);
constexpr FilterFunction kFilters[] = {ApplyFilter<0>, ApplyFilter<1>, ApplyFilter<2>, ApplyFilter<3>, ApplyFilter<4>};

}  // namespace

PngRowFilter::PngRowFilter(std::size_t rowBytes, int step, bool adapt)
    : rowBytes_(rowBytes), step_(static_cast<std::size_t>(step < 1 ? 1 : step)), adapt_(adapt),
      zeros_(adapt ? rowBytes : 0, 0), trial_(adapt ? rowBytes + 1 : 0) {}

void PngRowFilter::Filter(const std::uint8_t* row, const std::uint8_t* prior, std::uint8_t* out) {
    if (!adapt_) {
        out[0] = 0;
        std::memcpy(out + 1, row, rowBytes_);
        return;
    }
    if (prior == nullptr) prior = zeros_.data();
    std::uint64_t best = kFilters[0](row, prior, rowBytes_, step_, out);
    for (int type = 1; type <= 4; ++type) {
        const std::uint64_t sum = kFilters[type](row, prior, rowBytes_, step_, trial_.data());
        if (sum < best) {
            best = sum;
            std::memcpy(out, trial_.data(), rowBytes_ + 1);
        }
    }
}

}  // namespace codec
