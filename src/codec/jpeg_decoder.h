#pragma once
// JPEG decoding with libjpeg. Grey, YCbCr and RGB pictures come out as RGB. CMYK and YCCK
// pictures are decoded to CMYK and then turned into RGB per pixel as
//   red = cyan × black / 255, green = magenta × black / 255, blue = yellow × black / 255
// (truncating), with the channel values exactly as libjpeg delivers them, i.e. as stored
// in the file. Most CMYK JPEGs are written by Adobe software with the values inverted
// (255 = no ink); for those this product is already the right colour, so no inversion
// is applied, whatever the Adobe marker says.
//
// The result is always RGB. On failure the reason (codec/decode_error.h): damage when the
// data is damaged, ends before the last row (libjpeg would pad the rest with grey; we
// refuse the picture) or has scans that together would cost far more work than any real
// encoder's progression (many times the picture's size; see the budget in
// jpeg_decoder.cpp); a variant not read for another colour space; too large over the
// pixel cap. libjpeg's warnings and error texts are never printed.

#include <cstdint>
#include <span>

#include "codec/decode_error.h"

namespace codec {

// True when the bytes start with FF D8.
bool LooksLikeJpeg(std::span<const std::uint8_t> bytes);

Decoded DecodeJpeg(std::span<const std::uint8_t> bytes);

// The per-pixel CMYK to RGB rule above, for one channel.
constexpr std::uint8_t InkTimesBlack(std::uint8_t ink, std::uint8_t black) {
    return static_cast<std::uint8_t>(ink * black / 255);
}

}  // namespace codec
