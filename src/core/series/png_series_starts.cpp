/*
 * Decides, frame by frame, how many leading rows the files of a PNG series share, and hands out
 * compressed starts for those rows. PngSeriesStarts keeps the first frame and compares each later
 * frame's rows against it. The second frame fixes how many rows are shared. Each later frame
 * either reuses the current SharedPngStart, at its full depth or at one of its kept depths, or
 * replaces it with a shallower one. SharedPngStart holds the first frame until prefix() first
 * compresses the shared rows under its lock, then lets the frame go.
 */
#include "core/series/png_series_starts.h"

#include <cstring>
#include <utility>
#include <vector>

namespace core {
namespace {

// Offsets into the kept first frame use this packed row size, not its stride: width 100 gives 300
// bytes.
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

// Skips stride × sharedRows bytes of the whole buffer: stride 300 and 10 shared rows skip 3000
// bytes.
std::span<const std::uint8_t> OwnRows(const gfx::Image& frame, int sharedRows) {
    const std::size_t shared = frame.stride() * static_cast<std::size_t>(sharedRows);
    return std::span(frame.data(), frame.stride() * static_cast<std::size_t>(frame.height())).subspan(shared);
}

SharedPngStart::SharedPngStart(int width, int height, std::shared_ptr<const gfx::Image> frame, int rowCount)
    : width_(width), height_(height), rowCount_(rowCount), frame_(std::move(frame)) {}

// Tries the kept depths from the deepest: rowCount_ − 1, − 2, − 4 up to − 64. With 100 rows and
// rows = 97, 99 and 98 fail and 96 is returned.
int SharedPngStart::StartAtMost(int rows) const {
    if (rows >= rowCount_) return rowCount_;
    for (int above = 1; above <= KeptRowsAbove; above *= 2)
        if (rowCount_ - above >= 0 && rowCount_ - above <= rows) return rowCount_ - above;
    return -1;
}

const codec::PngPrefix& SharedPngStart::prefix(const publish::StopCheck& stopped) {
    std::lock_guard lock(mutex_);
    if (!prefix_) {
        const std::span<const std::uint8_t> shared =
            frame_ ? std::span(frame_->data(), RowBytes(width_) * static_cast<std::size_t>(rowCount_))
                   : std::span<const std::uint8_t>();
        std::vector<int> kept;
        // These are the same depths StartAtMost offers, so a frame started at one of them finds a
        // kept state.
        for (int above = 1; above <= KeptRowsAbove; above *= 2) kept.push_back(rowCount_ - above);
        prefix_.emplace(width_, height_, shared, stopped, kept);
        // The frame is dropped once compressed; later calls only reuse prefix_.
        frame_.reset();
    }
    return *prefix_;
}

PngFrameStart PngSeriesStarts::ForFrame(const gfx::Image& frame, std::shared_ptr<const gfx::Image> copy) {
    const auto startAt = [&](int rows) {
        current_ = std::make_shared<SharedPngStart>(width_, height_, first_, rows);
        return PngFrameStart{current_, rows};
    };
    if (!first_) {  // nothing to compare with yet
        first_ = copy ? std::move(copy) : std::make_shared<const gfx::Image>(frame);
        width_ = frame.width();
        height_ = frame.height();
        return startAt(0);
    }
    if (frame.width() != width_ || frame.height() != height_)
        return {std::make_shared<SharedPngStart>(frame.width(), frame.height(), nullptr, 0), 0};
    if (!secondSeen_) {  // the second frame tells which rows the first shares
        secondSeen_ = true;
        return startAt(FirstDifferingRow(first_->data(), frame, frame.height()));
    }
    // Only the rows the current start shares are compared, since a difference below them changes
    // nothing.
    const int differs = FirstDifferingRow(first_->data(), frame, current_->rows());
    const int from = current_->StartAtMost(differs);
    // No kept depth fits, so a shallower start at `differs` replaces current_ and serves the
    // frames that follow.
    if (from < 0) return startAt(differs);
    return {current_, from};
}

}  // namespace core
