#pragma once
// Reads a PNG file's structure without libpng, so tests of our writer do not trust the
// library they test: the chunk list (with CRC checks), the header, and the inflated
// image data split into rows with their filter bytes.

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

struct PngChunk {
    std::string type;
    std::vector<unsigned char> data;
    bool crcMatches = false;
};

struct PngStructure {
    std::vector<PngChunk> chunks;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bitDepth = 0, colourType = 0, compression = 0, filter = 0, interlace = 0;
    std::vector<unsigned char> idat;  // every IDAT's data, concatenated (the zlib stream)
};

inline std::uint32_t ReadBigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Empty when the signature is wrong or a chunk runs past the end of the file.
inline std::optional<PngStructure> ParsePng(const std::vector<unsigned char>& file) {
    static const unsigned char signature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    if (file.size() < 8 || !std::equal(signature, signature + 8, file.begin())) return std::nullopt;
    PngStructure png;
    std::size_t at = 8;
    while (at < file.size()) {
        if (file.size() - at < 12) return std::nullopt;
        const std::uint32_t length = ReadBigEndian32(&file[at]);
        if (file.size() - at - 12 < length) return std::nullopt;
        PngChunk chunk;
        chunk.type.assign(reinterpret_cast<const char*>(&file[at + 4]), 4);
        chunk.data.assign(file.begin() + static_cast<long>(at + 8), file.begin() + static_cast<long>(at + 8 + length));
        const uLong crc = crc32(0, &file[at + 4], static_cast<uInt>(length + 4));
        chunk.crcMatches = crc == ReadBigEndian32(&file[at + 8 + length]);
        if (chunk.type == "IHDR" && length == 13) {
            png.width = ReadBigEndian32(&chunk.data[0]);
            png.height = ReadBigEndian32(&chunk.data[4]);
            png.bitDepth = chunk.data[8];
            png.colourType = chunk.data[9];
            png.compression = chunk.data[10];
            png.filter = chunk.data[11];
            png.interlace = chunk.data[12];
        }
        if (chunk.type == "IDAT") png.idat.insert(png.idat.end(), chunk.data.begin(), chunk.data.end());
        png.chunks.push_back(std::move(chunk));
        at += 12 + length;
    }
    return png;
}

// The inflated zlib stream; empty when it is damaged or does not end where the data ends.
inline std::vector<unsigned char> Inflate(const std::vector<unsigned char>& compressed) {
    std::vector<unsigned char> out;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return {};
    stream.next_in = const_cast<Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());
    unsigned char buffer[65536];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = buffer;
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        out.insert(out.end(), buffer, buffer + (sizeof buffer - stream.avail_out));
    }
    const bool complete = status == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    return complete ? out : std::vector<unsigned char>{};
}

// For an 8-bit RGB, non-interlaced picture: the filter byte of every row and the pixels
// with the filter bytes taken out. Empty rows when the data has the wrong size.
struct PngRows {
    std::vector<unsigned char> filterBytes;
    std::vector<unsigned char> pixels;
};

inline PngRows SplitRgbRows(const PngStructure& png) {
    const std::vector<unsigned char> raw = Inflate(png.idat);
    const std::size_t rowBytes = 1 + std::size_t{png.width} * 3;
    PngRows rows;
    if (raw.size() != rowBytes * png.height) return rows;
    for (std::size_t y = 0; y < png.height; ++y) {
        rows.filterBytes.push_back(raw[y * rowBytes]);
        rows.pixels.insert(rows.pixels.end(), raw.begin() + static_cast<long>(y * rowBytes + 1),
                           raw.begin() + static_cast<long>((y + 1) * rowBytes));
    }
    return rows;
}

}  // namespace testing_support
