/*
 * Recognises a BMP by its 14-byte file header and hands the bitmap after it to the shared DIB
 * decoder. It passes the header size, the pixel offset the header states, and that the bitmap came
 * from a BMP file.
 */
#include "codec/bmp_decoder.h"

#include "codec/byte_reader.h"
#include "codec/dib_decoder.h"

namespace codec {

namespace {
constexpr std::size_t FileHeaderSize = 14;
}

bool LooksLikeBmp(std::span<const std::uint8_t> bytes) {
    ByteReader reader(bytes);
    const std::uint8_t b = reader.u8();
    const std::uint8_t m = reader.u8();
    reader.u32();  // file size, often wrong in the wild, so never trusted
    const std::uint16_t reserved1 = reader.u16();
    const std::uint16_t reserved2 = reader.u16();
    // The reads cover 10 bytes, so a shorter input makes ok() false and is not taken for a BMP.
    return reader.ok() && b == 'B' && m == 'M' && reserved1 == 0 && reserved2 == 0;
}

Decoded DecodeBmp(std::span<const std::uint8_t> bytes) {
    if (!LooksLikeBmp(bytes)) return DecodeError{};
    // The pixel offset sits at byte 10, after "BM", the file size and the two reserved words.
    ByteReader reader(bytes, 10);
    const std::uint32_t pixelOffset = reader.u32();
    // A file that passes LooksLikeBmp but ends before byte 14 is reported as damaged, not as
    // NotAPicture.
    if (!reader.ok()) return DecodeError::Damaged("BMP file header");
    return DecodeDib(bytes, FileHeaderSize, pixelOffset, DibContainer::BmpFile);
}

}  // namespace codec
