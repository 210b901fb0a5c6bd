/*
 * Decodes a Windows icon by reading its directory of 16-byte entries with ByteReader and building
 * Entry records that point into the input bytes. It then picks one entry by ColourDepth, which
 * takes the directory's bit count or otherwise peeks at the embedded PNG's IHDR or the DIB header.
 * The chosen bytes go to DecodePng or DecodeDib according to their own signature. Entry spans
 * borrow from the input, which must outlive the decode.
 */
#include "codec/ico_decoder.h"

#include <vector>

#include "codec/byte_reader.h"
#include "codec/dib_decoder.h"
#include "codec/png_decoder.h"

namespace codec {
namespace {

// data is a subspan of the caller's bytes, not a copy.
struct Entry {
    int width = 0;
    int height = 0;
    int directoryBitCount = 0;
    std::span<const std::uint8_t> data;
};

// Follows the PNG colour type codes; an unknown type gives 0 samples, so depth 0, which never
// beats another entry.
int SamplesPerPixel(int pngColourType) {
    switch (pngColourType) {
        case 0: return 1;  // grey
        case 2: return 3;  // RGB
        case 3: return 1;  // palette
        case 4: return 2;  // grey + alpha
        case 6: return 4;  // RGBA
        default: return 0;
    }
}

int EmbeddedBitCount(std::span<const std::uint8_t> data) {
    if (LooksLikePng(data)) {
        // IHDR is the first chunk: length, "IHDR", width, height, bit depth, colour type.
        ByteReader reader(data, 24);
        // Offset 24 is the 8-byte signature plus IHDR's length, type, width and height fields of 4
        // bytes each. An 8-bit RGBA PNG gives 8 × 4 = 32, and an 8-bit palette PNG gives 8.
        const int bitDepth = reader.u8();
        const int colourType = reader.u8();
        // A PNG too short to hold these bytes counts as depth 0.
        return reader.ok() ? bitDepth * SamplesPerPixel(colourType) : 0;
    }
    return DibBitCount(data, 0);
}

int ColourDepth(const Entry& entry) {
    return entry.directoryBitCount != 0 ? entry.directoryBitCount : EmbeddedBitCount(entry.data);
}

}  // namespace

bool LooksLikeIco(std::span<const std::uint8_t> bytes) {
    ByteReader reader(bytes);
    const std::uint16_t reserved = reader.u16();
    const std::uint16_t type = reader.u16();
    return reader.ok() && reserved == 0 && type == 1;
}

Decoded DecodeIco(std::span<const std::uint8_t> bytes) {
    if (!LooksLikeIco(bytes)) return DecodeError{};
    ByteReader reader(bytes, 4);
    const std::uint16_t count = reader.u16();
    constexpr std::size_t DirectoryEntrySize = 16;
    // The remaining bytes are divided rather than the count multiplied; 3 entries need 48 bytes
    // after the 6-byte header.
    if (!reader.ok() || count == 0 || reader.remaining() / DirectoryEntrySize < count)
        return DecodeError::Damaged("ICO directory");

    std::vector<Entry> entries;
    entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        Entry entry;
        const int width = reader.u8();
        const int height = reader.u8();
        reader.skip(4);  // colour count, reserved, planes
        entry.directoryBitCount = reader.u16();
        const std::uint32_t size = reader.u32();
        const std::uint32_t offset = reader.u32();
        if (!reader.ok()) return DecodeError::Damaged("ICO directory");
        // A byte cannot hold 256, so 0 stands for it.
        entry.width = width == 0 ? 256 : width;
        entry.height = height == 0 ? 256 : height;
        // The bound is written as a difference so offset + size cannot overflow. In a 1000-byte
        // file, offset 900 with size 200 is refused because 200 > 100.
        if (offset >= bytes.size() || size > bytes.size() - offset) return DecodeError::Damaged("ICO directory");
        entry.data = bytes.subspan(offset, size);
        entries.push_back(entry);
    }

    // The directory has at least one entry here, since a count of 0 was refused above.
    const Entry& first = entries.front();
    const Entry* chosen = &first;
    int chosenDepth = ColourDepth(first);
    for (const Entry& entry : entries) {
        if (entry.width != first.width || entry.height != first.height) continue;
        const int depth = ColourDepth(entry);
        if (depth > chosenDepth) {
            chosen = &entry;
            chosenDepth = depth;
        }
    }

    // The format is decided by the entry's own bytes; the directory says nothing about it.
    if (LooksLikePng(chosen->data)) return DecodePng(chosen->data);
    return DecodeDib(chosen->data, 0, std::nullopt, DibContainer::Icon);
}

}  // namespace codec
