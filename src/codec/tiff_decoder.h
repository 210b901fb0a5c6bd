#pragma once
// TIFF decoding with libtiff: the first page (directory) of the file, in every colour
// model, depth and compression libtiff's RGBA reader handles — grey and white-is-zero,
// palette, RGB, CMYK inks, YCbCr, CIE L*a*b*; 1 to 16 bits; strips or tiles; every
// orientation — and, read directly, 32-bit floating-point grey and RGB (0 to 1, clamped).
//
// Reductions to 8 bits: 16-bit samples as round(value × 255 / 65535), floating-point ones
// as round(value × 255); CMYK as red = (255 − cyan) × (255 − black) / 255 and so on,
// truncating — the JPEG decoder's rule, for inks stored as TIFF stores them (0 = none).
// Colour is taken as stored: a colour profile in the file is not applied.
//
// Transparency: an alpha sample (associated or not) gives RGBA with straight alpha; all
// other pictures are RGB. The size is checked against the pixel cap before any pixel
// memory is taken, and libtiff's own allocations are capped (a strip or tile buffer of
// more than MaxPixels × 8 bytes is refused). libtiff's messages are never printed.
//
// On failure the reason (codec/decode_error.h): a damaged or cut-short directory or
// image data, a variant not read (its compression or colour model named), too large.

#include <cstdint>
#include <span>

#include "codec/decode_error.h"

namespace codec {

// True when the bytes start with "II" 42 or "MM" 42 (classic TIFF), or with 43 in place
// of 42 (BigTIFF), in the byte order the first two bytes name.
bool LooksLikeTiff(std::span<const std::uint8_t> bytes);

Decoded DecodeTiff(std::span<const std::uint8_t> bytes);

}  // namespace codec
