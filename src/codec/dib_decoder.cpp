/*
 * Decodes a device-independent bitmap into a gfx::Image, for both BMP files and icon entries.
 * DecodeDib runs the steps in order. ReadHeader and DepthAndCompressionRefusal check the header.
 * Any separate masks and the palette are then read from just past the declared header size. Before
 * the image is allocated, the pixel data is shown to be long enough, or, for RLE, walked once
 * without output. The channel count is fixed up front from the stored alpha so that each pixel is
 * written once; for icons, the AND mask then fills alpha unless the pixels carried it. DibBitCount
 * only peeks at a header's depth.
 */
#include "codec/dib_decoder.h"

#include <array>
#include <bit>
#include <optional>
#include <string>

#include "codec/byte_reader.h"
#include "codec/pixel_limits.h"

namespace codec {
namespace {

// Values of the header's compression field. Codes 4 and 5 are only named in CompressionName, for
// the refusal message.
enum Compression : std::uint32_t {
    BiRgb = 0,
    BiRle8 = 1,
    BiRle4 = 2,
    BiBitfields = 3,
    BiAlphaBitfields = 6,
};

// The only header size whose width and height are 16-bit and which has no compression field. The
// code tests for it to choose the short field layout and 3-byte palette entries.
constexpr std::uint32_t CoreHeaderSize = 12;

struct Colour {
    std::uint8_t r = 0, g = 0, b = 0;
};
using Palette = std::array<Colour, 256>;

struct DibHeader {
    std::uint32_t size = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;  // rows of the colour bitmap, always positive
    // Set from a negative stored height. Only the 40-byte and larger headers can give one, since
    // the core header's height is read unsigned.
    bool topDown = false;
    int bitCount = 0;
    std::uint32_t compression = BiRgb;
    // A value of 0 means the full palette for the depth; see the palette step in DecodeDib.
    std::uint32_t coloursUsed = 0;
    std::array<std::uint32_t, 4> masks{};  // red, green, blue, alpha
    // Whether the header's own fields supplied the RGB masks (52-byte headers and up), so that
    // DecodeDib does not read masks again after the header.
    bool masksInHeader = false;
    // The same for the alpha mask, which only headers of 56 bytes and up hold.
    bool alphaMaskInHeader = false;
};

// "BMP" or "ICO": the format named in a reason.
std::string FormatOf(DibContainer container) { return container == DibContainer::Icon ? "ICO" : "BMP"; }

// For an icon, the stored height counts the colour rows plus the mask rows, so it is halved: a
// stored 64 gives 32 rows.
std::optional<DecodeError> ReadHeader(ByteReader& reader, DibContainer container, DibHeader& header) {
    header.size = reader.u32();
    std::int64_t storedHeight = 0;
    if (header.size == CoreHeaderSize) {
        header.width = reader.u16();
        storedHeight = reader.u16();
        reader.u16();  // planes
        header.bitCount = reader.u16();
    } else if (header.size == 40 || header.size == 52 || header.size == 56 || header.size == 108 ||
               header.size == 124) {
        header.width = reader.i32();
        storedHeight = reader.i32();
        reader.u16();  // planes
        header.bitCount = reader.u16();
        header.compression = reader.u32();
        reader.skip(12);  // image size, resolution
        header.coloursUsed = reader.u32();
        reader.u32();  // important colours
        if (header.size >= 52) {
            header.masksInHeader = true;
            for (int i = 0; i < 3; ++i) header.masks[i] = reader.u32();
        }
        if (header.size >= 56) {
            header.alphaMaskInHeader = true;
            header.masks[3] = reader.u32();
        }
    } else if (reader.ok()) {
        // An unknown size is reported as a variant only if the size field itself could be read; a
        // short buffer instead falls through to the damage report below.
        return DecodeError::Unsupported(FormatOf(container) + " headers of " + std::to_string(header.size) + " bytes");
    }
    if (!reader.ok()) return DecodeError::Damaged(FormatOf(container) + " header");
    // A negative height means the rows are stored top first; the sign is then dropped so that
    // height counts rows.
    header.topDown = storedHeight < 0;
    header.height = storedHeight < 0 ? -storedHeight : storedHeight;
    if (container == DibContainer::Icon) header.height /= 2;
    // The dimensions go to SizeRefusal, and its answer, empty or a refusal, becomes this
    // function's answer.
    return SizeRefusal(header.width, header.height, FormatOf(container) + " header");
}

// Declared ahead because DepthAndCompressionRefusal, below, calls it before its definition.
bool DepthAndCompressionAgree(const DibHeader& header);

// Names the known compression codes for messages; an unknown code is given as its number, so 7
// gives "7".
std::string CompressionName(std::uint32_t compression) {
    switch (compression) {
        case BiRgb: return "none";
        case BiRle8: return "RLE8";
        case BiRle4: return "RLE4";
        case BiBitfields: return "bitfields";
        case 4: return "JPEG";
        case 5: return "PNG";
        case BiAlphaBitfields: return "alpha bitfields";
        default: return std::to_string(compression);
    }
}

// A depth or compression this decoder has no code for is a variant it does not read; a
// known compression at a depth it cannot have is damage.
std::optional<DecodeError> DepthAndCompressionRefusal(const DibHeader& header, DibContainer container) {
    if (DepthAndCompressionAgree(header)) return std::nullopt;
    const std::string format = FormatOf(container);
    const int bits = header.bitCount;
    const bool knownDepth = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    // The core header has no compression field, so its compression counts as known whatever the
    // struct holds.
    const bool knownCompression = header.size == CoreHeaderSize || header.compression == BiRgb ||
                                  header.compression == BiRle8 || header.compression == BiRle4 ||
                                  header.compression == BiBitfields || header.compression == BiAlphaBitfields;
    // An unknown compression is reported before an unknown depth. Compression 4 at depth 24 gives
    // Unsupported "BMP compression JPEG". RLE8 at depth 4 reaches the Damaged case, because both
    // values are known but disagree.
    if (!knownCompression) return DecodeError::Unsupported(format + " compression " + CompressionName(header.compression));
    if (!knownDepth) return DecodeError::Unsupported(format + " pixels of " + std::to_string(bits) + " bits");
    return DecodeError::Damaged(format + " header");
}

// The core header allows only 1, 4, 8 and 24 bits. Otherwise each compression has its own depths:
// RLE8 only 8, RLE4 only 4, and bitfields only 16 or 32.
bool DepthAndCompressionAgree(const DibHeader& header) {
    const int bits = header.bitCount;
    if (header.size == CoreHeaderSize) return bits == 1 || bits == 4 || bits == 8 || bits == 24;
    switch (header.compression) {
        case BiRgb: return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
        case BiRle8: return bits == 8;
        case BiRle4: return bits == 4;
        case BiBitfields:
        case BiAlphaBitfields: return bits == 16 || bits == 32;
        default: return false;
    }
}

// One colour channel of a bitfield pixel, scaled to 8 bits.
class Channel {
public:
    // The mask's trailing zeros give the shift and its remaining bit length gives the width:
    // 0x7C00 gives shift 10 and width 5. A zero mask leaves the channel absent.
    explicit Channel(std::uint32_t mask) : mask_(mask) {
        if (mask == 0) return;
        shift_ = std::countr_zero(mask);
        width_ = std::bit_width(mask >> shift_);
    }
    bool present() const { return mask_ != 0; }
    std::uint8_t operator()(std::uint32_t pixel) const {
        if (mask_ == 0) return 0;
        const std::uint64_t value = (pixel & mask_) >> shift_;
        // A channel of 8 bits or more keeps its top 8 bits, so a 10-bit channel is shifted right
        // by 2. A narrower channel is stretched to 0…255: the 5-bit value 16 gives 16*255/31 =
        // 131, and 31 gives 255.
        if (width_ >= 8) return static_cast<std::uint8_t>(value >> (width_ - 8));
        return static_cast<std::uint8_t>(value * 255 / ((std::uint64_t{1} << width_) - 1));
    }

private:
    std::uint32_t mask_ = 0;
    int shift_ = 0;
    int width_ = 0;
};

// Holds what the pixel passes need: the header with its final masks, the palette (unset entries
// stay black), where the pixel data starts, and a row's stored length padded to a multiple of 4
// bytes.
struct Layout {
    DibHeader header;
    Palette palette{};
    std::size_t pixelStart = 0;
    std::uint64_t rowBytes = 0;
};

std::uint8_t* OutputPixel(gfx::Image& image, const DibHeader& header, std::int64_t storedRow, std::int64_t x) {
    // Bottom-up files store the last picture row first, so stored row 0 of a 10-row picture lands
    // at y 9.
    const std::int64_t y = header.topDown ? storedRow : header.height - 1 - storedRow;
    return image.pixel(static_cast<int>(x), static_cast<int>(y));
}

void PutColour(std::uint8_t* out, Colour colour) {
    out[0] = colour.r;
    out[1] = colour.g;
    out[2] = colour.b;
}

// The last row's padding may be missing; many writers leave it out.
bool UncompressedDataFits(std::span<const std::uint8_t> bytes, const Layout& layout) {
    const DibHeader& header = layout.header;
    const std::uint64_t lastRowBytes = (static_cast<std::uint64_t>(header.width) * header.bitCount + 7) / 8;
    // Every row but the last is counted with its padding. Three 24-bit pixels give rowBytes 12 and
    // lastRowBytes 9, so 2 rows need 12 + 9 = 21 bytes past pixelStart.
    const std::uint64_t needed = layout.rowBytes * static_cast<std::uint64_t>(header.height - 1) + lastRowBytes;
    // pixelStart is compared first, so the subtraction cannot wrap when the pixel offset lies past
    // the data.
    return layout.pixelStart <= bytes.size() && needed <= bytes.size() - layout.pixelStart;
}

// A 16- or 32-bit pixel as stored, little-endian; the caller has checked UncompressedDataFits.
std::uint32_t StoredPixel(const std::uint8_t* row, std::int64_t x, int bitCount) {
    const std::uint8_t* p = row + x * (bitCount / 8);
    std::uint32_t pixel = p[0] | static_cast<std::uint32_t>(p[1]) << 8;
    if (bitCount == 32) pixel |= static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    return pixel;
}

// Whether uncompressed bitfield pixels carry alpha: alpha 0 in every pixel is how
// writers say "no alpha". Read from the stored pixels, so that the picture is allocated
// once, with the right number of channels. The caller has checked UncompressedDataFits.
bool StoredAlphaUsed(std::span<const std::uint8_t> bytes, const Layout& layout) {
    const DibHeader& header = layout.header;
    const Channel alpha(header.masks[3]);
    // With no alpha mask, or at a depth that never uses bitfields, there is no stored alpha to
    // inspect.
    if (!alpha.present() || (header.bitCount != 16 && header.bitCount != 32)) return false;
    // Stops at the first pixel with non-zero alpha, so only an all-zero picture is read in full.
    for (std::int64_t row = 0; row < header.height; ++row) {
        const std::uint8_t* in = bytes.data() + layout.pixelStart + layout.rowBytes * row;
        for (std::int64_t x = 0; x < header.width; ++x)
            if (alpha(StoredPixel(in, x, header.bitCount)) != 0) return true;
    }
    return false;
}

// The caller has checked UncompressedDataFits.
void DecodeUncompressed(std::span<const std::uint8_t> bytes, const Layout& layout, gfx::Image& image) {
    const DibHeader& header = layout.header;
    // Masks are built at every depth. For 32-bit BI_RGB in a BMP file the alpha mask is 0, so the
    // fourth byte never reaches the result.
    const Channel red(header.masks[0]), green(header.masks[1]), blue(header.masks[2]), alpha(header.masks[3]);
    const int channels = image.channels();
    for (std::int64_t row = 0; row < header.height; ++row) {
        const std::uint8_t* in = bytes.data() + layout.pixelStart + layout.rowBytes * row;
        for (std::int64_t x = 0; x < header.width; ++x) {
            std::uint8_t* out = OutputPixel(image, header, row, x);
            switch (header.bitCount) {
                case 1:
                case 4:
                case 8: {
                    // Indices are packed most significant first. At 4 bits, x 3 is bit 12, so byte
                    // 1 shifted by 0 gives its low nibble. At 1 bit, x 10 reads byte 1 shifted by
                    // 5.
                    const std::uint64_t bit = static_cast<std::uint64_t>(x) * header.bitCount;
                    const int shift = 8 - header.bitCount - static_cast<int>(bit % 8);
                    const int index = (in[bit / 8] >> shift) & ((1 << header.bitCount) - 1);
                    PutColour(out, layout.palette[index]);
                    // Palette pixels carry no alpha. An RGBA image here is an icon, whose alpha
                    // ApplyIconMask overwrites afterwards.
                    if (channels == 4) out[3] = 255;
                    break;
                }
                case 24: {
                    const std::uint8_t* p = in + x * 3;
                    // The stored byte order is blue, green, red.
                    PutColour(out, {p[2], p[1], p[0]});
                    if (channels == 4) out[3] = 255;
                    break;
                }
                default: {
                    const std::uint32_t pixel = StoredPixel(in, x, header.bitCount);
                    PutColour(out, {red(pixel), green(pixel), blue(pixel)});
                    // When every stored alpha is 0, this writes 0, and for icons ApplyIconMask
                    // then overwrites it. A BMP file in that case has 3 channels and skips this
                    // line.
                    if (channels == 4) out[3] = alpha.present() ? alpha(pixel) : 255;
                    break;
                }
            }
        }
    }
}

// Run-length data: pairs of (count, index) and escapes 0 0 end of line, 0 1 end of
// bitmap, 0 2 dx dy move, 0 n absolute run of n pixels padded to an even byte count.
// A run that would step past the end of its row is damage: each pixel the data sets is
// then one of the picture's, so the work is bounded by the data and the picture's size.
// Without an image the data is only checked, runs passed over whole, so that damaged data
// is refused before the picture's memory is taken. False when the data is damaged.
bool DecodeRunLength(std::span<const std::uint8_t> bytes, const Layout& layout, gfx::Image* image) {
    const DibHeader& header = layout.header;
    const bool nibbles = header.bitCount == 4;
    ByteReader reader(bytes, layout.pixelStart);
    if (!reader.ok()) return false;
    std::int64_t x = 0, row = 0;
    // put writes one palette colour at the current position and advances x. It is only called when
    // an image is given.
    auto put = [&](int index) { PutColour(OutputPixel(*image, header, row, x++), layout.palette[index]); };
    // Reaching the last row without the end-of-bitmap escape still counts as success.
    while (row < header.height) {
        const int count = reader.u8();
        const int value = reader.u8();
        if (!reader.ok()) return false;
        if (count > 0) {
            // The count is compared with what is left of the row: width 10, x 8 and count 3 is
            // refused.
            if (count > header.width - x) return false;
            if (!image) {
                x += count;
                continue;
            }
            // RLE4 runs alternate the byte's high and low nibble, so a count of 3 with 0x12 gives
            // indices 1, 2, 1.
            for (int i = 0; i < count; ++i) put(nibbles ? (i % 2 == 0 ? value >> 4 : value & 0x0F) : value);
            continue;
        }
        switch (value) {
            case 0:
                x = 0;
                ++row;
                break;
            // Decoding ends here; rows not yet reached stay black.
            case 1: return true;
            case 2:
                // A delta move only advances the position. If it goes past the row's end, a
                // following run or absolute block fails the width checks. If it goes past the last
                // row, the loop ends.
                x += reader.u8();
                row += reader.u8();
                if (!reader.ok()) return false;
                break;
            default: {
                if (value > header.width - x) return false;
                // Absolute data is padded to an even number of bytes: 5 RLE4 pixels take 3 bytes
                // plus 1 of padding. The whole span must be present before any of it is read.
                const int dataBytes = nibbles ? (value + 1) / 2 : value;
                if (static_cast<std::size_t>(dataBytes + dataBytes % 2) > reader.remaining()) return false;
                if (!image) {
                    reader.skip(static_cast<std::size_t>(dataBytes + dataBytes % 2));
                    x += value;
                    break;
                }
                for (int i = 0; i < value; ++i) {
                    if (nibbles) {
                        if (i % 2 == 0) {
                            const int pair = reader.u8();
                            put(pair >> 4);
                            // An odd count leaves the last byte's low nibble unused.
                            if (i + 1 < value) put(pair & 0x0F);
                        }
                    } else {
                        put(reader.u8());
                    }
                }
                // Skips the padding byte.
                if (dataBytes % 2 == 1) reader.u8();
                break;
            }
        }
    }
    return true;
}

// Applies the icon's AND mask: bit 1 = transparent. A missing mask leaves every pixel opaque.
void ApplyIconMask(std::span<const std::uint8_t> bytes, const Layout& layout, gfx::Image& image) {
    const DibHeader& header = layout.header;
    // Mask rows hold 1 bit per pixel, padded to 4 bytes: width 20 gives 4 bytes a row.
    const std::uint64_t maskRowBytes = (static_cast<std::uint64_t>(header.width) + 31) / 32 * 4;
    // The mask lies directly after the colour rows.
    const std::uint64_t maskStart = layout.pixelStart + layout.rowBytes * static_cast<std::uint64_t>(header.height);
    // A mask that does not fit whole in the data is treated as absent.
    const bool maskPresent =
        maskStart <= bytes.size() && maskRowBytes * static_cast<std::uint64_t>(header.height) <= bytes.size() - maskStart;
    for (std::int64_t row = 0; row < header.height; ++row) {
        const std::uint8_t* in = maskPresent ? bytes.data() + maskStart + maskRowBytes * row : nullptr;
        for (std::int64_t x = 0; x < header.width; ++x) {
            // Mask bits run most significant first within each byte.
            const bool transparent = in && (in[x / 8] >> (7 - x % 8) & 1);
            OutputPixel(image, header, row, x)[3] = transparent ? 0 : 255;
        }
    }
}

}  // namespace

// Reads only the size field and the bit count, skipping width, height and planes: 6 bytes of them
// in the core header and 10 otherwise. Any size other than 12 is read with the longer layout.
int DibBitCount(std::span<const std::uint8_t> bytes, std::size_t headerPosition) {
    ByteReader reader(bytes, headerPosition);
    const std::uint32_t size = reader.u32();
    if (size == CoreHeaderSize) reader.skip(6);
    else reader.skip(10);
    const int bitCount = reader.u16();
    return reader.ok() ? bitCount : 0;
}

Decoded DecodeDib(std::span<const std::uint8_t> bytes, std::size_t headerPosition,
                  std::optional<std::size_t> pixelPosition, DibContainer container) {
    const std::string format = FormatOf(container);
    ByteReader reader(bytes, headerPosition);
    Layout layout;
    DibHeader& header = layout.header;
    if (auto refusal = ReadHeader(reader, container, header)) return std::move(*refusal);
    if (auto refusal = DepthAndCompressionRefusal(header, container)) return std::move(*refusal);
    const bool runLength = header.compression == BiRle8 || header.compression == BiRle4;
    if (container == DibContainer::Icon && runLength)
        return DecodeError::Unsupported(format + " compression " + CompressionName(header.compression));

    // Resumes at the end of the declared header, past any V4 or V5 fields that were not read.
    // Separate masks and then the palette lie here.
    reader = ByteReader(bytes, headerPosition + header.size);
    // Masks follow the header only when the header did not hold them: 3 for BI_BITFIELDS, 4 for
    // BI_ALPHABITFIELDS.
    if (header.compression == BiBitfields && !header.masksInHeader) {
        for (int i = 0; i < 3; ++i) header.masks[i] = reader.u32();
    } else if (header.compression == BiAlphaBitfields && !header.alphaMaskInHeader) {
        for (int i = 0; i < 4; ++i) header.masks[i] = reader.u32();
    }
    if (header.compression == BiRgb) {
        // Uncompressed 16-bit pixels are 5-5-5 and 32-bit pixels are 8-8-8; other depths never
        // consult the masks. For icons, 32-bit pixels also take their top byte as alpha.
        header.masks = header.bitCount == 16 ? std::array<std::uint32_t, 4>{0x7C00, 0x03E0, 0x001F, 0}
                                             : std::array<std::uint32_t, 4>{0xFF0000, 0x00FF00, 0x0000FF, 0};
        if (container == DibContainer::Icon && header.bitCount == 32) header.masks[3] = 0xFF000000;
    }
    if (!reader.ok()) return DecodeError::Damaged(format + " bitfield masks");

    // The palette; depths above 8 may carry one as a hint, which only moves the pixels.
    const std::size_t entrySize = header.size == CoreHeaderSize ? 3 : 4;
    // At 8 bits or fewer, a count of 0 or one above 2^depth means the full 2^depth entries (256 at
    // 8 bits). Above 8 bits, the stated count is read and discarded. The count is checked against
    // the bytes left before the loop, so a huge claimed count is refused instead of looped over.
    const std::uint64_t maxEntries = header.bitCount <= 8 ? std::uint64_t{1} << header.bitCount : 0;
    std::uint64_t entries = header.coloursUsed;
    if (header.bitCount <= 8 && (entries == 0 || entries > maxEntries)) entries = maxEntries;
    if (entries > reader.remaining() / entrySize) return DecodeError::Damaged(format + " palette");
    for (std::uint64_t i = 0; i < entries; ++i) {
        Colour colour;
        colour.b = reader.u8();
        colour.g = reader.u8();
        colour.r = reader.u8();
        if (entrySize == 4) reader.u8();
        // Entries past 256 are read but not kept.
        if (i < layout.palette.size()) layout.palette[i] = colour;
    }
    if (!reader.ok()) return DecodeError::Damaged(format + " palette");

    // A pixel offset given by the caller takes precedence over the position after the palette.
    layout.pixelStart = pixelPosition.value_or(reader.position());
    // Rows are padded to 32 bits: width 5 at 4 bits needs 20 bits and takes 4 bytes.
    layout.rowBytes = (static_cast<std::uint64_t>(header.width) * header.bitCount + 31) / 32 * 4;

    // Checked before allocating, so a short or damaged file cannot claim a huge picture's memory.
    if (!runLength && !UncompressedDataFits(bytes, layout)) return DecodeError::Damaged(format + " pixel data");
    // The walk without an image shows the run-length data is complete and stays inside the
    // picture.
    if (runLength && !DecodeRunLength(bytes, layout, nullptr)) return DecodeError::Damaged(format + " RLE pixel data");

    // Run-length pixels never carry alpha.
    const bool alphaFromPixels = !runLength && StoredAlphaUsed(bytes, layout);
    const bool icon = container == DibContainer::Icon;
    // Icons always get 4 channels for the mask; BMP files get 4 only when stored alpha is in use.
    gfx::Image image(static_cast<int>(header.width), static_cast<int>(header.height), icon || alphaFromPixels ? 4 : 3);
    if (runLength) {
        DecodeRunLength(bytes, layout, &image);  // checked above
    } else {
        DecodeUncompressed(bytes, layout, image);
    }
    // An icon whose pixels supplied their own alpha keeps it, and its mask is not read.
    if (icon && !alphaFromPixels) ApplyIconMask(bytes, layout, image);
    return image;
}

}  // namespace codec
