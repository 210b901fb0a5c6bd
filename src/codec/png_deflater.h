#pragma once
// Compresses the image data of an RGB picture, row by row, into the IDAT chunks of its
// PNG file, with the zlib settings libpng 1.6 uses for filter type None at level 9
// (png_container.h): each row gets filter byte 0, the stream is cut into chunks of
// IdatChunkBytes, and the first chunk's zlib header is narrowed for small pictures.
//
// A deflater part-way through a picture can be branched: the branch goes on from the
// very same state (zlib's deflateCopy), so pictures that share their first rows can
// compress those rows once. Branching only reads the deflater, so several threads may
// branch one deflater at once as long as none changes it.
//
// Not thread-safe otherwise. error() is ENOMEM when zlib could not get its memory; a
// deflater in error does nothing more.

#include <cstdint>
#include <memory>
#include <vector>

struct z_stream_s;  // zlib's z_stream

namespace codec {

class PngDeflater {
public:
    // A deflater at the start of a width × height picture's image data (both ≥ 1).
    PngDeflater(int width, int height);
    ~PngDeflater() = default;
    PngDeflater(PngDeflater&&) noexcept = default;
    PngDeflater& operator=(PngDeflater&&) = delete;
    PngDeflater(const PngDeflater&) = delete;
    PngDeflater& operator=(const PngDeflater&) = delete;

    // A deflater in the same state: rows added, chunks given out, and the open chunk.
    PngDeflater Branch() const;

    int error() const { return error_; }
    int rowsAdded() const { return rowsAdded_; }

    // Compresses the next row (width × 3 bytes); every chunk it completes, with length
    // and CRC, is appended to `chunks`.
    void AddRow(const std::uint8_t* row, std::vector<std::uint8_t>& chunks);
    // Ends the stream after the last row and appends the remaining chunks.
    void Finish(std::vector<std::uint8_t>& chunks);

private:
    PngDeflater() = default;
    // Runs deflate over the input given, handing out every chunk it fills; 0 or errno.
    int Deflate(int flush, std::vector<std::uint8_t>& chunks);
    // Appends the open chunk's first `used` bytes as an IDAT chunk and opens the next.
    void CloseChunk(std::size_t used, std::vector<std::uint8_t>& chunks);

    std::unique_ptr<z_stream_s, void (*)(z_stream_s*)> stream_{nullptr, nullptr};
    std::vector<std::uint8_t> row_;    // filter byte, then the row
    std::vector<std::uint8_t> chunk_;  // the open IDAT chunk's data, IdatChunkBytes long
    std::uint64_t imageDataBytes_ = 0;
    bool firstChunkOut_ = false;
    int rowsAdded_ = 0;
    int error_ = 0;
};

}  // namespace codec
