#pragma once
// The "PNG, smaller" files (png_small_writer.h) of a series of pictures that are its first
// picture except in some rows, such as a label's. The image data is cut into bands of
// BandRows rows, each compressed apart (deflate_segments.h). A band whose rows are the
// first picture's, and so is the row above it (its first row's filter reads it), is
// compressed once, strongly, and used in every file; a band that differs is compressed
// for its own picture, at a level chosen by how well its shared band compressed. So each file costs about the compression of
// the rows its label touches, and holds the very pixels the plain PNG writer would.
//
// The first picture's pixel layout (png_small_pixels.h) serves the whole series; a
// picture whose colours need another layout, or of another size, is encoded whole by
// EncodeSmallPng. Each band takes whichever is smaller of the strong compression of its
// best-suited filtering and the plain writer's compression of its unfiltered rows; a
// differing band is compressed the way its first-picture band was.
//
// Thread-safe: several threads may encode files at once. A shared band is compressed by
// the first thread that needs it while the others go on with other bands.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <vector>

#include "codec/deflate_segments.h"
#include "codec/png_small_pixels.h"
#include "gfx/image.h"
#include "publish/output_file.h"

namespace codec {

class SmallPngSeries {
public:
    static constexpr int BandRows = 64;

    // `first`: the series' first picture, 3 channels, not empty; kept for the series.
    explicit SmallPngSeries(std::shared_ptr<const gfx::Image> first);

    // Writes the file of `picture` (3 channels) into `file`, not yet published. Returns an
    // empty error code, or the reason: ENOMEM when a compressor could not be made, the
    // file's error once it is abandoned (publish::OutputFile::Abandoned, asked between
    // bands).
    [[nodiscard]] std::error_code Encode(const gfx::Image& picture, publish::OutputFile& file);

    // Compresses the first picture's bands that no thread has begun. Other threads may
    // call it while one encodes the first picture's file, so that its bands are
    // compressed on all of them. A band it cannot compress (no memory) fails the files
    // that need it, with ENOMEM.
    void CompressUnclaimedBands();

private:
    enum class BandState { NotCompressed, Compressing, Compressed, Failed };

    struct Band {
        BandState state = BandState::NotCompressed;
        std::optional<DeflateSegment> segment;  // once Compressed
        // How a differing band is compressed: filtered or not, as the shared one, at a
        // level set by how well the shared one compressed.
        bool filtered = false;
        SegmentCompression compression;
    };

    int bandCount() const;
    // Whether band `index` of `picture`, with the row above it, is the first picture's.
    bool SharesBand(const gfx::Image& picture, int index) const;
    // Band `index` of `picture` in the layout, each row with its filter byte.
    std::vector<std::uint8_t> BandData(const gfx::Image& picture, int index, bool filtered) const;
    // Whether this thread may compress band `index`: no other has begun it. It then must.
    bool Claim(int index);
    // Compresses the first picture's band `index` strongly; on the thread that claimed it.
    // When that throws, the band is marked failed before the exception goes on, so no
    // thread waits for it.
    void CompressSharedBand(int index);

    const std::shared_ptr<const gfx::Image> first_;
    const PngPixelLayout layout_;
    std::mutex mutex_;
    std::condition_variable bandDone_;
    std::vector<Band> bands_;  // their state and segment under mutex_
};

}  // namespace codec
