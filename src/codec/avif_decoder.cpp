/*
 * Decodes AVIF with libavif in two stages. The container is parsed under libavif's wide limits so
 * its stated size can be checked against the program's caps. The limits are then tightened to
 * those caps before the first image's AV1 data is decoded. The decoded planes are converted
 * straight into a gfx::Image's buffer as 8-bit RGB or RGBA. Failure turns libavif's result codes
 * into DecodeError reasons.
 */
#include "codec/avif_decoder.h"

#include <avif/avif.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "codec/pixel_limits.h"

namespace codec {
namespace {

// The deleter lets unique_ptr destroy the decoder on every return, including when std::bad_alloc
// is thrown.
struct DecoderDeleter {
    void operator()(avifDecoder* decoder) const { avifDecoderDestroy(decoder); }
};

// `part` names the stage, "container" or "image data". A truncated container thus reads "AVIF
// container, cut short". Running out of memory is thrown rather than reported as a damaged
// picture.
DecodeError Failure(avifResult result, const char* part) {
    const std::string where = std::string("AVIF ") + part;
    switch (result) {
        case AVIF_RESULT_TRUNCATED_DATA: return DecodeError::Damaged(where + ", cut short");
        case AVIF_RESULT_NO_CODEC_AVAILABLE: return DecodeError::Unsupported("AVIF pictures without an AV1 decoder");
        case AVIF_RESULT_NOT_IMPLEMENTED:
        case AVIF_RESULT_UNSUPPORTED_DEPTH: return DecodeError::Unsupported("AVIF features of a later version");
        case AVIF_RESULT_OUT_OF_MEMORY: throw std::bad_alloc();
        default: return DecodeError::Damaged(where);
    }
}

bool IsAvifBrand(const std::uint8_t* brand) {
    return std::memcmp(brand, "avif", 4) == 0 || std::memcmp(brand, "avis", 4) == 0;
}

}  // namespace

bool LooksLikeAvif(std::span<const std::uint8_t> bytes) {
    // The 16 bytes hold the box size, "ftyp", the major brand and its version.
    if (bytes.size() < 16 || std::memcmp(bytes.data() + 4, "ftyp", 4) != 0) return false;
    const std::size_t boxSize = static_cast<std::size_t>(bytes[0]) << 24 | static_cast<std::size_t>(bytes[1]) << 16 |
                                static_cast<std::size_t>(bytes[2]) << 8 | bytes[3];
    // The box size is read big-endian. A size below 16, including 0 or 1, or one past the end of
    // the bytes, means the bytes are not taken as AVIF.
    if (boxSize < 16 || boxSize > bytes.size()) return false;
    if (IsAvifBrand(bytes.data() + 8)) return true;
    // Compatible brands are read every four bytes up to the box's end. A box of size 24 checks
    // brands at 16 and 20 only.
    for (std::size_t at = 16; at + 4 <= boxSize; at += 4)  // after the major brand and its version
        if (IsAvifBrand(bytes.data() + at)) return true;
    return false;
}

Decoded DecodeAvif(std::span<const std::uint8_t> bytes) {
    // A default DecodeError is NotAPicture, so unrecognised bytes are refused as no picture at
    // all.
    if (!LooksLikeAvif(bytes)) return DecodeError{};
    const std::unique_ptr<avifDecoder, DecoderDeleter> decoder(avifDecoderCreate());
    if (!decoder) throw std::bad_alloc();
    decoder->maxThreads = 1;
    // Metadata boxes are skipped; nothing here reads them.
    decoder->ignoreExif = AVIF_TRUE;
    decoder->ignoreXMP = AVIF_TRUE;
    // Writers differ in which boxes they leave out; what is read is checked all the same.
    decoder->strictFlags = AVIF_STRICT_DISABLED;
    // The container is parsed within libavif's widest limits, so that a size over ours is
    // told with the size it claims; parsing allocates no pixels.
    decoder->imageDimensionLimit = 0;
    decoder->imageSizeLimit = AVIF_DEFAULT_IMAGE_SIZE_LIMIT;
    if (avifResult result = avifDecoderSetIOMemory(decoder.get(), bytes.data(), bytes.size()); result != AVIF_RESULT_OK)
        return Failure(result, "container");
    if (avifResult result = avifDecoderParse(decoder.get()); result != AVIF_RESULT_OK) return Failure(result, "container");
    // A refusal here ends decoding before any AV1 data is decoded or any pixels are allocated.
    if (auto refusal = SizeRefusal(decoder->image->width, decoder->image->height, "AVIF container"))
        return std::move(*refusal);
    // The AV1 data is decoded within our caps, whatever size its own headers give.
    decoder->imageDimensionLimit = MaxSide;
    decoder->imageSizeLimit = static_cast<std::uint32_t>(MaxPixels);
    if (avifResult result = avifDecoderNextImage(decoder.get()); result != AVIF_RESULT_OK)
        return Failure(result, "image data");

    const avifImage& decoded = *decoder->image;
    // The check is repeated because decoder->image now describes the decoded frame, whose size
    // need not match the container's.
    if (auto refusal = SizeRefusal(decoded.width, decoded.height, "AVIF image data")) return std::move(*refusal);
    const bool alpha = decoded.alphaPlane != nullptr;
    gfx::Image image(static_cast<int>(decoded.width), static_cast<int>(decoded.height), alpha ? 4 : 3);
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, &decoded);
    rgb.depth = 8;
    // The RGB format must agree with the channel count chosen for the image, 4 with alpha and 3
    // without.
    rgb.format = alpha ? AVIF_RGB_FORMAT_RGBA : AVIF_RGB_FORMAT_RGB;
    rgb.pixels = image.data();
    // libavif writes directly into the image's buffer, with its row stride, so no copy follows.
    rgb.rowBytes = static_cast<std::uint32_t>(image.stride());
    if (avifResult result = avifImageYUVToRGB(&decoded, &rgb); result != AVIF_RESULT_OK) return Failure(result, "image data");
    return image;
}

}  // namespace codec
