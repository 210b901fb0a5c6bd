/*
 * Recognises a picture's format from its leading bytes and hands the whole buffer to that format's
 * decoder. RecognisePicture tests signatures in a fixed order, and DecodePicture switches on its
 * answer, so both always agree on which decoder runs.
 */
#include "codec/decode_picture.h"

#include "codec/avif_decoder.h"
#include "codec/bmp_decoder.h"
#include "codec/gif_decoder.h"
#include "codec/ico_decoder.h"
#include "codec/jpeg_decoder.h"
#include "codec/png_decoder.h"
#include "codec/tga_decoder.h"
#include "codec/tiff_decoder.h"
#include "codec/webp_decoder.h"

namespace codec {

PictureFormat RecognisePicture(std::span<const std::uint8_t> bytes) {
    // The order of these tests decides the format for bytes that match two signatures; TGA comes
    // last because it has no signature of its own.
    if (LooksLikeIco(bytes)) return PictureFormat::Ico;
    if (LooksLikeBmp(bytes)) return PictureFormat::Bmp;
    if (LooksLikePng(bytes)) return PictureFormat::Png;
    if (LooksLikeJpeg(bytes)) return PictureFormat::Jpeg;
    if (LooksLikeWebp(bytes)) return PictureFormat::Webp;
    if (LooksLikeGif(bytes)) return PictureFormat::Gif;
    if (LooksLikeTiff(bytes)) return PictureFormat::Tiff;
    if (LooksLikeAvif(bytes)) return PictureFormat::Avif;
    if (LooksLikeTga(bytes)) return PictureFormat::Tga;
    return PictureFormat::Unknown;
}

Decoded DecodePicture(std::span<const std::uint8_t> bytes) {
    switch (RecognisePicture(bytes)) {
        case PictureFormat::Ico: return DecodeIco(bytes);
        case PictureFormat::Bmp: return DecodeBmp(bytes);
        case PictureFormat::Png: return DecodePng(bytes);
        case PictureFormat::Jpeg: return DecodeJpeg(bytes);
        case PictureFormat::Webp: return DecodeWebp(bytes);
        case PictureFormat::Gif: return DecodeGif(bytes);
        case PictureFormat::Tiff: return DecodeTiff(bytes);
        case PictureFormat::Avif: return DecodeAvif(bytes);
        case PictureFormat::Tga: return DecodeTga(bytes);
        case PictureFormat::Unknown: break;
    }
    // Reached only for Unknown.
    return DecodeError{};
}

}  // namespace codec
