#include "hostile_files.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <span>
#include <vector>

#include "codec/png_container.h"

namespace hostile_files {
namespace {

using Bytes = std::vector<std::uint8_t>;

class Out {
public:
    explicit Out(const std::string& path) : file_(path, std::ios::binary | std::ios::trunc) { Check(); }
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
        Bytes block;
        while (block.size() < (std::size_t{1} << 20)) block.insert(block.end(), pattern.begin(), pattern.end());
        block.resize(block.size() - block.size() % pattern.size());
        while (count > 0) {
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

Bytes Deflate(const Bytes& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    Bytes out(size);
    if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), 9) != Z_OK) std::abort();
    out.resize(size);
    return out;
}

// Pixel (x, y) is (x * 4, y * 7, 200), modulo 256.
Bytes SmallPngImageData() {
    Bytes rows;
    for (int y = 0; y < 36; ++y) {
        rows.push_back(0);  // no filter
        for (int x = 0; x < 64; ++x) rows.insert(rows.end(), {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 7), 200});
    }
    return Deflate(rows);
}

Bytes SmallPng(const std::vector<Bytes>& chunksBeforeImage, const char (&type)[5]) {
    Bytes png;
    codec::AppendPngHead(png, 64, 36);
    for (const Bytes& chunk : chunksBeforeImage) codec::AppendPngChunk(png, type, chunk);
    codec::AppendPngChunk(png, "IDAT", SmallPngImageData());
    codec::AppendPngEnd(png);
    return png;
}

void PutLe(Bytes& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

void WriteTextChunkPng(const std::string& path, int chunks) {
    Bytes text = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};  // keyword, its end, deflate
    const Bytes compressed = Deflate(Bytes(8u << 20, 0));
    text.insert(text.end(), compressed.begin(), compressed.end());
    Out(path).Write(SmallPng(std::vector<Bytes>(static_cast<std::size_t>(chunks), text), "zTXt"));
}

void WriteRunsPastTheRowBmp(const std::string& path, std::uint64_t dataBytes) {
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
    for (int i = 0; i < 256; ++i) PutLe(head, static_cast<std::uint32_t>(i * 0x010101), 4);
    Out out(path);
    out.Write(head);
    out.Repeat({255, 1}, dataBytes);
}

void WriteEndlessSettingsLine(const std::string& path, std::uint64_t bytes) { Out(path).Repeat({'x'}, bytes); }

void WriteEndlessSettingsNumber(const std::string& path, std::uint64_t zeros) {
    Out out(path);
    const std::string key = "RangeStart = ";
    out.Write(std::span(reinterpret_cast<const std::uint8_t*>(key.data()), key.size()));
    out.Repeat({'0'}, zeros);
    out.Write(Bytes{'7'});
}

void WritePngWithJunk(const std::string& path, std::uint64_t junkBytes) {
    Out out(path);
    out.Write(SmallPng({}, "tEXt"));
    out.Repeat({0xA5, 0x5A, 0xFF, 0x00, 'j', 'u', 'n', 'k'}, junkBytes);
}

}  // namespace hostile_files
