/*
 * Decodes a TIFF picture held in memory into an RGB or RGBA gfx::Image through libtiff. Open hands
 * libtiff a MemoryFile through client procedures that read and seek within the span and refuse
 * writes, with its messages silenced and its single allocations capped. DecodeTiff checks the
 * byte-order signature, reads the first directory's Layout and checks size and codec, then picks a
 * path: interleaved grey or RGB, top row first, in 8- or 16-bit integer or 32-bit float samples
 * goes through ReadStrips or ReadTiles and PixelConverter; everything else goes through libtiff's
 * RGBA reader. Both paths return straight, not premultiplied, alpha.
 */
#include "codec/tiff_decoder.h"

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "codec/pixel_limits.h"

namespace codec {
namespace {

// The bytes libtiff reads from, through the procedures below.
struct MemoryFile {
    std::span<const std::uint8_t> bytes;
    // The next byte ReadProc hands out; SeekProc may put it past the end, where reads then return
    // nothing.
    std::uint64_t position = 0;
    bool ranOut = false;  // libtiff asked for bytes past the end
};

MemoryFile& FileOf(thandle_t handle) { return *static_cast<MemoryFile*>(handle); }

// Copies what is left of the request and returns that count as a short read: asking for 4 bytes at
// position 8 of a 10-byte span copies 2, returns 2 and sets ranOut.
tmsize_t ReadProc(thandle_t handle, void* out, tmsize_t wanted) {
    MemoryFile& file = FileOf(handle);
    if (wanted <= 0) return 0;
    const std::uint64_t available = file.position < file.bytes.size() ? file.bytes.size() - file.position : 0;
    const std::uint64_t count = std::min<std::uint64_t>(available, static_cast<std::uint64_t>(wanted));
    if (count < static_cast<std::uint64_t>(wanted)) file.ranOut = true;
    if (count > 0) std::memcpy(out, file.bytes.data() + file.position, static_cast<std::size_t>(count));
    file.position += count;
    return static_cast<tmsize_t>(count);
}

// Reports no bytes written; the file is opened for reading only.
tmsize_t WriteProc(thandle_t, void*, tmsize_t) { return 0; }

// Returns the new position, or (toff_t)-1 for an unknown whence or a place before the start or
// beyond 2^62.
toff_t SeekProc(thandle_t handle, toff_t offset, int whence) {
    MemoryFile& file = FileOf(handle);
    // Places past any real file are refused rather than wrapped.
    constexpr std::int64_t Far = std::int64_t{1} << 62;
    std::int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<std::int64_t>(file.position);
    else if (whence == SEEK_END) base = static_cast<std::int64_t>(file.bytes.size());
    else if (whence != SEEK_SET) return static_cast<toff_t>(-1);
    // A step back from the current place or the end arrives as a wrapped negative.
    const std::int64_t step = whence == SEEK_SET && offset > static_cast<toff_t>(Far) ? Far + 1 : static_cast<std::int64_t>(offset);
    // step < -base refuses a place before byte 0; a place past the end is allowed.
    if (step > Far || step < -base || base > Far) return static_cast<toff_t>(-1);
    file.position = static_cast<std::uint64_t>(base + step);
    return file.position;
}

int CloseProc(thandle_t) { return 0; }
toff_t SizeProc(thandle_t handle) { return FileOf(handle).bytes.size(); }
int MapProc(thandle_t, void**, toff_t*) { return 0; }
void UnmapProc(thandle_t, void*, toff_t) {}

// libtiff's messages are not for the user; returning 1 keeps its default printer quiet.
int Quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// The deleters free the options and the TIFF handle on every return path, including a throw.
struct OptionsDeleter {
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};
struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using Tiff = std::unique_ptr<TIFF, TiffCloser>;

// A strip or tile of the largest picture at four 16-bit samples a pixel.
constexpr tmsize_t MaxLibraryAllocation = static_cast<tmsize_t>(MaxPixels * 8);

// Returns an empty Tiff when libtiff cannot open the file, which DecodeTiff reports as directory
// damage; throws std::bad_alloc only when the options cannot be allocated.
Tiff Open(MemoryFile& file) {
    const std::unique_ptr<TIFFOpenOptions, OptionsDeleter> options(TIFFOpenOptionsAlloc());
    if (!options) throw std::bad_alloc();
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), MaxLibraryAllocation);
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), &Quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), &Quiet, nullptr);
    // "m": no memory mapping, so libtiff reads through ReadProc and never writes into the bytes.
    return Tiff(TIFFClientOpenExt("picture", "rm", &file, &ReadProc, &WriteProc, &SeekProc, &CloseProc, &SizeProc,
                                  &MapProc, &UnmapProc, options.get()));
}

// The reason reads "TIFF image data, cut short" when libtiff asked for bytes past the end, and
// "TIFF image data" when the bytes were there but could not be decoded.
DecodeError Damage(const MemoryFile& file, const std::string& part) {
    return DecodeError::Damaged("TIFF " + part + (file.ranOut ? ", cut short" : ""));
}

// Names the photometric value for refusal messages; values not listed fall back to their number.
std::string ColourModelName(std::uint16_t photometric) {
    switch (photometric) {
        case PHOTOMETRIC_MINISWHITE: return "white-is-zero grey";
        case PHOTOMETRIC_MINISBLACK: return "grey";
        case PHOTOMETRIC_RGB: return "RGB";
        case PHOTOMETRIC_PALETTE: return "palette colour";
        case PHOTOMETRIC_MASK: return "transparency mask";
        case PHOTOMETRIC_SEPARATED: return "separated inks";
        case PHOTOMETRIC_YCBCR: return "YCbCr";
        case PHOTOMETRIC_CIELAB: return "CIE L*a*b*";
        default: return "colour model " + std::to_string(photometric);
    }
}

// The first directory's fields that choose the decoding path; PixelConverter keeps a reference to
// it, so it must outlive the converter.
struct Layout {
    std::uint32_t width = 0, height = 0;
    std::uint16_t bitsPerSample = 1, samplesPerPixel = 1, photometric = 0, planar = PLANARCONFIG_CONTIG;
    std::uint16_t sampleFormat = SAMPLEFORMAT_UINT, orientation = ORIENTATION_TOPLEFT, compression = COMPRESSION_NONE;
    // Without the tag, photometric stays 0 and ReadDirectly refuses the file.
    bool photometricGiven = false;
    std::uint16_t extraCount = 0;
    std::uint16_t extraKind = EXTRASAMPLE_UNSPECIFIED;  // the first extra sample's

    // Gives, for example, "TIFF pictures of grey in 32-bit samples (floating point)".
    std::string variantName() const {
        std::string name =
            "TIFF pictures of " + ColourModelName(photometric) + " in " + std::to_string(bitsPerSample) + "-bit samples";
        if (sampleFormat == SAMPLEFORMAT_IEEEFP) name += " (floating point)";
        if (sampleFormat == SAMPLEFORMAT_INT) name += " (signed)";
        return name;
    }
};

Layout ReadLayout(TIFF* tiff) {
    Layout layout;
    // Width and height take no default: a missing tag leaves 0 for SizeRefusal to judge, while the
    // other tags take libtiff's defaults.
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &layout.width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &layout.height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &layout.bitsPerSample);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &layout.samplesPerPixel);
    layout.photometricGiven = TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &layout.photometric) == 1;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &layout.planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &layout.sampleFormat);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &layout.orientation);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &layout.compression);
    std::uint16_t* extraKinds = nullptr;
    // ExtraSamples yields a count and a pointer into libtiff's own array; only the first kind is
    // kept, as ReadDirectly accepts at most one extra sample.
    TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &layout.extraCount, &extraKinds);
    if (layout.extraCount > 0 && extraKinds != nullptr) layout.extraKind = extraKinds[0];
    return layout;
}

// Undoes associated (premultiplied) alpha on an RGBA picture.
void StraightenAlpha(gfx::Image& image) {
    const std::size_t count = static_cast<std::size_t>(image.width()) * image.height();
    std::uint8_t* p = image.data();
    for (std::size_t i = 0; i < count; ++i, p += 4) {
        // Alpha 128 and a stored channel of 64 give (64 × 255 + 64) / 128 = 128; results are
        // capped at 255, alpha 0 makes the colour black, and alpha 255 leaves the pixel as it is.
        const unsigned alpha = p[3];
        if (alpha == 255) continue;
        for (int c = 0; c < 3; ++c)
            p[c] = alpha == 0 ? 0 : static_cast<std::uint8_t>(std::min(255u, (p[c] * 255u + alpha / 2) / alpha));
    }
}

gfx::Image WithoutAlpha(const gfx::Image& rgba) {
    gfx::Image rgb(rgba.width(), rgba.height(), 3);
    const std::size_t count = static_cast<std::size_t>(rgba.width()) * rgba.height();
    for (std::size_t i = 0; i < count; ++i)
        for (int c = 0; c < 3; ++c) rgb.data()[i * 3 + c] = rgba.data()[i * 4 + c];
    return rgb;
}

// The pictures read sample by sample without libtiff's RGBA reader: grey or RGB with at
// most one alpha sample, top row first, 8 or 16 bits or 32-bit floating point, in strips
// or tiles. The RGBA reader would premultiply their alpha (and cannot read floating point
// at all).
bool ReadDirectly(const Layout& layout) {
    // Separate planes, any other orientation, a missing photometric tag or more than one extra
    // sample send the file to the RGBA reader.
    if (layout.planar != PLANARCONFIG_CONTIG || layout.orientation != ORIENTATION_TOPLEFT || !layout.photometricGiven ||
        layout.extraCount > 1)
        return false;
    const int colours = layout.photometric == PHOTOMETRIC_RGB ? 3 : layout.photometric == PHOTOMETRIC_MINISBLACK ? 1 : 0;
    // Samples per pixel must be exactly the colours plus the extra samples: 4 for RGB with alpha,
    // 2 for grey with alpha.
    if (colours == 0 || layout.samplesPerPixel != colours + layout.extraCount) return false;
    const bool integer = layout.sampleFormat == SAMPLEFORMAT_UINT && (layout.bitsPerSample == 8 || layout.bitsPerSample == 16);
    const bool floating = layout.sampleFormat == SAMPLEFORMAT_IEEEFP && layout.bitsPerSample == 32;
    return integer || floating;
}

// `index` counts samples, not bytes. 16-bit samples are scaled with rounding, so 65535 gives 255
// and 32768 gives 128.
std::uint8_t SampleAt(const std::uint8_t* samples, std::size_t index, const Layout& layout) {
    if (layout.bitsPerSample == 8) return samples[index];
    if (layout.bitsPerSample == 16) {
        std::uint16_t value;
        std::memcpy(&value, samples + index * 2, 2);
        return static_cast<std::uint8_t>((value * 255u + 32767u) / 65535u);
    }
    float value;
    std::memcpy(&value, samples + index * 4, 4);
    // Floats are clamped to 0–1, then scaled and rounded, so 0.5 gives lround(127.5) = 128.
    if (!(value > 0)) return 0;  // NaN too
    if (value >= 1) return 255;
    return static_cast<std::uint8_t>(std::lround(value * 255));
}

// Turns the samples of one pixel, from sample `first` on, into the image's channels.
class PixelConverter {
public:
    // An extra sample counts as alpha only when marked associated or unassociated; an unspecified
    // one is passed over, since each pixel's first sample steps by samplesPerPixel.
    explicit PixelConverter(const Layout& layout)
        : layout_(layout), colours_(layout.photometric == PHOTOMETRIC_RGB ? 3 : 1),
          alpha_(layout.extraCount == 1 &&
                 (layout.extraKind == EXTRASAMPLE_ASSOCALPHA || layout.extraKind == EXTRASAMPLE_UNASSALPHA)) {}

    bool alpha() const { return alpha_; }
    void operator()(const std::uint8_t* samples, std::size_t first, std::uint8_t* out) const {
        // Grey repeats its one sample into all three channels; alpha, when present, is the sample
        // after the colours.
        for (int c = 0; c < 3; ++c) out[c] = SampleAt(samples, first + (colours_ == 3 ? c : 0), layout_);
        if (alpha_) out[3] = SampleAt(samples, first + colours_, layout_);
    }

private:
    const Layout& layout_;
    int colours_;
    bool alpha_;
};

// Strip by strip: a strip is read (and inflated) once, and reading stops at the first
// that is damaged or cut short.
std::optional<DecodeError> ReadStrips(TIFF* tiff, const Layout& layout, const MemoryFile& file,
                                      const PixelConverter& convert, gfx::Image& image) {
    std::uint32_t rowsPerStrip = layout.height;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    // A missing or out-of-range RowsPerStrip is clamped to 1..height, so without the tag one strip
    // covers the picture.
    rowsPerStrip = std::clamp<std::uint32_t>(rowsPerStrip, 1, layout.height);
    const tmsize_t rowBytes = TIFFScanlineSize(tiff);
    const tmsize_t stripBytes = TIFFStripSize(tiff);
    const std::uint64_t needed = std::uint64_t{layout.width} * layout.samplesPerPixel * (layout.bitsPerSample / 8);
    // The directory is refused unless a row holds width × samplesPerPixel × bytes-per-sample bytes
    // and a strip holds rowsPerStrip rows, which keeps every read below inside the strip buffer;
    // 100 RGB pixels of 16 bits need 600 bytes a row.
    if (rowBytes <= 0 || static_cast<std::uint64_t>(rowBytes) < needed || stripBytes <= 0 ||
        static_cast<std::uint64_t>(stripBytes) < std::uint64_t{static_cast<std::uint64_t>(rowBytes)} * rowsPerStrip)
        return Damage(file, "directory");
    std::vector<std::uint8_t> strip(static_cast<std::size_t>(stripBytes));
    for (std::uint32_t top = 0; top < layout.height; top += rowsPerStrip) {
        // The last strip may be short: for height 10 and 4 rows a strip, strips start at rows 0, 4
        // and 8 and hold 4, 4 and 2 rows, and only rows × rowBytes are asked for.
        const std::uint32_t rows = std::min(rowsPerStrip, layout.height - top);
        const tmsize_t wanted = rowBytes * static_cast<tmsize_t>(rows);
        if (TIFFReadEncodedStrip(tiff, TIFFComputeStrip(tiff, top, 0), strip.data(), wanted) != wanted)
            return Damage(file, "image data");
        for (std::uint32_t y = 0; y < rows; ++y) {
            const std::uint8_t* row = strip.data() + static_cast<std::size_t>(rowBytes) * y;
            for (std::uint32_t x = 0; x < layout.width; ++x)
                convert(row, std::size_t{x} * layout.samplesPerPixel,
                        image.pixel(static_cast<int>(x), static_cast<int>(top + y)));
        }
    }
    return std::nullopt;
}

std::optional<DecodeError> ReadTiles(TIFF* tiff, const Layout& layout, const MemoryFile& file,
                                     const PixelConverter& convert, gfx::Image& image) {
    std::uint32_t tileWidth = 0, tileHeight = 0;
    TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tileWidth);
    TIFFGetField(tiff, TIFFTAG_TILELENGTH, &tileHeight);
    const tmsize_t tileBytes = TIFFTileSize(tiff);
    const std::uint64_t needed =
        std::uint64_t{tileWidth} * tileHeight * layout.samplesPerPixel * (layout.bitsPerSample / 8);
    // A missing TileWidth or TileLength leaves 0 and is refused as directory damage, as is a tile
    // size too small for tileWidth × tileHeight whole pixels.
    if (tileWidth == 0 || tileHeight == 0 || tileBytes <= 0 || static_cast<std::uint64_t>(tileBytes) < needed)
        return Damage(file, "directory");
    std::vector<std::uint8_t> tile(static_cast<std::size_t>(tileBytes));
    // The loops step by whole tiles except at the edges: with width 100 and 64-wide tiles, tiles
    // start at 0 and 64 and give 64 and 36 columns.
    for (std::uint32_t top = 0; top < layout.height; top += std::min(tileHeight, layout.height - top)) {
        for (std::uint32_t left = 0; left < layout.width; left += std::min(tileWidth, layout.width - left)) {
            if (TIFFReadTile(tiff, tile.data(), left, top, 0, 0) < 0) return Damage(file, "image data");
            const std::uint32_t bottom = std::min(layout.height - top, tileHeight);
            const std::uint32_t right = std::min(layout.width - left, tileWidth);
            for (std::uint32_t y = 0; y < bottom; ++y)
                for (std::uint32_t x = 0; x < right; ++x)
                    convert(tile.data(), (std::size_t{y} * tileWidth + x) * layout.samplesPerPixel,
                            image.pixel(static_cast<int>(left + x), static_cast<int>(top + y)));
        }
    }
    return std::nullopt;
}

// Builds RGBA only when PixelConverter found an alpha sample; associated alpha is straightened
// once all pixels are in.
Decoded DecodeDirectly(TIFF* tiff, const Layout& layout, const MemoryFile& file) {
    const PixelConverter convert(layout);
    gfx::Image image(static_cast<int>(layout.width), static_cast<int>(layout.height), convert.alpha() ? 4 : 3);
    const auto refusal = TIFFIsTiled(tiff) ? ReadTiles(tiff, layout, file, convert, image)
                                           : ReadStrips(tiff, layout, file, convert, image);
    if (refusal) return *refusal;
    if (convert.alpha() && layout.extraKind == EXTRASAMPLE_ASSOCALPHA) StraightenAlpha(image);
    return image;
}

// Ends libtiff's RGBA reader on every return after Begin has succeeded, and only then.
struct RgbaReader {
    TIFFRGBAImage state{};
    bool begun = false;
    ~RgbaReader() {
        if (begun) TIFFRGBAImageEnd(&state);
    }
};

// TIFFRGBAImageOK refuses what libtiff's reader cannot handle, reported as unsupported under the
// layout's name.
Decoded DecodeThroughRgbaReader(TIFF* tiff, const Layout& layout, const MemoryFile& file) {
    char message[1024] = {};
    if (!TIFFRGBAImageOK(tiff, message)) return DecodeError::Unsupported(layout.variantName());
    // libtiff's reader fills one 32-bit word a pixel, which is the four bytes of an RGBA pixel.
    gfx::Image image(static_cast<int>(layout.width), static_cast<int>(layout.height), 4);
    RgbaReader reader;
    if (!TIFFRGBAImageBegin(&reader.state, tiff, 1, message)) return Damage(file, "directory");
    reader.begun = true;
    // Set after Begin and before Get so that rows come out top row first, as the image stores
    // them.
    reader.state.req_orientation = ORIENTATION_TOPLEFT;
    // Without an alpha sample the fourth byte carries nothing of the file's and is dropped below.
    const bool alpha = reader.state.alpha == EXTRASAMPLE_ASSOCALPHA || reader.state.alpha == EXTRASAMPLE_UNASSALPHA;
    if (!TIFFRGBAImageGet(&reader.state, reinterpret_cast<std::uint32_t*>(image.data()), layout.width, layout.height))
        return Damage(file, "image data");
    const std::size_t count = std::size_t{layout.width} * layout.height;
    std::uint8_t* p = image.data();
    // Each pixel arrives as a native 32-bit word; TIFFGetR, G, B and A take its channels by value,
    // so writing them back as four bytes gives R, G, B, A on either byte order.
    for (std::size_t i = 0; i < count; ++i, p += 4) {
        std::uint32_t packed;
        std::memcpy(&packed, p, 4);
        p[0] = static_cast<std::uint8_t>(TIFFGetR(packed));
        p[1] = static_cast<std::uint8_t>(TIFFGetG(packed));
        p[2] = static_cast<std::uint8_t>(TIFFGetB(packed));
        p[3] = static_cast<std::uint8_t>(TIFFGetA(packed));
    }
    if (!alpha) return WithoutAlpha(image);
    // The reader premultiplies alpha, whatever the file stores.
    StraightenAlpha(image);
    return image;
}

}  // namespace

bool LooksLikeTiff(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4) return false;
    // "II" marks little-endian files, whose version 42 (classic TIFF) or 43 (BigTIFF) comes low
    // byte first; "MM" marks big-endian ones, high byte first.
    if (bytes[0] == 'I' && bytes[1] == 'I') return (bytes[2] == 42 || bytes[2] == 43) && bytes[3] == 0;
    if (bytes[0] == 'M' && bytes[1] == 'M') return bytes[2] == 0 && (bytes[3] == 42 || bytes[3] == 43);
    return false;
}

Decoded DecodeTiff(std::span<const std::uint8_t> bytes) {
    if (!LooksLikeTiff(bytes)) return DecodeError{};
    MemoryFile file{bytes};
    const Tiff tiff = Open(file);
    if (!tiff) return Damage(file, "directory");
    const Layout layout = ReadLayout(tiff.get());
    // The size cap is checked before either path allocates the image, and an unconfigured
    // compression is refused before any image data is read.
    if (auto refusal = SizeRefusal(layout.width, layout.height, "TIFF directory")) return std::move(*refusal);
    if (!TIFFIsCODECConfigured(layout.compression))
        return DecodeError::Unsupported("TIFF compression " + std::to_string(layout.compression));
    if (ReadDirectly(layout)) return DecodeDirectly(tiff.get(), layout, file);
    return DecodeThroughRgbaReader(tiff.get(), layout, file);
}

}  // namespace codec
