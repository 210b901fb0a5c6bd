#pragma once
// The shared start of a PNG series' files. Every frame of a series is the same picture
// except in the band of rows its label touches, and a file's compressed bytes up to the
// first changed row are the same for every frame; so those rows are compressed once
// (codec/png_prefix_encoder.h) and each file is finished from there, byte for byte the
// file a whole encode writes.
//
// The shared rows are found from the frames as drawn, compared row by row: the second
// frame sets them to the rows above its first difference with the first frame, less a
// margin; a later frame that differs from them higher up gets a new, shallower start,
// which the frames after it use too. The first frame, with nothing to compare, starts
// from no shared rows. A frame of another size than the first shares nothing.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "codec/png_prefix_encoder.h"
#include "gfx/image.h"

namespace core {

// The shared rows of some frames and, once asked for, their compressed start.
// Thread-safe: encoder threads share one.
class SharedPngStart {
public:
    // The first rowCount rows held in `rows` (whole rows of width × 3 bytes; null when
    // rowCount is 0) start every width × height frame finished from here.
    SharedPngStart(int width, int height, std::shared_ptr<const std::vector<std::uint8_t>> rows, int rowCount);

    int rows() const { return rowCount_; }

    // Compresses the shared rows on the first call; other callers wait for that one. When
    // `stopped` answers true meanwhile, the compression is abandoned and the prefix stays
    // in error (ECANCELED) for every caller: a stop ends the series that shares it.
    const codec::PngPrefix& prefix(const publish::StopCheck& stopped = {});

private:
    const int width_;
    const int height_;
    const int rowCount_;
    std::mutex mutex_;
    std::shared_ptr<const std::vector<std::uint8_t>> rows_;  // until compressed
    std::optional<codec::PngPrefix> prefix_;
};

// Used on the thread that draws the series, which hands it every frame in order.
class PngSeriesStarts {
public:
    // How far above a frame's first difference the shared rows stop, so that a label
    // reaching a little higher (a round digit's overshoot) needs no new start.
    static constexpr int MarginRows = 8;

    // Whether the next frame is the series' first: the one kept until the second.
    bool nextIsFirst() const { return !current_; }

    // The start to finish this frame (3 channels) from; its own rows are those from
    // rows() down. `copy`, when given, is a copy of the frame the caller holds anyway;
    // a first frame is then kept by sharing it instead of copying it again.
    std::shared_ptr<SharedPngStart> ForFrame(const gfx::Image& frame, std::shared_ptr<const gfx::Image> copy = nullptr);

private:
    int width_ = 0;  // of the first frame, the series' size
    int height_ = 0;
    std::shared_ptr<const gfx::Image> first_;  // the first frame, until the second is compared with it
    std::shared_ptr<const std::vector<std::uint8_t>> shared_;  // the first frame's shared rows
    std::shared_ptr<SharedPngStart> current_;
};

}  // namespace core
