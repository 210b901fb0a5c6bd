#pragma once
// Decodes a picture held in memory, recognising the format by its content, never by a
// file name. The decoders are tried in this order, and the first whose signature matches
// decides the outcome (a later decoder is not tried when it fails):
//   1. Windows icon  — reserved word 0, type word 1
//   2. BMP           — "BM" and both reserved words of the file header 0
//   3. PNG           — the 8-byte PNG signature
//   4. JPEG          — FF D8
// Any other content (TGA and TIFF included) is refused.
//
// The result is 3-channel RGB, or 4-channel RGBA (straight alpha) when the picture
// carries transparency. Failure — unknown format, damaged or truncated data, a size over
// the pixel cap of codec/pixel_limits.h — is an empty Image. The bytes are only read,
// never kept; the call neither throws nor writes anything outside its result.

#include <cstdint>
#include <span>

#include "gfx/image.h"

namespace codec {

gfx::Image DecodePicture(std::span<const std::uint8_t> bytes);

// The format whose signature the bytes carry, by the order above: the decoder DecodePicture
// would use. Unknown when none matches. So an empty result of DecodePicture means damaged
// (or too large) data when this names a format, and a format without a decoder otherwise.
enum class PictureFormat { Unknown, Ico, Bmp, Png, Jpeg };
PictureFormat RecognisePicture(std::span<const std::uint8_t> bytes);

}  // namespace codec
