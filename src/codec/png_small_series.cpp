#include "codec/png_small_series.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "base/result.h"
#include "codec/png_row_filter.h"
#include "codec/png_small_writer.h"

namespace codec {
namespace {

// libdeflate's levels above 9 search for the cheapest encoding of each block. The shared
// bands are compressed once for the whole series, so they get the strongest.
constexpr SegmentCompression kStrong{SegmentCompression::Library::Libdeflate, 12};
// The bands a label changes are compressed for every file. Where a band's data compresses
// little (grain, fine detail), level 10 costs about twice level 6 and gains the last per
// cent the file needs; where it compresses well (smooth shading, flat art), level 10 costs
// ten times as much, and level 6 serves.
constexpr int kDenseLevel = 10;
constexpr int kSparseLevel = 6;
// Ranks two filterings of one band as the strong level would.
constexpr SegmentCompression kProbe{SegmentCompression::Library::Libdeflate, 6};
// The plain PNG writer's compression: on unfiltered flat art it can beat the strongest level.
constexpr SegmentCompression kPlain{SegmentCompression::Library::Zlib, 9};

bool SameLayout(const PngPixelLayout& a, const PngPixelLayout& b) {
    return a.colourType == b.colourType && a.bitDepth == b.bitDepth && a.palette == b.palette;
}

std::uint64_t SegmentBits(const std::optional<DeflateSegment>& segment) {
    return segment ? segment->bits : UINT64_MAX;
}

}  // namespace

SmallPngSeries::SmallPngSeries(std::shared_ptr<const gfx::Image> first)
    : first_(std::move(first)), layout_(ChoosePngPixelLayout(*first_)),
      bands_(static_cast<std::size_t>(bandCount())) {}

int SmallPngSeries::bandCount() const { return (first_->height() + BandRows - 1) / BandRows; }

bool SmallPngSeries::SharesBand(const gfx::Image& picture, int index) const {
    const int end = std::min(first_->height(), (index + 1) * BandRows);
    for (int y = std::max(index * BandRows - 1, 0); y < end; ++y)
        if (std::memcmp(picture.row(y), first_->row(y), picture.stride()) != 0) return false;
    return true;
}

std::vector<std::uint8_t> SmallPngSeries::BandData(const gfx::Image& picture, int index, bool filtered) const {
    const int start = index * BandRows;
    const int end = std::min(picture.height(), start + BandRows);
    const std::size_t lineBytes = layout_.rowBytes + 1;
    std::vector<std::uint8_t> data(lineBytes * static_cast<std::size_t>(end - start));
    std::vector<std::uint8_t> prior(layout_.rowBytes), row(layout_.rowBytes);
    if (start > 0) PackPngRow(picture, start - 1, layout_, prior.data());
    PngRowFilter filter(layout_.rowBytes, layout_.filterStep, filtered);
    for (int y = start; y < end; ++y) {
        PackPngRow(picture, y, layout_, row.data());
        filter.Filter(row.data(), y > 0 ? prior.data() : nullptr,
                      data.data() + lineBytes * static_cast<std::size_t>(y - start));
        std::swap(row, prior);
    }
    return data;
}

void SmallPngSeries::CompressSharedBand(int index) try {
    // A palette's indexes are no quantities: predicting them from their neighbours only
    // scatters them. Other pictures mostly gain by filtering, but flat art with sharp edges
    // can lose; a quick compression of both tells which.
    bool filtered = layout_.colourType != 3;
    std::vector<std::uint8_t> unfiltered = BandData(*first_, index, false);
    std::optional<DeflateSegment> best;
    if (filtered) {
        const std::vector<std::uint8_t> data = BandData(*first_, index, true);
        filtered = SegmentBits(CompressSegment(data, kProbe)) < SegmentBits(CompressSegment(unfiltered, kProbe));
        if (filtered) best = CompressSegment(data, kStrong);
    }
    SegmentCompression compression = kStrong;
    if (!filtered) {
        best = CompressSegment(unfiltered, kStrong);
        if (std::optional<DeflateSegment> plain = CompressSegment(unfiltered, kPlain);
            SegmentBits(plain) < SegmentBits(best)) {
            best = std::move(plain);
            compression = kPlain;
        }
    }
    if (compression.library == SegmentCompression::Library::Libdeflate && best)
        compression.level = best->bits / 8 * 3 > best->dataBytes ? kDenseLevel : kSparseLevel;
    const std::lock_guard lock(mutex_);
    Band& band = bands_[static_cast<std::size_t>(index)];
    band.state = best ? BandState::Compressed : BandState::Failed;
    band.segment = std::move(best);
    band.filtered = filtered;
    band.compression = compression;
    bandDone_.notify_all();
} catch (...) {
    const std::lock_guard lock(mutex_);
    bands_[static_cast<std::size_t>(index)].state = BandState::Failed;
    bandDone_.notify_all();
    throw;
}

bool SmallPngSeries::Claim(int index) {
    const std::lock_guard lock(mutex_);
    BandState& state = bands_[static_cast<std::size_t>(index)].state;
    if (state != BandState::NotCompressed) return false;
    state = BandState::Compressing;
    return true;
}

void SmallPngSeries::CompressUnclaimedBands() {
    for (int i = 0; i < bandCount(); ++i)
        if (Claim(i)) CompressSharedBand(i);
}

std::error_code SmallPngSeries::Encode(const gfx::Image& picture, publish::OutputFile& file) {
    if (picture.empty() || picture.channels() != 3) return base::ErrnoCode(EINVAL);
    if (picture.width() != first_->width() || picture.height() != first_->height() ||
        !SameLayout(ChoosePngPixelLayout(picture), layout_))
        return EncodeSmallPng(picture, file);

    const int count = bandCount();
    std::vector<bool> shared(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) shared[static_cast<std::size_t>(i)] = SharesBand(picture, i);
    // First the shared bands no other thread has begun.
    for (int i = 0; i < count; ++i) {
        if (file.Abandoned()) return file.error();
        if (shared[static_cast<std::size_t>(i)] && Claim(i)) CompressSharedBand(i);
    }
    // Then every band in order: a differing band is compressed the way its shared one was.
    std::vector<std::optional<DeflateSegment>> own(static_cast<std::size_t>(count));
    std::vector<const DeflateSegment*> segments;
    for (int i = 0; i < count; ++i) {
        if (file.Abandoned()) return file.error();
        if (Claim(i)) CompressSharedBand(i);
        std::unique_lock lock(mutex_);
        const Band& band = bands_[static_cast<std::size_t>(i)];
        while (band.state == BandState::Compressing) {
            bandDone_.wait_for(lock, std::chrono::milliseconds(10));
            if (band.state != BandState::Compressing) break;
            lock.unlock();
            const bool abandoned = file.Abandoned();
            lock.lock();
            if (abandoned) return file.error();
        }
        if (band.state == BandState::Failed) return base::ErrnoCode(ENOMEM);
        if (shared[static_cast<std::size_t>(i)]) {
            segments.push_back(&*band.segment);
            continue;
        }
        const bool filtered = band.filtered;
        const SegmentCompression compression = band.compression;
        lock.unlock();
        std::optional<DeflateSegment>& segment = own[static_cast<std::size_t>(i)];
        segment = CompressSegment(BandData(picture, i, filtered), compression);
        if (!segment) return base::ErrnoCode(ENOMEM);
        segments.push_back(&*segment);
    }
    const std::vector<std::uint8_t> stream = JoinSegments(segments);
    return WriteSmallPngFile(picture.width(), picture.height(), layout_, stream, file);
}

}  // namespace codec
