#pragma once
// Builds small pictures in memory for the decoder tests and the fuzzing seeds: PNG and
// JPEG through libpng and libjpeg, BMP and icon files byte by byte. Every builder
// returns the whole file's bytes; failure to encode aborts the test program (these are
// test inputs, never user data).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace test_pictures {

using Bytes = std::vector<std::uint8_t>;

struct PngLayout {
    int width = 1;
    int height = 1;
    int colourType = 2;  // PNG_COLOR_TYPE_*
    int bitDepth = 8;
    bool interlaced = false;
    // Samples row by row, channel by channel, each within the bit depth; palette
    // pictures hold one index per pixel.
    std::vector<std::uint16_t> samples;
    std::vector<std::uint8_t> paletteRgb;  // 3 bytes an entry
    // tRNS: alpha per palette entry, or one grey value, or one RGB triple.
    std::vector<std::uint16_t> transparency;
};
Bytes EncodePng(const PngLayout& layout);
// Samples a pixel of a PNG colour type holds: 1 for grey and palette, 2, 3 or 4.
int PngChannelsOf(int colourType);

enum class JpegColours { Grey, Rgb, Cmyk, Ycck };
// `pixels` has 1 (Grey), 3 (Rgb) or 4 (Cmyk, Ycck: C, M, Y, K as stored) bytes a pixel.
Bytes EncodeJpeg(int width, int height, JpegColours colours, const std::vector<std::uint8_t>& pixels,
                 int quality = 95, bool progressive = false);

// One scan of a progressive JPEG as libjpeg's scan script gives it: component indices,
// the band of coefficients Ss..Se and the successive-approximation bits Ah, Al.
struct JpegScan {
    std::vector<int> components;
    int Ss = 0, Se = 0, Ah = 0, Al = 0;
};
// A progressive JPEG whose scans follow `scans` (which libjpeg checks), at quality 90.
Bytes EncodeJpegScans(int width, int height, JpegColours colours, const std::vector<std::uint8_t>& pixels,
                      const std::vector<JpegScan>& scans);
// Repeats scan number `scan` (0-based) `copies` more times right after itself, each copy
// with the tables written before the scan; `withData` false leaves the copies' coded data
// out, so that each is a bare scan header.
Bytes RepeatJpegScan(const Bytes& jpeg, int scan, int copies, bool withData);

// An RGB PNG whose one compressed stream holds the rows and then `zeroMiB` MiB of zeros,
// which compress about a thousandfold; the stream is cut into image data chunks of at
// most `chunkSize` bytes. Pixel (x, y) is (x * 4, y * 7, 200) modulo 256.
Bytes PngWithTrailingZeros(int width, int height, int zeroMiB, std::size_t chunkSize);

// A device-independent bitmap: header, then masks, then palette, then pixels, as given.
struct DibLayout {
    std::uint32_t headerSize = 40;
    std::int32_t width = 1;
    std::int32_t height = 1;  // negative for top-down; icons store twice the height
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
    std::vector<std::uint32_t> masks;  // written inside a V2+ header, or after a 40-byte one
    std::vector<std::uint8_t> palette;  // raw entries (BGR0, or BGR for a 12-byte header)
    std::vector<std::uint8_t> pixels;   // raw rows, padding included
};
Bytes EncodeDib(const DibLayout& layout);
// A BMP file: "BM" header with its pixel offset pointing right after the palette.
Bytes EncodeBmp(const DibLayout& layout);

struct IconEntry {
    int width = 0;  // as stored: 0 means 256
    int height = 0;
    int bitCount = 0;  // the directory's field
    Bytes data;        // a DIB (EncodeDib) or a PNG
};
Bytes EncodeIco(const std::vector<IconEntry>& entries);

// A TGA file: the 18-byte header from the fields given, then the colour map and the pixel
// data exactly as given (already run-length encoded for types 9 to 11).
struct TgaLayout {
    int imageType = 2;  // 1 colour-mapped, 2 true colour, 3 grey; +8 run-length encoded
    int width = 1;
    int height = 1;
    int pixelBits = 24;
    int descriptor = 0;  // alpha bits, 0x10 right to left, 0x20 top row first
    int mapFirst = 0;
    int mapEntryBits = 0;  // 0: no colour map
    Bytes map;             // the entries as stored
    Bytes pixels;
};
Bytes EncodeTga(const TgaLayout& layout);

// A little-endian TIFF of one uncompressed strip: the directory holds the given tags (tag,
// value; each a single SHORT or LONG by its size) besides the strip's offset and byte
// count, which point at `pixels` after the directory.
struct TiffTag {
    std::uint16_t tag;
    std::uint32_t value;
};
Bytes EncodeTiff(const std::vector<TiffTag>& tags, const Bytes& pixels);

// A GIF89a of `width` × `height` whose one image of 1 × 1 pixel (colour 1) sits at the
// top left; with `colourTable` a global table of black and white, else none. The sizes
// are stored as given.
Bytes EncodeTinyGif(int width, int height, int imageWidth, int imageHeight, bool colourTable);

// A small example of each format, for seeding the fuzzer: file name → bytes.
std::vector<std::pair<std::string, Bytes>> SeedPictures();

}  // namespace test_pictures
