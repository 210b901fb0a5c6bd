#pragma once
// The bytes of a PNG file around its image data, as libpng 1.6 writes an 8-bit RGB
// picture without ancillary chunks: the signature, IHDR, the image data's zlib stream in
// IDAT chunks of IdatChunkBytes (the last one shorter), and IEND, each chunk with its
// length and CRC. libpng fits the zlib window to a small picture: it makes the
// compressor with PngWindowBits and then narrows the stream's header further
// (NarrowZlibHeader) to the smallest window that holds the data.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace codec {

inline constexpr std::size_t IdatChunkBytes = 8192;

// The image data of a width × height RGB picture, in bytes: every row with its filter
// byte. For a picture of 32768 or more bytes a row, or as many rows, it is counted as
// 2^32 − 1, as libpng does; only small sizes make a difference.
std::uint64_t PngImageDataBytes(int width, int height);

// zlib's windowBits for image data of that many bytes: 15, less for small pictures.
int PngWindowBits(std::uint64_t imageDataBytes);

// Rewrites the two-byte zlib header at the start of `stream` to the smallest window
// that holds imageDataBytes, keeping it valid. Changes nothing for large pictures.
void NarrowZlibHeader(std::span<std::uint8_t, 2> stream, std::uint64_t imageDataBytes);

// Append the signature and IHDR (bit depth 8, colour type 2, no interlacing), one chunk
// with its length and CRC, and IEND.
void AppendPngHead(std::vector<std::uint8_t>& out, std::uint32_t width, std::uint32_t height);
void AppendPngChunk(std::vector<std::uint8_t>& out, const char (&type)[5], std::span<const std::uint8_t> data);
void AppendPngEnd(std::vector<std::uint8_t>& out);

}  // namespace codec
