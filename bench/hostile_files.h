#pragma once
// Files made to cost the reader far more than their size would suggest, written straight
// to disk by size so that the large ones need not be kept in the repository. Each is a
// file the program must answer about (load, refuse, or read past) in about the time it
// takes to read it. Every writer aborts the program on a write failure.

#include <cstdint>
#include <string>
#include <vector>

namespace hostile_files {

// A 64 × 36 RGB PNG with `chunks` compressed text chunks before its image data, each a
// zlib stream of about 8 MiB of zeros in about 8 KiB. Loads; the text is never shown.
void WriteTextChunkPng(const std::string& path, int chunks);

// A BMP of 16384 × 4096 pixels, 8 bits, RLE8, whose `dataBytes` of pixel data are runs
// of 255 pixels: the first row's 65th run steps past its end. Refused as damaged.
void WriteRunsPastTheRowBmp(const std::string& path, std::uint64_t dataBytes);

// A settings file of one line without a line end: a key of `bytes` letters that matches
// no key. Reads as the defaults.
void WriteEndlessSettingsLine(const std::string& path, std::uint64_t bytes);

// A settings file whose first line gives RangeStart `zeros` leading zeros before 7, with
// no line end. Reads RangeStart 7.
void WriteEndlessSettingsNumber(const std::string& path, std::uint64_t zeros);

// A 64 × 36 RGB PNG followed by `junkBytes` bytes that are no chunk. Loads.
void WritePngWithJunk(const std::string& path, std::uint64_t junkBytes);

// An animated WebP whose canvas is 16384 × 4096 (the largest picture allowed), holding
// `frames` frames of 1 × 1 pixel: every frame's header is read, the first drawn. Loads.
void WriteManyFrameWebp(const std::string& path, std::uint64_t frames);

// A GIF of 64 × 36 whose first image follows `commentBytes` bytes of comment extension
// blocks. Loads (the comments are read past).
void WriteCommentedGif(const std::string& path, std::uint64_t commentBytes);

// A TIFF of 16384 × 4096 grey pixels in one uncompressed strip that the file holds only
// `dataBytes` of. Refused as damaged (cut short).
void WriteCutStripTiff(const std::string& path, std::uint64_t dataBytes);

// An AVIF (`avif`, a small sound file) whose container states 16384 × 16384 pixels, with a
// free box of `paddingBytes` bytes after it. Refused as too large.
void WriteHugeAvif(const std::string& path, const std::vector<std::uint8_t>& avif, std::uint64_t paddingBytes);

// A run-length TGA of 16384 × 4096 grey pixels whose data is `dataBytes` bytes of runs of
// 128: those past the last pixel are never read. Loads when the runs cover the picture,
// else is refused as cut short.
void WriteLongRunTga(const std::string& path, std::uint64_t dataBytes);

}  // namespace hostile_files
