#pragma once
// TGA pictures, which carry no signature: an 18-byte header, an optional identification
// field, an optional colour map, then the pixels, plain or run-length encoded.
//
// Read: colour-mapped (8- or 16-bit indices into a map of 15-, 16-, 24- or 32-bit
// entries), true colour of 15, 16, 24 or 32 bits and 8-bit grey, each plain or
// run-length encoded (runs may cross rows); rows bottom-up or top-down and pixels left to
// right or right to left, as the header's descriptor says. 5-bit channels are scaled to
// 8 bits as value × 255 / 31, truncating. Indices past the colour map give opaque black.
//
// Transparency: 32-bit pixels (or map entries) carry alpha when the descriptor counts
// alpha bits, and 16-bit ones when it counts at least one (the top bit: 1 opaque); the
// result is then RGBA, unless every pixel's alpha is 0, which writers use for "no alpha":
// then it is opaque RGB. All other pictures are RGB.
//
// On failure the reason (codec/decode_error.h): NotAPicture when the header is not a
// plausible TGA header or the data it implies cannot fit in the bytes; damage for run-
// length data that ends before the last pixel; too large over the pixel cap.

#include <cstdint>
#include <span>

#include "codec/decode_error.h"

namespace codec {

// True when the bytes start with a plausible TGA header (a known image type with a pixel
// size it allows, a colour map where the type needs one, a size of at least 1 × 1) and
// the header, identification field, colour map and the least pixel data such a picture
// needs all fit in the bytes.
bool LooksLikeTga(std::span<const std::uint8_t> bytes);

Decoded DecodeTga(std::span<const std::uint8_t> bytes);

}  // namespace codec
