#pragma once
// Decodes a picture held in memory, recognising the format by its content, never by a
// file name. The decoders are tried in this order, and the first whose signature matches
// decides the outcome (a later decoder is not tried when it fails):
//   1. Windows icon  — reserved word 0, type word 1
//   2. BMP           — "BM" and both reserved words of the file header 0
//   3. PNG           — the 8-byte PNG signature
//   4. JPEG          — FF D8
//   5. WebP          — "RIFF", a size, "WEBP"
//   6. GIF           — "GIF87a" or "GIF89a"
//   7. TIFF          — "II" or "MM" and the number 42 (43 for BigTIFF)
//   8. AVIF          — an "ftyp" box naming the brand "avif" or "avis"
//   9. TGA           — no signature: a plausible header whose data fits in the bytes
// Any other content is refused. A file that carries the signatures of two formats goes to
// the one earlier in the list.
//
// The result is 3-channel RGB, or 4-channel RGBA (straight alpha) when the picture
// carries transparency. On failure the reason (codec/decode_error.h): not a picture of a
// format this program reads, damaged or truncated data (and where), a size over the pixel
// cap of codec/pixel_limits.h, or a variant of a format this program does not read. The
// bytes are only read, never kept, and only as far as the decoder needs them (nothing
// after a PNG's last row, for instance). The call writes nothing outside its result; it
// throws only std::bad_alloc, when memory for the picture cannot be had.

#include <cstdint>
#include <span>

#include "codec/decode_error.h"

namespace codec {

Decoded DecodePicture(std::span<const std::uint8_t> bytes);

// The format whose signature the bytes carry, by the order above: the decoder DecodePicture
// would use. Unknown when none matches, and then DecodePicture answers NotAPicture.
enum class PictureFormat { Unknown, Ico, Bmp, Png, Jpeg, Webp, Gif, Tiff, Avif, Tga };
PictureFormat RecognisePicture(std::span<const std::uint8_t> bytes);

}  // namespace codec
