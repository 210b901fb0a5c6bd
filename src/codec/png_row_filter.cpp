#include "codec/png_row_filter.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace codec {
namespace {

int Paeth(int left, int up, int upLeft) {
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left);
    const int toUp = std::abs(estimate - up);
    const int toUpLeft = std::abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft) return left;
    return toUp <= toUpLeft ? up : upLeft;
}

// Filters the row with filter `type` into out[1 …] and returns the sum of magnitudes.
std::uint64_t ApplyFilter(int type, const std::uint8_t* row, const std::uint8_t* prior, std::size_t rowBytes, std::size_t step,
                          std::uint8_t* out) {
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < rowBytes; ++i) {
        const int left = i >= step ? row[i - step] : 0;
        const int up = prior[i];
        const int upLeft = i >= step ? prior[i - step] : 0;
        int predicted = 0;
        switch (type) {
            case 1: predicted = left; break;
            case 2: predicted = up; break;
            case 3: predicted = (left + up) / 2; break;
            case 4: predicted = Paeth(left, up, upLeft); break;
            default: break;
        }
        const auto value = static_cast<std::uint8_t>(row[i] - predicted);
        out[i + 1] = value;
        sum += static_cast<std::uint64_t>(std::abs(static_cast<int>(static_cast<std::int8_t>(value))));
    }
    out[0] = static_cast<std::uint8_t>(type);
    return sum;
}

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
    std::uint64_t best = ApplyFilter(0, row, prior, rowBytes_, step_, out);
    for (int type = 1; type <= 4; ++type) {
        const std::uint64_t sum = ApplyFilter(type, row, prior, rowBytes_, step_, trial_.data());
        if (sum < best) {
            best = sum;
            std::memcpy(out, trial_.data(), rowBytes_ + 1);
        }
    }
}

}  // namespace codec
