#include "core/series/png_series_starts.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace core {
namespace {

std::size_t RowBytes(int width) { return static_cast<std::size_t>(width) * 3; }

// The first of the first `rows` rows in which `frame` differs from `rowsBefore`; `rows`
// when none does.
int FirstDifferingRow(const std::uint8_t* rowsBefore, const gfx::Image& frame, int rows) {
    for (int y = 0; y < rows; ++y)
        if (std::memcmp(rowsBefore + RowBytes(frame.width()) * static_cast<std::size_t>(y), frame.row(y),
                        RowBytes(frame.width())) != 0)
            return y;
    return rows;
}

}  // namespace

SharedPngStart::SharedPngStart(int width, int height, std::shared_ptr<const std::vector<std::uint8_t>> rows,
                               int rowCount)
    : width_(width), height_(height), rowCount_(rowCount), rows_(std::move(rows)) {}

const codec::PngPrefix& SharedPngStart::prefix(const publish::StopCheck& stopped) {
    std::lock_guard lock(mutex_);
    if (!prefix_) {
        const std::span<const std::uint8_t> shared =
            rows_ ? std::span(*rows_).first(RowBytes(width_) * static_cast<std::size_t>(rowCount_))
                  : std::span<const std::uint8_t>();
        prefix_.emplace(width_, height_, shared, stopped);
        rows_.reset();
    }
    return *prefix_;
}

std::shared_ptr<SharedPngStart> PngSeriesStarts::ForFrame(const gfx::Image& frame,
                                                          std::shared_ptr<const gfx::Image> copy) {
    const auto startAt = [&](int rows) {
        return std::make_shared<SharedPngStart>(frame.width(), frame.height(), shared_, std::max(rows, 0));
    };
    if (!current_) {  // nothing to compare with yet
        first_ = copy ? std::move(copy) : std::make_shared<const gfx::Image>(frame);
        width_ = frame.width();
        height_ = frame.height();
        current_ = startAt(0);
        return current_;
    }
    if (frame.width() != width_ || frame.height() != height_) return startAt(0);
    if (first_) {  // the second frame tells which rows the first shares
        const int rows = std::max(FirstDifferingRow(first_->data(), frame, frame.height()) - MarginRows, 0);
        shared_ = std::make_shared<const std::vector<std::uint8_t>>(
            first_->data(), first_->data() + RowBytes(frame.width()) * static_cast<std::size_t>(rows));
        first_.reset();
        current_ = startAt(rows);
        return current_;
    }
    const int differs = FirstDifferingRow(shared_->data(), frame, current_->rows());
    if (differs < current_->rows()) current_ = startAt(differs - MarginRows);
    return current_;
}

}  // namespace core
