#pragma once
// WebP decoding with libwebp: lossy and lossless pictures, with or without an alpha
// channel, and the first frame of an animation (drawn on the animation's canvas, which
// gives the picture its size; what the frame leaves uncovered is transparent). Of an
// animation nothing after the first frame is read.
//
// The result is RGBA when the file says it carries alpha (or a first frame leaves part of
// the canvas uncovered), else RGB. Colour is taken as stored: a colour profile in the file
// is not applied, as for JPEG pictures. The size is read from the header
// (WebPGetFeatures) and checked against the pixel cap before anything is decoded. On
// failure the reason (codec/decode_error.h): damaged or cut-short data, a feature this
// libwebp does not read, too large.

#include <cstdint>
#include <span>

#include "codec/decode_error.h"

namespace codec {

// True when the bytes start with "RIFF", four bytes of size, then "WEBP".
bool LooksLikeWebp(std::span<const std::uint8_t> bytes);

Decoded DecodeWebp(std::span<const std::uint8_t> bytes);

}  // namespace codec
