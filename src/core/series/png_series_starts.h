#pragma once
// The shared start of a PNG series' files. Every frame of a series is the same picture
// except in the band of rows its label touches, and a file's compressed bytes up to the
// first changed row are the same for every frame; so those rows are compressed once
// (codec/png_prefix_encoder.h) and each file is finished from there, byte for byte the
// file a whole encode writes.
//
// The shared rows are found from the frames as drawn, compared row by row: the second
// frame sets them to the rows above its first difference with the first frame. A later
// frame that differs from them a little higher up (a taller letter, a round digit's
// overshoot) is finished from a state the start kept a few rows above its end; one that
// differs far higher gets a new, shallower start, which the frames after it use too. The
// shared rows are always the first frame's own, so the first frame can wait for the
// second and be finished from the same start (ForFirstFrame). A frame of another size
// than the first shares nothing.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>

#include "codec/png_prefix_encoder.h"
#include "gfx/image.h"

namespace core {

// The rows of a frame below its first `sharedRows`: those a start finishes it from.
std::span<const std::uint8_t> OwnRows(const gfx::Image& frame, int sharedRows);

// The shared rows of some frames and, once asked for, their compressed start.
// Thread-safe: encoder threads share one.
class SharedPngStart {
public:
    // The compressor's state is also kept this many rows above the end of the shared
    // rows, for each power of two up to it.
    static constexpr int KeptRowsAbove = 64;

    // The first rowCount rows of `frame` (width × height, 3 channels; may be null when
    // rowCount is 0) start every width × height frame finished from here.
    SharedPngStart(int width, int height, std::shared_ptr<const gfx::Image> frame, int rowCount);

    int rows() const { return rowCount_; }
    // The most rows, no more than `rows`, that a frame can be finished from; -1 when none.
    int StartAtMost(int rows) const;

    // Compresses the shared rows on the first call; other callers wait for that one. When
    // `stopped` answers true meanwhile, the compression is abandoned and the prefix stays
    // in error (ECANCELED) for every caller: a stop ends the series that shares it.
    const codec::PngPrefix& prefix(const publish::StopCheck& stopped = {});

private:
    const int width_;
    const int height_;
    const int rowCount_;
    std::mutex mutex_;
    std::shared_ptr<const gfx::Image> frame_;  // until its rows are compressed
    std::optional<codec::PngPrefix> prefix_;
};

// Where one frame's file is finished from: a start, and how many of its rows the frame
// shares (codec::PngPrefix::Finish's `from`).
struct PngFrameStart {
    std::shared_ptr<SharedPngStart> start;
    int rows = 0;
};

// Used on the thread that draws the series, which hands it every frame in order. A copy
// goes on from the same frames and shares their starts (a series taking over the starts
// its size estimate made).
class PngSeriesStarts {
public:
    // Whether the next frame is the series' first.
    bool nextIsFirst() const { return !current_; }

    // Where to finish this frame (3 channels) from. `copy`, when given, is a copy of the
    // frame the caller holds anyway; a first frame is then kept by sharing it instead of
    // copying it again.
    PngFrameStart ForFrame(const gfx::Image& frame, std::shared_ptr<const gfx::Image> copy = nullptr);

    // Where to finish the first frame from, sharing as many rows as the frames seen so far
    // allow: after the first frame alone, none. Empty before the first frame.
    PngFrameStart ForFirstFrame() const { return {current_, current_ ? current_->rows() : 0}; }
    // The first frame as kept (null before it).
    const std::shared_ptr<const gfx::Image>& firstFrame() const { return first_; }

private:
    int width_ = 0;  // of the first frame, the series' size
    int height_ = 0;
    bool secondSeen_ = false;
    std::shared_ptr<const gfx::Image> first_;  // its rows are the shared ones
    std::shared_ptr<SharedPngStart> current_;  // of the series' size
};

}  // namespace core
