#include "codec/png_container.h"

#include <zlib.h>

#include <algorithm>

namespace codec {
namespace {

void AppendBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (const int shift : {24, 16, 8, 0}) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// zlib needs this much room in its window beyond the data to see all of it.
constexpr std::uint64_t kWindowSlack = 262;

}  // namespace

std::uint64_t PngImageDataBytes(int width, int height) {
    const std::uint64_t rowBytes = static_cast<std::uint64_t>(width) * 3;
    if (rowBytes >= 32768 || height >= 32768) return 0xffffffffu;
    return (rowBytes + 1) * static_cast<std::uint64_t>(height);
}

int PngWindowBits(std::uint64_t imageDataBytes) {
    int windowBits = 15;
    if (imageDataBytes > 16384) return windowBits;
    for (std::uint64_t halfWindow = 1u << (windowBits - 1); imageDataBytes + kWindowSlack <= halfWindow; halfWindow >>= 1)
        --windowBits;
    return windowBits;
}

void NarrowZlibHeader(std::span<std::uint8_t, 2> stream, std::uint64_t imageDataBytes) {
    if (imageDataBytes > 16384) return;
    unsigned cmf = stream[0];
    if ((cmf & 0x0f) != 8 || (cmf & 0xf0) > 0x70) return;  // not deflate, or no window size to narrow
    unsigned windowInfo = cmf >> 4;
    std::uint64_t halfWindow = 1u << (windowInfo + 7);
    if (imageDataBytes > halfWindow) return;
    do {
        halfWindow >>= 1;
        --windowInfo;
    } while (windowInfo > 0 && imageDataBytes <= halfWindow);
    cmf = (cmf & 0x0f) | (windowInfo << 4);
    // The level bits stay; the check bits make CMF × 256 + FLG a multiple of 31.
    unsigned flags = stream[1] & 0xe0;
    flags += 0x1f - ((cmf << 8) + flags) % 0x1f;
    stream[0] = static_cast<std::uint8_t>(cmf);
    stream[1] = static_cast<std::uint8_t>(flags);
}

void AppendPngChunk(std::vector<std::uint8_t>& out, const char (&type)[5], std::span<const std::uint8_t> data) {
    // A vector that holds one chunk gets no room to spare; one that grows, the usual.
    const std::size_t needed = out.size() + 12 + data.size();
    if (out.capacity() < needed) out.reserve(std::max(needed, 2 * out.capacity()));
    AppendBigEndian32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32_z(crc32_z(0, nullptr, 0), out.data() + typeAt, out.size() - typeAt);
    AppendBigEndian32(out, static_cast<std::uint32_t>(crc));
}

void AppendPngHead(std::vector<std::uint8_t>& out, std::uint32_t width, std::uint32_t height) {
    static constexpr std::uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    out.insert(out.end(), kSignature, kSignature + 8);
    std::vector<std::uint8_t> header;
    AppendBigEndian32(header, width);
    AppendBigEndian32(header, height);
    // bit depth 8, colour type 2 (RGB), compression 0, filter method 0, no interlacing
    header.insert(header.end(), {8, 2, 0, 0, 0});
    AppendPngChunk(out, "IHDR", header);
}

void AppendPngEnd(std::vector<std::uint8_t>& out) { AppendPngChunk(out, "IEND", {}); }

}  // namespace codec
