/*
 * Builds test picture files in memory. PNG and JPEG go through libpng and libjpeg, with callbacks
 * that collect the output in a Bytes vector. RepeatJpegScan splits a JPEG into marker segments and
 * copies parts of it, and PngWithTrailingZeros writes the zlib stream and PNG chunks by hand. DIB,
 * BMP, ICO, TGA, TIFF and GIF files are written byte by byte with little- or big-endian helpers,
 * and SeedPictures gathers one small file per format variant. Errors from libpng, libjpeg, zlib
 * and the scan search end the process rather than return a partial file.
 */
#include "codec/picture_builders.h"

#include <png.h>
#include <zlib.h>
// jpeglib.h needs size_t and FILE declared first.
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <cstdlib>

namespace test_pictures {
namespace {

// libpng's error function must not return, and no setjmp is set up here, so aborting is the way
// out.
void AbortOnPngError(png_structp, png_const_charp message) {
    std::fprintf(stderr, "test PNG encoder: %s\n", message);
    std::abort();
}

// Write callback: the io pointer set by png_set_write_fn is the Bytes being filled.
void AppendToBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Nothing is buffered, so a flush has nothing to do.
void FlushNothing(png_structp) {}

// Packs one row of samples at the bit depth, most significant bits first, 16-bit big-endian.
std::vector<std::uint8_t> PackRow(const std::uint16_t* samples, int count, int bitDepth) {
    // Rounded up to whole bytes: 9 samples of 2 bits take 18 bits, so 3 bytes.
    std::vector<std::uint8_t> row((static_cast<std::size_t>(count) * bitDepth + 7) / 8);
    for (int i = 0; i < count; ++i) {
        if (bitDepth == 16) {
            row[i * 2] = static_cast<std::uint8_t>(samples[i] >> 8);
            row[i * 2 + 1] = static_cast<std::uint8_t>(samples[i]);
        } else {
            const int bit = i * bitDepth;
            // Sample i starts at bit i × depth. At depth 2, sample 1 lands at bit 2 and is shifted
            // left by 8 - 2 - 2 = 4. Samples must be below 2 to the power of the depth, or they
            // spill into their neighbours' bits.
            row[bit / 8] |= static_cast<std::uint8_t>(samples[i] << (8 - bitDepth - bit % 8));
        }
    }
    return row;
}

// Writes only the low 16 bits, low byte first.
void PutLe16(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Low half first, giving four bytes from least to most significant.
void PutLe32(Bytes& out, std::uint32_t value) {
    PutLe16(out, value & 0xFFFF);
    PutLe16(out, value >> 16);
}

// Shared by EncodeJpeg and EncodeJpegScans. jpeg_set_defaults reads in_color_space, so it follows
// the colour choice, and the colour space, quality and progression it resets are set after it. A
// non-empty scans list becomes a scan script that overrides any simple progression. The script is
// a local, so it stays alive until compression finishes. With jpeg_std_error, a libjpeg error ends
// the process.
Bytes CompressJpeg(int width, int height, JpegColours colours, const std::vector<std::uint8_t>& pixels, int quality,
                   bool simpleProgression, const std::vector<JpegScan>& scans) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    switch (colours) {
        case JpegColours::Grey:
            info.input_components = 1;
            info.in_color_space = JCS_GRAYSCALE;
            break;
        case JpegColours::Rgb:
            info.input_components = 3;
            info.in_color_space = JCS_RGB;
            break;
        case JpegColours::Cmyk:
        // YCCK takes the same four-component CMYK input; only the stored colour space differs, and
        // jpeg_set_colorspace sets it below.
        case JpegColours::Ycck:
            info.input_components = 4;
            info.in_color_space = JCS_CMYK;
            break;
    }
    jpeg_set_defaults(&info);
    if (colours == JpegColours::Ycck) jpeg_set_colorspace(&info, JCS_YCCK);
    jpeg_set_quality(&info, quality, TRUE);
    if (simpleProgression) jpeg_simple_progression(&info);
    std::vector<jpeg_scan_info> script;
    for (const JpegScan& scan : scans) {
        jpeg_scan_info entry{};
        entry.comps_in_scan = static_cast<int>(scan.components.size());
        // component_index has a fixed size in libjpeg, so a scan may list no more components than
        // it holds.
        for (std::size_t i = 0; i < scan.components.size(); ++i) entry.component_index[i] = scan.components[i];
        entry.Ss = scan.Ss;
        entry.Se = scan.Se;
        entry.Ah = scan.Ah;
        entry.Al = scan.Al;
        script.push_back(entry);
    }
    if (!script.empty()) {
        info.scan_info = script.data();
        info.num_scans = static_cast<int>(script.size());
    }
    jpeg_start_compress(&info, TRUE);
    // pixels must hold stride × height bytes, with rows from top to bottom.
    const std::size_t stride = static_cast<std::size_t>(width) * info.input_components;
    while (info.next_scanline < info.image_height) {
        // libjpeg takes non-const row pointers, hence the cast.
        JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + stride * info.next_scanline);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // Copied out before the buffer that jpeg_mem_dest allocated is released with free.
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

// One marker segment: start is its FF byte and end is one past its last byte.
struct Segment {
    std::size_t start = 0;
    std::size_t headerEnd = 0;  // for a scan, where its coded data starts
    std::size_t end = 0;
    std::uint8_t marker = 0;
};

// The marker segments of a JPEG written by libjpeg, after the start-of-image marker; a
// scan's segment takes in its coded data, which ends at the first marker other than a
// restart marker (FF 00 is a coded FF byte).
std::vector<Segment> JpegSegments(const Bytes& jpeg) {
    std::vector<Segment> segments;
    std::size_t at = 2;
    while (at + 1 < jpeg.size()) {
        Segment segment;
        segment.start = at;
        segment.marker = jpeg[at + 1];
        // End of image has no length field, and it ends the walk.
        if (segment.marker == 0xD9) {
            segment.end = segment.headerEnd = at + 2;
            segments.push_back(segment);
            break;
        }
        // For every other marker, the two bytes after it give a length that counts itself; a
        // scan's header ends there.
        segment.headerEnd = segment.end = at + 2 + (jpeg[at + 2] << 8 | jpeg[at + 3]);
        if (segment.marker == 0xDA) {
            auto isMarker = [&](std::size_t i) {
                // FF 00 and the restart markers D0 … D7 belong to the coded data; any other FF xx
                // starts the next segment.
                return jpeg[i] == 0xFF && jpeg[i + 1] != 0 && (jpeg[i + 1] < 0xD0 || jpeg[i + 1] > 0xD7);
            };
            while (segment.end + 1 < jpeg.size() && !isMarker(segment.end)) ++segment.end;
        }
        segments.push_back(segment);
        // The next segment starts where this one ends.
        at = segment.end;
    }
    return segments;
}

void AbortBecause(const char* what) {
    std::fprintf(stderr, "test picture builder: %s\n", what);
    std::abort();
}

void PutBe32(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Length, type, data, then a CRC over type and data but not the length, as PNG defines.
void PutPngChunk(Bytes& png, const char* type, const std::uint8_t* data, std::size_t size) {
    PutBe32(png, static_cast<std::uint32_t>(size));
    const std::size_t typeStart = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data, data + size);
    PutBe32(png, static_cast<std::uint32_t>(crc32(0, png.data() + typeStart, static_cast<uInt>(size + 4))));
}

// Raw deflate data for `input`, ending on a byte boundary with the window emptied, so
// that copies of it can follow one another in a stream.
Bytes DeflateSegment(z_stream& stream, const Bytes& input) {
    // The spare 64 bytes beyond deflateBound are headroom for the bytes the full flush adds.
    Bytes out(deflateBound(&stream, static_cast<uLong>(input.size())) + 64);
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    // All the input must be taken in one call; a result other than Z_OK, or any input left over,
    // aborts.
    if (deflate(&stream, Z_FULL_FLUSH) != Z_OK || stream.avail_in != 0) AbortBecause("deflate");
    // Trimmed to the bytes deflate actually wrote.
    out.resize(out.size() - stream.avail_out);
    return out;
}

}  // namespace

// A palette pixel is one index, so it counts as one channel; every type not listed, RGB with alpha
// included, gives 4.
int PngChannelsOf(int colourType) {
    switch (colourType) {
        case PNG_COLOR_TYPE_GRAY:
        case PNG_COLOR_TYPE_PALETTE: return 1;
        case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
        case PNG_COLOR_TYPE_RGB: return 3;
        default: return 4;
    }
}

// Builds a PNG with libpng from a layout whose samples are row-major, one per channel, already
// within the bit depth. The palette and tRNS are set before png_write_info, which writes them out.
// Each row is then packed by PackRow and the whole picture is written at once.
Bytes EncodePng(const PngLayout& layout) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &AbortOnPngError, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, &AppendToBytes, &FlushNothing);
    png_set_IHDR(png, info, layout.width, layout.height, layout.bitDepth, layout.colourType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // Takes whole triples only, so a trailing partial triple is dropped, and no PLTE is written
    // when there is none.
    for (std::size_t i = 0; i + 2 < layout.paletteRgb.size(); i += 3)
        palette.push_back({layout.paletteRgb[i], layout.paletteRgb[i + 1], layout.paletteRgb[i + 2]});
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    std::vector<png_byte> paletteAlpha;
    png_color_16 transparentColour{};
    if (!layout.transparency.empty()) {
        // For a palette the values are per-entry alphas, and entries past the list stay opaque.
        // For grey the first value names the one transparent colour; otherwise the first three do.
        if (layout.colourType == PNG_COLOR_TYPE_PALETTE) {
            for (std::uint16_t alpha : layout.transparency) paletteAlpha.push_back(static_cast<png_byte>(alpha));
            png_set_tRNS(png, info, paletteAlpha.data(), static_cast<int>(paletteAlpha.size()), nullptr);
        } else {
            if (layout.colourType == PNG_COLOR_TYPE_GRAY) {
                transparentColour.gray = layout.transparency[0];
            } else {
                transparentColour.red = layout.transparency[0];
                transparentColour.green = layout.transparency[1];
                transparentColour.blue = layout.transparency[2];
            }
            png_set_tRNS(png, info, nullptr, 0, &transparentColour);
        }
    }
    png_write_info(png, info);
    // Called after png_write_info, so png_write_image writes every Adam7 pass from the full rows
    // it is given.
    png_set_interlace_handling(png);

    // Samples per row; a palette row has one index per pixel.
    const int perRow = layout.width * PngChannelsOf(layout.colourType);
    std::vector<std::vector<std::uint8_t>> rows;
    std::vector<png_bytep> rowPointers;
    for (int y = 0; y < layout.height; ++y)
        rows.push_back(PackRow(layout.samples.data() + static_cast<std::size_t>(y) * perRow, perRow, layout.bitDepth));
    for (auto& row : rows) rowPointers.push_back(row.data());
    png_write_image(png, rowPointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes EncodeJpeg(int width, int height, JpegColours colours, const std::vector<std::uint8_t>& pixels, int quality,
                 bool progressive) {
    // No scan script is passed.
    return CompressJpeg(width, height, colours, pixels, quality, progressive, {});
}

Bytes EncodeJpegScans(int width, int height, JpegColours colours, const std::vector<std::uint8_t>& pixels,
                      const std::vector<JpegScan>& scans) {
    // Quality is fixed at 90, and scans decide the progression.
    return CompressJpeg(width, height, colours, pixels, 90, false, scans);
}

// Copies scan number scan, counting from 0, copies times straight after the original. The DHT
// segments just before that scan go with each copy, so each copy brings its own Huffman tables.
// With withData false, only the scan header is copied, without its coded data. The rest of the
// file follows unchanged.
Bytes RepeatJpegScan(const Bytes& jpeg, int scan, int copies, bool withData) {
    const std::vector<Segment> segments = JpegSegments(jpeg);
    std::size_t index = 0;
    // seen starts at -1, so the first SOS makes it 0; for scan 1 the loop stops at the second SOS.
    for (int seen = -1; index < segments.size(); ++index)
        if (segments[index].marker == 0xDA && ++seen == scan) break;
    if (index == segments.size()) AbortBecause("no such scan");
    std::size_t tablesStart = segments[index].start;
    // Walks back only over DHT segments that directly precede the scan.
    for (std::size_t i = index; i > 0 && segments[i - 1].marker == 0xC4; --i) tablesStart = segments[i - 1].start;
    const Segment& repeated = segments[index];
    const std::size_t copyEnd = withData ? repeated.end : repeated.headerEnd;

    // Everything up to the end of the chosen scan comes first.
    Bytes out(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(repeated.end));
    for (int i = 0; i < copies; ++i)
        out.insert(out.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(tablesStart),
                   jpeg.begin() + static_cast<std::ptrdiff_t>(copyEnd));
    out.insert(out.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(repeated.end), jpeg.end());
    return out;
}

// Builds an 8-bit RGB PNG by hand. Its zlib stream holds the filtered rows followed by zeroMiB MiB
// of zeros, so it inflates to far more bytes than the rows need. The stream is split into IDAT
// chunks of at most chunkSize bytes.
Bytes PngWithTrailingZeros(int width, int height, int zeroMiB, std::size_t chunkSize) {
    Bytes rows;
    // Each row is a filter byte and then three bytes per pixel; x × 4 and y × 7 wrap through the
    // cast.
    for (int y = 0; y < height; ++y) {
        rows.push_back(0);  // no filter
        for (int x = 0; x < width; ++x)
            rows.insert(rows.end(), {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 7), 200});
    }
    // One MiB of zeros, deflated once and then repeated.
    const Bytes zeros(std::size_t{1} << 20, 0);
    z_stream deflater{};
    // Negative window bits give raw deflate with no header or checksum, so the zlib header and
    // Adler-32 trailer are written here by hand.
    if (deflateInit2(&deflater, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) AbortBecause("deflateInit2");
    const Bytes rowData = DeflateSegment(deflater, rows);
    // The rows ended with a full flush, so this block starts with an empty window and may follow
    // any copy of itself.
    const Bytes zeroData = DeflateSegment(deflater, zeros);
    deflateEnd(&deflater);

    Bytes stream{0x78, 0xDA};  // zlib header: deflate, 32 KiB window, best compression
    stream.insert(stream.end(), rowData.begin(), rowData.end());
    // The trailer checksum must cover every inflated byte; adler32_combine adds each MiB of zeros
    // without scanning it again.
    uLong checksum = adler32(1, rows.data(), static_cast<uInt>(rows.size()));
    const uLong zerosChecksum = adler32(1, zeros.data(), static_cast<uInt>(zeros.size()));
    for (int i = 0; i < zeroMiB; ++i) {
        stream.insert(stream.end(), zeroData.begin(), zeroData.end());
        checksum = adler32_combine(checksum, zerosChecksum, static_cast<z_off_t>(zeros.size()));
    }
    stream.insert(stream.end(), {0x03, 0x00});  // the final block: empty, fixed codes
    // zlib's trailer is big-endian.
    PutBe32(stream, static_cast<std::uint32_t>(checksum));

    Bytes png{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes header;
    PutBe32(header, static_cast<std::uint32_t>(width));
    PutBe32(header, static_cast<std::uint32_t>(height));
    // Bit depth 8, colour type RGB, then compression, filter and interlace methods all 0.
    header.insert(header.end(), {8, PNG_COLOR_TYPE_RGB, 0, 0, 0});
    PutPngChunk(png, "IHDR", header.data(), header.size());
    // The last chunk holds whatever remains; chunkSize must be above zero for the loop to advance.
    for (std::size_t at = 0; at < stream.size(); at += chunkSize)
        PutPngChunk(png, "IDAT", stream.data() + at, std::min(chunkSize, stream.size() - at));
    PutPngChunk(png, "IEND", nullptr, 0);
    return png;
}

// Writes a DIB header, any masks, the palette and the pixel bytes, in that order. headerSize 12
// gives the core header with 16-bit width and height. Any other size gives the 40-byte info
// fields: image size is the pixel byte count, both resolution fields hold the same fixed value,
// and important colours is 0.
Bytes EncodeDib(const DibLayout& layout) {
    Bytes out;
    PutLe32(out, layout.headerSize);
    if (layout.headerSize == 12) {
        PutLe16(out, static_cast<std::uint32_t>(layout.width));
        PutLe16(out, static_cast<std::uint32_t>(layout.height));
        PutLe16(out, 1);
        PutLe16(out, layout.bitCount);
    } else {
        PutLe32(out, static_cast<std::uint32_t>(layout.width));
        PutLe32(out, static_cast<std::uint32_t>(layout.height));
        PutLe16(out, 1);
        PutLe16(out, layout.bitCount);
        PutLe32(out, layout.compression);
        PutLe32(out, static_cast<std::uint32_t>(layout.pixels.size()));
        PutLe32(out, 2835);
        PutLe32(out, 2835);
        PutLe32(out, layout.coloursUsed);
        PutLe32(out, 0);
        // Headers longer than 40 bytes are filled four bytes at a time. The first four fields take
        // the masks in order and the rest are zero; a 124-byte header has (124 - 40) / 4 = 21 such
        // fields.
        std::size_t mask = 0;
        for (std::uint32_t field = 40; field < layout.headerSize; field += 4, ++mask)
            PutLe32(out, mask < 4 && mask < layout.masks.size() ? layout.masks[mask] : 0);
    }
    // A 40-byte header has no room for masks, so they follow it directly.
    if (layout.headerSize == 40)
        for (std::uint32_t mask : layout.masks) PutLe32(out, mask);
    out.insert(out.end(), layout.palette.begin(), layout.palette.end());
    out.insert(out.end(), layout.pixels.begin(), layout.pixels.end());
    return out;
}

Bytes EncodeBmp(const DibLayout& layout) {
    const Bytes dib = EncodeDib(layout);
    // Pixels start after the 14-byte file header and all of the DIB before them; for core.bmp that
    // is 14 + 26 - 8 = 32.
    const std::size_t pixelOffset = 14 + dib.size() - layout.pixels.size();
    Bytes out{'B', 'M'};
    PutLe32(out, static_cast<std::uint32_t>(14 + dib.size()));
    PutLe32(out, 0);
    PutLe32(out, static_cast<std::uint32_t>(pixelOffset));
    out.insert(out.end(), dib.begin(), dib.end());
    return out;
}

// Writes an icon file: reserved 0, type 1 and the entry count, then one 16-byte directory entry
// per image, then the images in the same order.
Bytes EncodeIco(const std::vector<IconEntry>& entries) {
    Bytes out;
    PutLe16(out, 0);
    PutLe16(out, 1);
    PutLe16(out, static_cast<std::uint32_t>(entries.size()));
    // The first image starts after 6 header bytes plus 16 per entry, 38 for two entries; each
    // later offset adds the size of the image before it.
    std::size_t offset = 6 + 16 * entries.size();
    for (const IconEntry& entry : entries) {
        // Cast to a byte, so a width or height of 256 is written as 0.
        out.push_back(static_cast<std::uint8_t>(entry.width));
        out.push_back(static_cast<std::uint8_t>(entry.height));
        // Colour count and reserved byte are both 0; planes 1, bit count, size and offset follow.
        out.push_back(0);
        out.push_back(0);
        PutLe16(out, 1);
        PutLe16(out, static_cast<std::uint32_t>(entry.bitCount));
        PutLe32(out, static_cast<std::uint32_t>(entry.data.size()));
        PutLe32(out, static_cast<std::uint32_t>(offset));
        offset += entry.data.size();
    }
    for (const IconEntry& entry : entries) out.insert(out.end(), entry.data.begin(), entry.data.end());
    return out;
}

Bytes EncodeTga(const TgaLayout& layout) {
    Bytes out;
    // A colour map is present only when the entry size is non-zero, and the division below happens
    // only then.
    const bool hasMap = layout.mapEntryBits != 0;
    // Rounded up, so 15-bit entries take 2 bytes and 24-bit ones take 3.
    const int entryBytes = (layout.mapEntryBits + 7) / 8;
    out.push_back(0);  // no identification field
    out.push_back(hasMap ? 1 : 0);
    out.push_back(static_cast<std::uint8_t>(layout.imageType));
    PutLe16(out, static_cast<std::uint32_t>(layout.mapFirst));
    // The entry count comes from the map's byte length.
    PutLe16(out, hasMap ? static_cast<std::uint32_t>(layout.map.size() / static_cast<std::size_t>(entryBytes)) : 0);
    out.push_back(static_cast<std::uint8_t>(layout.mapEntryBits));
    PutLe32(out, 0);  // the picture's place on a screen
    PutLe16(out, static_cast<std::uint32_t>(layout.width));
    PutLe16(out, static_cast<std::uint32_t>(layout.height));
    out.push_back(static_cast<std::uint8_t>(layout.pixelBits));
    out.push_back(static_cast<std::uint8_t>(layout.descriptor));
    out.insert(out.end(), layout.map.begin(), layout.map.end());
    out.insert(out.end(), layout.pixels.begin(), layout.pixels.end());
    return out;
}

// Writes a little-endian TIFF with one directory at offset 8. StripOffsets (273) and
// StripByteCounts (279) are added, so the pixels form one strip right after the directory.
Bytes EncodeTiff(const std::vector<TiffTag>& tags, const Bytes& pixels) {
    std::vector<TiffTag> all = tags;
    const std::uint32_t entries = static_cast<std::uint32_t>(all.size() + 2);
    // Header 8, entry count 2, 12 per entry and the next-directory offset 4: with three caller
    // tags, 5 entries give 8 + 2 + 60 + 4 = 74.
    const std::uint32_t pixelOffset = 8 + 2 + entries * 12 + 4;
    all.push_back({273, pixelOffset});
    all.push_back({279, static_cast<std::uint32_t>(pixels.size())});
    // Directory entries must be in ascending tag order.
    std::sort(all.begin(), all.end(), [](const TiffTag& a, const TiffTag& b) { return a.tag < b.tag; });
    Bytes out = {'I', 'I', 42, 0};
    PutLe32(out, 8);
    PutLe16(out, entries);
    for (const TiffTag& t : all) {
        // Values above 0xFFFF and the two strip tags are LONG (type 4). Others are SHORT (type 3),
        // padded with two zero bytes to fill the four-byte value field.
        const bool isLong = t.value > 0xFFFF || t.tag == 273 || t.tag == 279;
        PutLe16(out, t.tag);
        PutLe16(out, isLong ? 4 : 3);
        PutLe32(out, 1);
        if (isLong) {
            PutLe32(out, t.value);
        } else {
            PutLe16(out, t.value);
            PutLe16(out, 0);
        }
    }
    PutLe32(out, 0);  // no further directory
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

// Writes a GIF89a whose logical screen (width, height) and single image (imageWidth, imageHeight)
// may differ, with or without a two-colour global table. The image data is the same few codes
// whatever the sizes.
Bytes EncodeTinyGif(int width, int height, int imageWidth, int imageHeight, bool colourTable) {
    Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
    PutLe16(out, static_cast<std::uint32_t>(width));
    PutLe16(out, static_cast<std::uint32_t>(height));
    out.push_back(colourTable ? 0x80 : 0x00);  // a table of 2 entries, or none
    // Background colour index and aspect ratio, both 0.
    out.push_back(0);
    out.push_back(0);
    if (colourTable) out.insert(out.end(), {0, 0, 0, 255, 255, 255});
    // Image descriptor.
    out.push_back(0x2C);
    PutLe32(out, 0);  // left, top
    PutLe16(out, static_cast<std::uint32_t>(imageWidth));
    PutLe16(out, static_cast<std::uint32_t>(imageHeight));
    // No local colour table, not interlaced.
    out.push_back(0);
    // Codes of 3 bits, first bit lowest: clear (4), index 1, end (5).
    out.insert(out.end(), {2, 2, 0x4C, 0x01, 0, 0x3B});
    return out;
}

// Small pictures, each under a file name whose extension matches its format: PNGs, JPEGs, BMPs of
// several kinds and an ICO.
std::vector<std::pair<std::string, Bytes>> SeedPictures() {
    std::vector<std::pair<std::string, Bytes>> seeds;
    std::vector<std::uint16_t> rgba;
    // 64 samples for a 4 × 4 RGBA picture.
    for (int i = 0; i < 4 * 4 * 4; ++i) rgba.push_back(static_cast<std::uint16_t>(i * 37 % 256));
    seeds.emplace_back("rgba.png", EncodePng({4, 4, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, rgba, {}, {}}));
    std::vector<std::uint16_t> indices;
    for (int i = 0; i < 9 * 5; ++i) indices.push_back(static_cast<std::uint16_t>(i % 4));
    // 9 × 5 at 2 bits, interlaced: indices 0 … 3 into a four-colour palette, with alphas given
    // only for the first two entries.
    seeds.emplace_back("palette_interlaced.png",
                       EncodePng({9, 5, PNG_COLOR_TYPE_PALETTE, 2, true, indices,
                                  {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9}, {0, 128}}));

    std::vector<std::uint8_t> rgb, cmyk;
    for (int i = 0; i < 16 * 16 * 3; ++i) rgb.push_back(static_cast<std::uint8_t>(i * 7));
    for (int i = 0; i < 16 * 16 * 4; ++i) cmyk.push_back(static_cast<std::uint8_t>(i * 11));
    seeds.emplace_back("rgb.jpg", EncodeJpeg(16, 16, JpegColours::Rgb, rgb));
    seeds.emplace_back("progressive.jpg", EncodeJpeg(16, 16, JpegColours::Rgb, rgb, 80, true));
    seeds.emplace_back("cmyk.jpg", EncodeJpeg(16, 16, JpegColours::Cmyk, cmyk));

    // Run-length coded data for a 4 × 3 8-bit picture, with compression 1 and three palette
    // colours.
    const Bytes rle8Pixels{1, 1, 0, 2, 0, 1, 0, 3, 2, 0, 1, 0, 0, 0, 2, 2, 0, 1};
    seeds.emplace_back("rle8.bmp", EncodeBmp({40, 4, 3, 8, 1, 3, {}, {0, 0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 0}, rle8Pixels}));
    // The same palette for a 5 × 3 picture at 4 bits, with compression 2.
    const Bytes rle4Pixels{5, 0x12, 0, 0, 0, 3, 0x21, 0x20, 0, 2, 0, 1, 2, 0x11, 0, 1};
    seeds.emplace_back("rle4.bmp", EncodeBmp({40, 5, 3, 4, 2, 3, {}, {0, 0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 0}, rle4Pixels}));
    // 124-byte header, negative height for top-down rows, 32 bits with compression 3 and four
    // masks: 2 × 2 pixels of four bytes each.
    seeds.emplace_back("bitfields.bmp", EncodeBmp({124, 2, -2, 32, 3, 0, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {},
                                                   {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}}));
    // Core header, 3 × 2 at 1 bit, palette entries of three bytes each, rows padded to four bytes.
    seeds.emplace_back("core.bmp", EncodeBmp({12, 3, 2, 1, 0, 0, {}, {0, 0, 0, 255, 255, 255},
                                              {0xA0, 0, 0, 0, 0x40, 0, 0, 0}}));

    // Height 4 for a 2 × 2 icon: two 24-bit colour rows of 6 bytes plus 2 padding, then two 4-byte
    // mask rows.
    const Bytes iconDib = EncodeDib({40, 2, 4, 24, 0, 0, {}, {}, {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0,
                                                                  0x40, 0, 0, 0, 0x80, 0, 0, 0}});
    // The second entry is a 1 × 1 PNG of colour type 6, RGBA.
    seeds.emplace_back("two.ico", EncodeIco({{2, 2, 24, iconDib}, {1, 1, 32, EncodePng({1, 1, 6, 8, false, {1, 2, 3, 4}, {}, {}})}}));
    return seeds;
}

}  // namespace test_pictures
