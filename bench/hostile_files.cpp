/*
 * Writes the files that bench/hostile_files.h declares, each built as a small head in memory and
 * then a large repeated body streamed to disk. `Out` is the only way bytes reach a file: it aborts
 * on any open, write or close failure, and its `Repeat` keeps just one block of about 1 MiB in
 * memory however many bytes are asked for. `Deflate`, `SmallPng`, `PutLe` and `LosslessWebpPixel`
 * make the pieces the writers share. A writer's file is complete only once its `Out` is destroyed,
 * since closing is checked too.
 */
#include "hostile_files.h"

#include <webp/encode.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <fstream>
#include <span>
#include <vector>

#include "codec/png_container.h"

namespace hostile_files {
namespace {

using Bytes = std::vector<std::uint8_t>;

class Out {
public:
    // `trunc` replaces whatever an earlier run left at `path`; the check right after opening
    // aborts if the file cannot be created.
    explicit Out(const std::string& path) : file_(path, std::ios::binary | std::ios::trunc) { Check(); }
    // Closing flushes the buffer, so checking after it catches write errors that only show at the
    // flush. Writers such as `Out(path).Write(...)` rely on the temporary being destroyed at the
    // end of their statement.
    ~Out() {
        file_.close();
        Check();
    }
    void Write(std::span<const std::uint8_t> bytes) {
        file_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        Check();
    }
    // `count` bytes, repeating `pattern`.
    void Repeat(const Bytes& pattern, std::uint64_t count) {
        // The block holds whole copies of `pattern` and at least 2^20 bytes; a 2-byte pattern
        // gives exactly 1,048,576.
        Bytes block;
        while (block.size() < (std::size_t{1} << 20)) block.insert(block.end(), pattern.begin(), pattern.end());
        block.resize(block.size() - block.size() % pattern.size());
        while (count > 0) {
            // Each piece is the smaller of what remains and the block. Because the block is whole
            // patterns, each piece starts where the last one's pattern left off; the final piece
            // may end inside a pattern.
            const std::size_t now = static_cast<std::size_t>(std::min<std::uint64_t>(count, block.size()));
            Write(std::span(block.data(), now));
            count -= now;
        }
    }

private:
    void Check() {
        if (!file_) {
            std::fputs("hostile_files: cannot write\n", stderr);
            std::abort();
        }
    }
    std::ofstream file_;
};

// Sizes the buffer with `compressBound`, compresses at level 9, then shrinks it to the real
// length.
Bytes Deflate(const Bytes& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    Bytes out(size);
    if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), 9) != Z_OK) std::abort();
    out.resize(size);
    return out;
}

// Pixel (x, y) is (x * 4, y * 7, 200), modulo 256.
Bytes SmallPngImageData() {
    // 36 rows of one filter byte and 64 RGB triples: 193 bytes a row, 6,948 bytes before
    // compression.
    Bytes rows;
    for (int y = 0; y < 36; ++y) {
        rows.push_back(0);  // no filter
        for (int x = 0; x < 64; ++x) rows.insert(rows.end(), {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 7), 200});
    }
    return Deflate(rows);
}

// Every chunk in `chunksBeforeImage` gets the same `type`; with an empty list the type is unused.
Bytes SmallPng(const std::vector<Bytes>& chunksBeforeImage, const char (&type)[5]) {
    Bytes png;
    codec::AppendPngHead(png, 64, 36);
    for (const Bytes& chunk : chunksBeforeImage) codec::AppendPngChunk(png, type, chunk);
    codec::AppendPngChunk(png, "IDAT", SmallPngImageData());
    codec::AppendPngEnd(png);
    return png;
}

// Writes the lowest `bytes` bytes of `value`, low byte first; PutLe(out, 0x0102, 2) appends 02 01.
void PutLe(Bytes& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The lossless bitstream (the VP8L chunk's data) of one grey pixel, as libwebp writes it.
Bytes LosslessWebpPixel() {
    const std::uint8_t grey[3] = {128, 128, 128};
    std::uint8_t* encoded = nullptr;
    // The stride is 3 bytes for the single RGB pixel; libwebp allocates `encoded`, which must go
    // back through `WebPFree`.
    const std::size_t size = WebPEncodeLosslessRGB(grey, 1, 1, 3, &encoded);
    const Bytes file(encoded, encoded + size);
    WebPFree(encoded);
    const std::size_t chunk = 12;  // after "RIFF", its size and "WEBP"
    // A failed encode returns size 0, which this length check also catches.
    if (size < chunk + 8 || std::memcmp(file.data() + chunk, "VP8L", 4) != 0) std::abort();
    // Only the low three bytes of the four-byte chunk size are read, enough for one pixel's
    // stream.
    const std::size_t length = file[chunk + 4] | file[chunk + 5] << 8 | file[chunk + 6] << 16;
    return Bytes(file.begin() + chunk + 8, file.begin() + static_cast<std::ptrdiff_t>(chunk + 8 + length));
}

}  // namespace

void WriteTextChunkPng(const std::string& path, int chunks) {
    Bytes text = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};  // keyword, its end, deflate
    // 8 MiB of zeros (8,388,608 bytes) is compressed once and the same payload is reused for every
    // chunk.
    const Bytes compressed = Deflate(Bytes(8u << 20, 0));
    text.insert(text.end(), compressed.begin(), compressed.end());
    Out(path).Write(SmallPng(std::vector<Bytes>(static_cast<std::size_t>(chunks), text), "zTXt"));
}

void WriteRunsPastTheRowBmp(const std::string& path, std::uint64_t dataBytes) {
    // Offset is the 14-byte file header, the 40-byte info header and the 1,024-byte palette:
    // 1,078.
    constexpr std::uint32_t Width = 16384, Height = 4096, PaletteBytes = 256 * 4, Offset = 14 + 40 + PaletteBytes;
    Bytes head = {'B', 'M'};
    PutLe(head, Offset + dataBytes, 4);  // file size, not trusted by readers
    PutLe(head, 0, 4);                   // reserved words
    PutLe(head, Offset, 4);
    PutLe(head, 40, 4);
    PutLe(head, Width, 4);
    PutLe(head, Height, 4);
    PutLe(head, 1, 2);   // planes
    PutLe(head, 8, 2);   // bits a pixel
    PutLe(head, 1, 4);   // RLE8
    PutLe(head, dataBytes, 4);
    PutLe(head, 0, 16);  // resolution, colours used and important: all of them
    // i * 0x010101 sets blue, green and red all to i, so the palette is 256 greys.
    for (int i = 0; i < 256; ++i) PutLe(head, static_cast<std::uint32_t>(i * 0x010101), 4);
    Out out(path);
    out.Write(head);
    // Each pair is a run of 255 pixels of index 1; 64 runs cover 16,320 pixels, and the 65th
    // reaches 16,575, past the 16,384-pixel row.
    out.Repeat({255, 1}, dataBytes);
}

void WriteEndlessSettingsLine(const std::string& path, std::uint64_t bytes) { Out(path).Repeat({'x'}, bytes); }

void WriteEndlessSettingsNumber(const std::string& path, std::uint64_t zeros) {
    Out out(path);
    const std::string key = "RangeStart = ";
    out.Write(std::span(reinterpret_cast<const std::uint8_t*>(key.data()), key.size()));
    out.Repeat({'0'}, zeros);
    // The 7 comes last, so every zero is read before the number ends.
    out.Write(Bytes{'7'});
}

void WritePngWithJunk(const std::string& path, std::uint64_t junkBytes) {
    Out out(path);
    out.Write(SmallPng({}, "tEXt"));
    // The junk comes after the PNG's end chunk.
    out.Repeat({0xA5, 0x5A, 0xFF, 0x00, 'j', 'u', 'n', 'k'}, junkBytes);
}

void WriteManyFrameWebp(const std::string& path, std::uint64_t frames) {
    const Bytes pixel = LosslessWebpPixel();
    Bytes frame = {'A', 'N', 'M', 'F'};
    // The frame's size counts its 16 bytes of fields, the 8-byte VP8L header and the payload
    // padded to even length.
    PutLe(frame, 16 + 8 + pixel.size() + pixel.size() % 2, 4);
    PutLe(frame, 0, 6);           // the frame's place
    PutLe(frame, 0, 6);           // its size less one: 1 × 1
    PutLe(frame, 100, 3);         // duration
    frame.push_back(0);           // blending and disposal
    frame.insert(frame.end(), {'V', 'P', '8', 'L'});
    PutLe(frame, pixel.size(), 4);
    frame.insert(frame.end(), pixel.begin(), pixel.end());
    // RIFF chunks are padded to an even length.
    if (pixel.size() % 2) frame.push_back(0);

    Bytes head = {'R', 'I', 'F', 'F'};
    // "WEBP" (4), the VP8X chunk (8 + 10 = 18) and the ANIM chunk (8 + 6 = 14) come before the
    // frames.
    const std::uint64_t body = 4 + 18 + 14 + frames * frame.size();
    PutLe(head, body, 4);
    head.insert(head.end(), {'W', 'E', 'B', 'P', 'V', 'P', '8', 'X'});
    PutLe(head, 10, 4);
    PutLe(head, 0x02, 4);  // an animation
    PutLe(head, 16384 - 1, 3);
    PutLe(head, 4096 - 1, 3);
    head.insert(head.end(), {'A', 'N', 'I', 'M'});
    PutLe(head, 6, 4);
    PutLe(head, 0, 6);  // background and loop count
    Out out(path);
    out.Write(head);
    // The count is an exact number of frames, so the file ends on a frame boundary.
    out.Repeat(frame, frames * frame.size());
}

void WriteCommentedGif(const std::string& path, std::uint64_t commentBytes) {
    Bytes head = {'G', 'I', 'F', '8', '9', 'a'};
    PutLe(head, 64, 2);
    PutLe(head, 36, 2);
    head.insert(head.end(), {0x80, 0, 0, 0, 0, 0, 255, 255, 255});
    head.insert(head.end(), {0x21, 0xFE});  // a comment extension
    // One sub-block is its length byte 255 and 255 bytes of 'c': 256 bytes.
    Bytes block(256, 'c');
    block[0] = 255;  // each sub-block holds 255 bytes
    // `commentBytes` is rounded down to whole sub-blocks, with at least one; 4096 gives 16.
    const std::uint64_t blocks = std::max<std::uint64_t>(commentBytes / block.size(), 1);
    // One image of 64 × 36 in colour 1: clear, then runs the LZW table lengthens, then end.
    Bytes tail = {0, 0x2C};
    PutLe(tail, 0, 4);
    PutLe(tail, 64, 2);
    PutLe(tail, 36, 2);
    tail.push_back(0);
    tail.push_back(2);  // least code size
    // Codes of 3 bits, first bit lowest: each clear (4), index 1, index 1 sets two pixels,
    // and clearing so often keeps the codes at 3 bits.
    Bytes codes;
    std::uint64_t bits = 0;
    int count = 0;
    // Packs each code above the bits still waiting and sends out whole bytes as they fill.
    auto put = [&](unsigned code) {
        bits |= static_cast<std::uint64_t>(code) << count;
        count += 3;
        while (count >= 8) {
            codes.push_back(static_cast<std::uint8_t>(bits));
            bits >>= 8;
            count -= 8;
        }
    };
    // 1,152 groups of three codes give the 2,304 pixels of 64 × 36.
    for (int pixel = 0; pixel < 64 * 36; pixel += 2) {
        put(4);
        put(1);
        put(1);
    }
    put(5);
    // Any bits left over go out as one last partial byte.
    if (count > 0) codes.push_back(static_cast<std::uint8_t>(bits));
    // The image data is cut into sub-blocks of at most 255 bytes, each led by its length.
    for (std::size_t at = 0; at < codes.size(); at += 255) {
        const std::size_t now = std::min<std::size_t>(255, codes.size() - at);
        tail.push_back(static_cast<std::uint8_t>(now));
        tail.insert(tail.end(), codes.begin() + static_cast<std::ptrdiff_t>(at), codes.begin() + static_cast<std::ptrdiff_t>(at + now));
    }
    tail.insert(tail.end(), {0, 0x3B});
    Out out(path);
    out.Write(head);
    out.Repeat(block, blocks * block.size());
    out.Write(tail);
}

void WriteCutStripTiff(const std::string& path, std::uint64_t dataBytes) {
    constexpr std::uint32_t Width = 16384, Height = 4096;
    Bytes head = {'I', 'I', 42, 0};
    PutLe(head, 8, 4);
    const std::uint16_t tags[][2] = {{256, 0}, {257, 0}, {258, 8}, {259, 1}, {262, 1}, {273, 0}, {277, 1}, {278, 0}, {279, 0}};
    PutLe(head, std::size(tags), 2);
    // The strip starts right after the header, the entry count, nine 12-byte entries and the
    // next-entry offset: 8 + 2 + 108 + 4 = 122.
    const std::uint32_t dataAt = 8 + 2 + std::size(tags) * 12 + 4;
    for (const auto& tag : tags) {
        PutLe(head, tag[0], 2);
        const bool isLong = tag[0] == 256 || tag[0] == 257 || tag[0] == 273 || tag[0] == 278 || tag[0] == 279;
        PutLe(head, isLong ? 4 : 3, 2);
        PutLe(head, 1, 4);
        // The strip is said to hold 16,384 × 4,096 = 67,108,864 bytes, while the file gets only
        // `dataBytes` of them.
        const std::uint32_t value = tag[0] == 256 ? Width : tag[0] == 257 || tag[0] == 278 ? Height
                                    : tag[0] == 273 ? dataAt : tag[0] == 279 ? Width * Height : tag[1];
        PutLe(head, value, 4);
    }
    PutLe(head, 0, 4);
    Out out(path);
    out.Write(head);
    out.Repeat({0x80, 0x81}, dataBytes);
}

void WriteHugeAvif(const std::string& path, const std::vector<std::uint8_t>& avif, std::uint64_t paddingBytes) {
    Bytes claimed = avif;
    // Rewrites the width and height of the first "ispe" box found to 16384 each, written most
    // significant byte first; with no such box the input is written unchanged.
    for (std::size_t i = 0; i + 16 <= claimed.size(); ++i) {
        if (claimed[i] != 'i' || claimed[i + 1] != 's' || claimed[i + 2] != 'p' || claimed[i + 3] != 'e') continue;
        for (int b = 0; b < 4; ++b) claimed[i + 8 + b] = claimed[i + 12 + b] = static_cast<std::uint8_t>(16384u >> (24 - 8 * b));
        break;
    }
    Bytes box;
    // The free box's size field counts its own 8-byte header, written in four bytes, most
    // significant byte first.
    for (int b = 3; b >= 0; --b) box.push_back(static_cast<std::uint8_t>((paddingBytes + 8) >> (8 * b)));
    box.insert(box.end(), {'f', 'r', 'e', 'e'});
    Out out(path);
    out.Write(claimed);
    out.Write(box);
    out.Repeat({0}, paddingBytes);
}

void WriteLongRunTga(const std::string& path, std::uint64_t dataBytes) {
    Bytes head = {0, 0, 11};
    PutLe(head, 0, 9);
    PutLe(head, 16384, 2);
    PutLe(head, 4096, 2);
    head.insert(head.end(), {8, 0x20});
    Out out(path);
    out.Write(head);
    // Each pair is a run packet of 128 pixels; 16,384 × 4,096 pixels need 524,288 packets, or 1
    // MiB, so 500 MiB runs far past the picture.
    out.Repeat({0xFF, 0x90}, dataBytes);
}

}  // namespace hostile_files
