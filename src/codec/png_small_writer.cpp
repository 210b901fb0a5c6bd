#include "codec/png_small_writer.h"

#include <libdeflate.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

#include "base/result.h"
#include "codec/png_container.h"
#include "codec/png_deflater.h"
#include "codec/png_row_filter.h"
#include "codec/png_small_pixels.h"

namespace codec {
namespace {

// libdeflate's levels above 9 search for the cheapest encoding of each block; 10 takes
// most of what 12 gains at a fraction of its time on photographs.
constexpr int kDeflateLevel = 10;
// A quick level that ranks two filterings of one picture as the strong level would.
constexpr int kProbeLevel = 6;

// Large IDAT chunks waste no bytes on chunk heads; decoders take any length.
constexpr std::size_t kIdatBytes = std::size_t{1} << 20;

struct CompressorDeleter {
    void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};

using Compressor = std::unique_ptr<libdeflate_compressor, CompressorDeleter>;

// The rows in `layout`, each with its filter byte: the best filter for each, or None.
std::vector<std::uint8_t> FilteredImageData(const gfx::Image& rgb, const PngPixelLayout& layout, bool adapt) {
    const std::size_t lineBytes = layout.rowBytes + 1;
    std::vector<std::uint8_t> data(lineBytes * static_cast<std::size_t>(rgb.height()));
    std::vector<std::uint8_t> prior(layout.rowBytes), row(layout.rowBytes);
    PngRowFilter filter(layout.rowBytes, layout.filterStep, adapt);
    for (int y = 0; y < rgb.height(); ++y) {
        PackPngRow(rgb, y, layout, row.data());
        filter.Filter(row.data(), y > 0 ? prior.data() : nullptr, data.data() + lineBytes * static_cast<std::size_t>(y));
        std::swap(row, prior);
    }
    return data;
}

// The zlib stream of `data`, empty when the compressor could not be made.
std::vector<std::uint8_t> Compress(const std::vector<std::uint8_t>& data, int level) {
    const Compressor compressor(libdeflate_alloc_compressor(level));
    if (!compressor) return {};
    std::vector<std::uint8_t> stream(libdeflate_zlib_compress_bound(compressor.get(), data.size()));
    stream.resize(libdeflate_zlib_compress(compressor.get(), data.data(), data.size(), stream.data(), stream.size()));
    return stream;
}

// The image data that compresses best. A palette's indexes are no quantities: predicting
// them from their neighbours only scatters them, so those rows stay unfiltered. Other
// pictures mostly gain by filtering, but flat art with sharp edges can lose; a quick
// compression of both tells which.
std::vector<std::uint8_t> BestImageData(const gfx::Image& rgb, const PngPixelLayout& layout) {
    if (layout.colourType == 3) return FilteredImageData(rgb, layout, false);
    std::vector<std::uint8_t> filtered = FilteredImageData(rgb, layout, true);
    std::vector<std::uint8_t> unfiltered = FilteredImageData(rgb, layout, false);
    const std::size_t filteredBytes = Compress(filtered, kProbeLevel).size();
    const std::size_t unfilteredBytes = Compress(unfiltered, kProbeLevel).size();
    return unfilteredBytes != 0 && unfilteredBytes < filteredBytes ? std::move(unfiltered) : std::move(filtered);
}

// The plain PNG writer's own IDAT chunks (png_deflater.h): flat art can compress better so
// than in the layouts above, and the file is then never larger than the plain PNG's.
// Empty when zlib could not get its memory.
std::vector<std::uint8_t> PlainImageChunks(const gfx::Image& rgb) {
    PngDeflater deflater(rgb.width(), rgb.height());
    std::vector<std::uint8_t> chunks;
    for (int y = 0; y < rgb.height() && deflater.error() == 0; ++y) deflater.AddRow(rgb.pixel(0, y), chunks);
    deflater.Finish(chunks);
    if (deflater.error() != 0) return {};
    return chunks;
}

// The bytes the chunks of `stream` in `layout` take: PLTE for a palette, then IDAT.
std::size_t ChunkBytes(const PngPixelLayout& layout, std::size_t streamBytes) {
    constexpr std::size_t kChunkFrame = 12;  // length, type, CRC
    const std::size_t palette = layout.colourType == 3 ? kChunkFrame + layout.palette.size() : 0;
    return palette + streamBytes + kChunkFrame * std::max<std::size_t>(1, (streamBytes + kIdatBytes - 1) / kIdatBytes);
}

void AppendHeader(std::vector<std::uint8_t>& out, int width, int height, const PngPixelLayout& layout) {
    static constexpr std::uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    out.insert(out.end(), kSignature, kSignature + 8);
    std::vector<std::uint8_t> header;
    for (const auto value : {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)})
        for (const int shift : {24, 16, 8, 0}) header.push_back(static_cast<std::uint8_t>(value >> shift));
    // bit depth, colour type, compression 0, filter method 0, no interlacing
    header.insert(header.end(), {static_cast<std::uint8_t>(layout.bitDepth), static_cast<std::uint8_t>(layout.colourType), 0, 0, 0});
    AppendPngChunk(out, "IHDR", header);
    if (layout.colourType == 3) AppendPngChunk(out, "PLTE", layout.palette);
}

}  // namespace

std::error_code EncodeSmallPng(const gfx::Image& rgb, publish::OutputFile& file) {
    if (rgb.empty() || rgb.channels() != 3) return base::ErrnoCode(EINVAL);
    // A stopped series gives the file up between the compressions; one compression runs
    // to its end, as libdeflate takes the whole image data at once.
    if (file.Abandoned()) return file.error();
    const PngPixelLayout layout = ChoosePngPixelLayout(rgb);
    const std::vector<std::uint8_t> stream = Compress(BestImageData(rgb, layout), kDeflateLevel);
    if (stream.empty()) return base::ErrnoCode(ENOMEM);
    const std::size_t streamBytes = stream.size();
    if (file.Abandoned()) return file.error();
    if (const std::vector<std::uint8_t> plain = PlainImageChunks(rgb);
        !plain.empty() && plain.size() <= ChunkBytes(layout, streamBytes)) {
        std::vector<std::uint8_t> out;
        AppendHeader(out, rgb.width(), rgb.height(), PngPixelLayout());
        out.insert(out.end(), plain.begin(), plain.end());
        AppendPngEnd(out);
        return file.Write(out) ? std::error_code() : file.error();
    }
    return WriteSmallPngFile(rgb.width(), rgb.height(), layout, stream, file);
}

std::error_code WriteSmallPngFile(int width, int height, const PngPixelLayout& layout,
                                  std::span<const std::uint8_t> stream, publish::OutputFile& file) {
    std::vector<std::uint8_t> out;
    AppendHeader(out, width, height, layout);
    if (!file.Write(out)) return file.error();
    for (std::size_t at = 0; at < stream.size(); at += kIdatBytes) {
        out.clear();
        AppendPngChunk(out, "IDAT", stream.subspan(at, std::min(kIdatBytes, stream.size() - at)));
        if (!file.Write(out)) return file.error();
    }
    out.clear();
    AppendPngEnd(out);
    if (!file.Write(out)) return file.error();
    return {};
}

}  // namespace codec
