#pragma once
// Files made to cost the reader far more than their size would suggest, written straight
// to disk by size so that the large ones need not be kept in the repository. Each is a
// file the program must answer about (load, refuse, or read past) in about the time it
// takes to read it. Every writer aborts the program on a write failure.

#include <cstdint>
#include <string>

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

}  // namespace hostile_files
