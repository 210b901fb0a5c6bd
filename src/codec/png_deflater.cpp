/*
 * Drives one zlib deflate stream per picture, writing straight into a fixed IDAT-sized buffer that
 * CloseChunk wraps as a PNG chunk whenever it fills or the stream ends. AddRow and Finish both go
 * through Deflate, which loops until zlib has taken all input or reached the stream's end. Branch
 * copies the stream and points the copy at its own buffer.
 */
#include "codec/png_deflater.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>

#include "codec/png_container.h"

namespace codec {
namespace {

// libpng's choice for every row filtered with None at level 9.
constexpr int kLevel = 9;
constexpr int kMemoryLevel = 8;
constexpr int kStrategy = Z_DEFAULT_STRATEGY;

void EndStream(z_stream* stream) {
    deflateEnd(stream);
    delete stream;
}

}  // namespace

PngDeflater::PngDeflater(int width, int height)
    : row_(static_cast<std::size_t>(width) * 3 + 1), chunk_(IdatChunkBytes),
      imageDataBytes_(PngImageDataBytes(width, height)) {
    // The stream is owned by stream_ only after deflateInit2 succeeded, so EndStream never runs
    // deflateEnd on an uninitialised stream.
    auto* stream = new z_stream{};
    // On failure zlib frees what it took.
    if (deflateInit2(stream, kLevel, Z_DEFLATED, PngWindowBits(imageDataBytes_), kMemoryLevel, kStrategy) != Z_OK) {
        delete stream;
        error_ = ENOMEM;
        return;
    }
    stream->next_out = chunk_.data();
    stream->avail_out = IdatChunkBytes;
    stream_ = {stream, EndStream};
}

PngDeflater PngDeflater::Branch() const {
    PngDeflater branch;
    branch.row_.resize(row_.size());
    branch.chunk_ = chunk_;
    branch.imageDataBytes_ = imageDataBytes_;
    branch.firstChunkOut_ = firstChunkOut_;
    branch.rowsAdded_ = rowsAdded_;
    branch.error_ = error_;
    // A failed deflater's branch gets no stream; AddRow and Finish return before touching it.
    if (error_ != 0) return branch;
    auto* stream = new z_stream{};
    if (deflateCopy(stream, stream_.get()) != Z_OK) {  // frees what it took on failure
        delete stream;
        branch.error_ = ENOMEM;
        return branch;
    }
    // The copy still writes into this deflater's open chunk; it gets its own.
    stream->next_out = branch.chunk_.data() + (IdatChunkBytes - stream->avail_out);
    branch.stream_ = {stream, EndStream};
    return branch;
}

void PngDeflater::AddRow(const std::uint8_t* row, std::vector<std::uint8_t>& chunks) {
    if (error_ != 0) return;
    row_[0] = 0;  // filter type None
    std::memcpy(row_.data() + 1, row, row_.size() - 1);
    stream_->next_in = row_.data();
    stream_->avail_in = static_cast<uInt>(row_.size());
    error_ = Deflate(Z_NO_FLUSH, chunks);
    ++rowsAdded_;
}

void PngDeflater::Finish(std::vector<std::uint8_t>& chunks) {
    if (error_ != 0) return;
    stream_->next_in = nullptr;
    stream_->avail_in = 0;
    error_ = Deflate(Z_FINISH, chunks);
    // When Z_FINISH ends exactly on a full buffer, Deflate already closed it and reset avail_out,
    // so used is 0 and no empty IDAT is appended.
    const std::size_t used = IdatChunkBytes - stream_->avail_out;
    if (error_ == 0 && used > 0) CloseChunk(used, chunks);
}

int PngDeflater::Deflate(int flush, std::vector<std::uint8_t>& chunks) {
    for (;;) {
        const int status = deflate(stream_.get(), flush);
        if (stream_->avail_out == 0) CloseChunk(IdatChunkBytes, chunks);
        if (status == Z_STREAM_END) return 0;
        // Z_BUF_ERROR only says there was nothing left to do.
        if (status != Z_OK && status != Z_BUF_ERROR) return EIO;
        // A full buffer may mean zlib holds more output, so the loop only ends once all input is
        // taken and room remains.
        if (flush == Z_NO_FLUSH && stream_->avail_in == 0 && stream_->avail_out != 0) return 0;
    }
}

void PngDeflater::CloseChunk(std::size_t used, std::vector<std::uint8_t>& chunks) {
    // The zlib header is the first two bytes of the first chunk only; Branch copies the flag so it
    // is narrowed once.
    if (!firstChunkOut_) {
        NarrowZlibHeader(std::span<std::uint8_t, 2>(chunk_.data(), 2), imageDataBytes_);
        firstChunkOut_ = true;
    }
    AppendPngChunk(chunks, "IDAT", {chunk_.data(), used});
    stream_->next_out = chunk_.data();
    stream_->avail_out = IdatChunkBytes;
}

}  // namespace codec
