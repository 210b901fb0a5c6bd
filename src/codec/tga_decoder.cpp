/*
 * Decodes a TGA picture held in memory into an RGB or RGBA gfx::Image. DecodeTga first runs
 * LooksLikeTga, which parses the header with ReadHeader and checks that the header, identification
 * field, colour map and least pixel data fit in the bytes; it then builds the colour map with
 * ColourAt. ReadPixels walks the plain or run-length data, PixelReader turns each stored pixel
 * into a colour, and PixelPlacer writes it where the descriptor's row and pixel directions put it.
 * An RGBA result whose alpha is 0 everywhere is narrowed to RGB.
 */
#include "codec/tga_decoder.h"

#include <cstddef>
#include <optional>
#include <vector>

#include "codec/byte_reader.h"
#include "codec/pixel_limits.h"

namespace codec {
namespace {

constexpr std::size_t HeaderSize = 18;
// A packet's low seven bits hold its length less one, so a packet covers 1 to 128 pixels;
// leastDataBytes assumes every packet is that long.
constexpr std::int64_t PixelsPerRunPacket = 128;

enum class ImageKind { ColourMapped, TrueColour, Grey };

struct TgaHeader {
    std::uint8_t idLength = 0;
    bool hasMap = false;
    ImageKind kind = ImageKind::TrueColour;
    bool runLength = false;
    std::uint16_t mapFirst = 0;
    std::uint16_t mapLength = 0;
    int mapEntryBits = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    int pixelBits = 0;
    int alphaBits = 0;
    bool rightToLeft = false;
    bool topDown = false;

    // Rounds partial bytes up: 15-bit pixels take 2 bytes, 24-bit ones take 3.
    std::int64_t pixelBytes() const { return (pixelBits + 7) / 8; }
    std::int64_t mapEntryBytes() const { return (mapEntryBits + 7) / 8; }
    std::int64_t mapBytes() const { return hasMap ? std::int64_t{mapLength} * mapEntryBytes() : 0; }
    std::int64_t dataStart() const { return static_cast<std::int64_t>(HeaderSize) + idLength + mapBytes(); }
    // The least pixel data the picture needs: every pixel stored, or every pixel in runs
    // of the longest length.
    std::int64_t leastDataBytes() const {
        const std::int64_t pixels = width * height;  // both below 65536
        if (!runLength) return pixels * pixelBytes();
        // For 300 run-length pixels of 3 bytes: (300 + 127) / 128 = 3 packets of 1 + 3 bytes, 12
        // bytes in all, against 900 for plain data.
        return (pixels + PixelsPerRunPacket - 1) / PixelsPerRunPacket * (1 + pixelBytes());
    }
};

bool IsColourDepth(int bits) { return bits == 15 || bits == 16 || bits == 24 || bits == 32; }

std::optional<TgaHeader> ReadHeader(std::span<const std::uint8_t> bytes) {
    ByteReader reader(bytes);
    TgaHeader header;
    header.idLength = reader.u8();
    const std::uint8_t mapType = reader.u8();
    const std::uint8_t imageType = reader.u8();
    header.mapFirst = reader.u16();
    header.mapLength = reader.u16();
    header.mapEntryBits = reader.u8();
    reader.u16();  // the picture's place on a screen, of no use here
    reader.u16();
    header.width = reader.u16();
    header.height = reader.u16();
    header.pixelBits = reader.u8();
    const std::uint8_t descriptor = reader.u8();
    // One ok() check after all eighteen bytes covers a span shorter than the header; the map type
    // must be 0 or 1 and the descriptor's top two bits clear.
    if (!reader.ok() || mapType > 1 || (descriptor & 0xC0) != 0) return std::nullopt;
    header.hasMap = mapType == 1;
    // Types 9, 10 and 11 are the run-length forms of 1, 2 and 3: the low three bits pick the kind,
    // and the list below rejects other values with the same low bits, such as 17.
    header.runLength = imageType >= 9;
    switch (imageType & 7) {
        case 1: header.kind = ImageKind::ColourMapped; break;
        case 2: header.kind = ImageKind::TrueColour; break;
        case 3: header.kind = ImageKind::Grey; break;
        default: return std::nullopt;
    }
    if (imageType != 1 && imageType != 2 && imageType != 3 && imageType != 9 && imageType != 10 && imageType != 11)
        return std::nullopt;
    header.alphaBits = descriptor & 0x0F;
    // Bit 4 of the descriptor reverses each row's pixels; bit 5 puts the first stored row at the
    // top.
    header.rightToLeft = (descriptor & 0x10) != 0;
    header.topDown = (descriptor & 0x20) != 0;

    // A declared map needs an allowed entry depth and at least one entry, even when the kind does
    // not use it.
    if (header.hasMap && (!IsColourDepth(header.mapEntryBits) || header.mapLength == 0)) return std::nullopt;
    switch (header.kind) {
        case ImageKind::ColourMapped:
            if (!header.hasMap || (header.pixelBits != 8 && header.pixelBits != 16)) return std::nullopt;
            break;
        case ImageKind::TrueColour:
            if (!IsColourDepth(header.pixelBits)) return std::nullopt;
            break;
        case ImageKind::Grey:
            if (header.pixelBits != 8) return std::nullopt;
            break;
    }
    if (header.width == 0 || header.height == 0) return std::nullopt;
    return header;
}

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

// Truncates: 31 gives 255, and 16 gives 4080 / 31 = 131.
std::uint8_t FiveBitsToEight(unsigned value) { return static_cast<std::uint8_t>(value * 255 / 31); }

// One stored colour of `bits` bits at `p`, little-endian, blue first. `alphaBits` is what
// the descriptor counts: 0 leaves the colour opaque.
Rgba ColourAt(const std::uint8_t* p, int bits, int alphaBits) {
    Rgba colour;
    if (bits == 15 || bits == 16) {
        // Bits 10–14 are red, 5–9 green and 0–4 blue; bit 15 is read as alpha only for 16-bit
        // colours.
        const unsigned value = static_cast<unsigned>(p[0] | p[1] << 8);
        colour.r = FiveBitsToEight(value >> 10 & 31);
        colour.g = FiveBitsToEight(value >> 5 & 31);
        colour.b = FiveBitsToEight(value & 31);
        if (bits == 16 && alphaBits > 0) colour.a = (value & 0x8000) ? 255 : 0;
        return colour;
    }
    colour.b = p[0];
    colour.g = p[1];
    colour.r = p[2];
    if (bits == 32 && alphaBits > 0) colour.a = p[3];
    return colour;
}

// Matches the cases in which ColourAt reads alpha, so 15- and 24-bit sources decode as RGB
// whatever alphaBits counts.
bool CarriesAlpha(int bits, int alphaBits) { return alphaBits > 0 && (bits == 16 || bits == 32); }

// Turns stored pixels into colours: by the colour map, as grey, or as they are.
class PixelReader {
public:
    PixelReader(const TgaHeader& header, std::vector<Rgba> map) : header_(header), map_(std::move(map)) {}

    Rgba operator()(const std::uint8_t* p) const {
        switch (header_.kind) {
            case ImageKind::ColourMapped: {
                // The lower bound is tested before the unsigned subtraction, which would otherwise
                // wrap: with mapFirst 16 and 240 entries, indices 10 and 300 give opaque black and
                // index 20 gives map_[4].
                const unsigned index = header_.pixelBits == 8 ? p[0] : static_cast<unsigned>(p[0] | p[1] << 8);
                if (index < header_.mapFirst || index - header_.mapFirst >= map_.size()) return {0, 0, 0, 255};
                return map_[index - header_.mapFirst];
            }
            case ImageKind::Grey: return {p[0], p[0], p[0], 255};
            case ImageKind::TrueColour: break;
        }
        return ColourAt(p, header_.pixelBits, header_.alphaBits);
    }

private:
    const TgaHeader& header_;
    std::vector<Rgba> map_;
};

// Places the pixels in the order they are stored, by the rows' and pixels' direction.
class PixelPlacer {
public:
    // step_ is negative for right-to-left pixels, so out_ walks each row in stored order.
    PixelPlacer(const TgaHeader& header, gfx::Image& image)
        : header_(header), image_(image),
          step_(header.rightToLeft ? -static_cast<std::ptrdiff_t>(image.channels()) : image.channels()) {}

    bool full() const { return row_ == header_.height; }
    void place(const Rgba& colour) {
        // Without topDown the first stored row is the image's last: a 4-row picture fills y = 3,
        // 2, 1, 0; with rightToLeft each row starts at its last column.
        if (column_ == 0) {
            const int y = static_cast<int>(header_.topDown ? row_ : header_.height - 1 - row_);
            out_ = image_.pixel(header_.rightToLeft ? image_.width() - 1 : 0, y);
        }
        out_[0] = colour.r;
        out_[1] = colour.g;
        out_[2] = colour.b;
        if (image_.channels() == 4) out_[3] = colour.a;
        out_ += step_;
        // Wrapping column_ into the next row lets a run-length packet continue past a row's end.
        if (++column_ == header_.width) {
            column_ = 0;
            ++row_;
        }
    }

private:
    const TgaHeader& header_;
    gfx::Image& image_;
    std::ptrdiff_t step_;
    std::int64_t row_ = 0, column_ = 0;
    std::uint8_t* out_ = nullptr;
};

// Each pixel's bytes are skipped and checked with ok() before read sees them, so no pixel is read
// past the span; reading stops as soon as the placer is full.
std::optional<DecodeError> ReadPixels(std::span<const std::uint8_t> bytes, const TgaHeader& header,
                                      const PixelReader& read, PixelPlacer& placer) {
    const std::size_t pixelBytes = static_cast<std::size_t>(header.pixelBytes());
    ByteReader reader(bytes, static_cast<std::size_t>(header.dataStart()));
    if (!header.runLength) {
        // LooksLikeTga made sure that every pixel is there.
        while (!placer.full()) {
            const std::size_t at = reader.position();
            reader.skip(pixelBytes);
            if (!reader.ok()) return DecodeError::Damaged("TGA pixel data");
            placer.place(read(bytes.data() + at));
        }
        return std::nullopt;
    }
    while (!placer.full()) {
        const std::uint8_t packet = reader.u8();
        // The top bit picks the form: 0x83 is one pixel repeated 4 times, taking pixelBytes after
        // the packet byte; 0x03 is 4 stored pixels, taking 4 × pixelBytes.
        const int count = (packet & 0x7F) + 1;
        const bool repeated = (packet & 0x80) != 0;
        const std::size_t at = reader.position();
        reader.skip(repeated ? pixelBytes : pixelBytes * static_cast<std::size_t>(count));
        if (!reader.ok()) return DecodeError::Damaged("TGA run-length pixel data, cut short");
        // A packet that runs past the last pixel is cut there.
        for (int i = 0; i < count && !placer.full(); ++i)
            placer.place(read(bytes.data() + at + (repeated ? 0 : pixelBytes * static_cast<std::size_t>(i))));
    }
    return std::nullopt;
}

// An RGBA picture whose every alpha is 0 carries no transparency: its RGB.
gfx::Image WithoutUnusedAlpha(gfx::Image image) {
    const std::size_t count = static_cast<std::size_t>(image.width()) * image.height();
    const std::uint8_t* in = image.data();
    for (std::size_t i = 0; i < count; ++i)
        if (in[i * 4 + 3] != 0) return image;
    gfx::Image rgb(image.width(), image.height(), 3);
    std::uint8_t* out = rgb.data();
    for (std::size_t i = 0; i < count; ++i)
        for (int c = 0; c < 3; ++c) out[i * 3 + c] = in[i * 4 + c];
    return rgb;
}

}  // namespace

bool LooksLikeTga(std::span<const std::uint8_t> bytes) {
    const std::optional<TgaHeader> header = ReadHeader(bytes);
    if (!header) return false;
    const std::int64_t size = static_cast<std::int64_t>(bytes.size());
    // dataStart is compared before the subtraction, and with the sizes ReadHeader allows none of
    // these 64-bit values can overflow.
    return header->dataStart() <= size && header->leastDataBytes() <= size - header->dataStart();
}

Decoded DecodeTga(std::span<const std::uint8_t> bytes) {
    if (!LooksLikeTga(bytes)) return DecodeError{};
    // LooksLikeTga succeeded, so ReadHeader yields a header here.
    const TgaHeader header = *ReadHeader(bytes);
    if (auto refusal = SizeRefusal(header.width, header.height, "TGA header")) return std::move(*refusal);

    std::vector<Rgba> map;
    if (header.hasMap) {
        const std::size_t entryBytes = static_cast<std::size_t>(header.mapEntryBytes());
        // LooksLikeTga's dataStart check ensures all mapLength entries lie inside the bytes; they
        // take alpha from the descriptor's count as pixels do.
        const std::size_t mapStart = HeaderSize + header.idLength;
        map.reserve(header.mapLength);
        for (std::size_t i = 0; i < header.mapLength; ++i)
            map.push_back(ColourAt(bytes.data() + mapStart + i * entryBytes, header.mapEntryBits, header.alphaBits));
    }
    // Colour-mapped pictures carry alpha by their map entries' depth, true colour by the pixel
    // depth, grey never.
    const bool alpha = header.kind == ImageKind::ColourMapped ? CarriesAlpha(header.mapEntryBits, header.alphaBits)
                       : header.kind == ImageKind::TrueColour ? CarriesAlpha(header.pixelBits, header.alphaBits)
                                                              : false;
    gfx::Image image(static_cast<int>(header.width), static_cast<int>(header.height), alpha ? 4 : 3);
    const PixelReader read(header, std::move(map));
    PixelPlacer placer(header, image);
    if (auto refusal = ReadPixels(bytes, header, read, placer)) return std::move(*refusal);
    return alpha ? WithoutUnusedAlpha(std::move(image)) : image;
}

}  // namespace codec
