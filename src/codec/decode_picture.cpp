#include "codec/decode_picture.h"

#include "codec/bmp_decoder.h"
#include "codec/ico_decoder.h"
#include "codec/jpeg_decoder.h"
#include "codec/png_decoder.h"

namespace codec {

gfx::Image DecodePicture(std::span<const std::uint8_t> bytes) {
    if (LooksLikeIco(bytes)) return DecodeIco(bytes);
    if (LooksLikeBmp(bytes)) return DecodeBmp(bytes);
    if (LooksLikePng(bytes)) return DecodePng(bytes);
    if (LooksLikeJpeg(bytes)) return DecodeJpeg(bytes);
    return {};
}

}  // namespace codec
