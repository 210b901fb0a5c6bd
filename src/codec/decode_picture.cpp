#include "codec/decode_picture.h"

#include "codec/bmp_decoder.h"
#include "codec/ico_decoder.h"
#include "codec/jpeg_decoder.h"
#include "codec/png_decoder.h"

namespace codec {

PictureFormat RecognisePicture(std::span<const std::uint8_t> bytes) {
    if (LooksLikeIco(bytes)) return PictureFormat::Ico;
    if (LooksLikeBmp(bytes)) return PictureFormat::Bmp;
    if (LooksLikePng(bytes)) return PictureFormat::Png;
    if (LooksLikeJpeg(bytes)) return PictureFormat::Jpeg;
    return PictureFormat::Unknown;
}

Decoded DecodePicture(std::span<const std::uint8_t> bytes) {
    switch (RecognisePicture(bytes)) {
        case PictureFormat::Ico: return DecodeIco(bytes);
        case PictureFormat::Bmp: return DecodeBmp(bytes);
        case PictureFormat::Png: return DecodePng(bytes);
        case PictureFormat::Jpeg: return DecodeJpeg(bytes);
        case PictureFormat::Unknown: break;
    }
    return DecodeError{};
}

}  // namespace codec
