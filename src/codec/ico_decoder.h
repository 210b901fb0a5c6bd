#pragma once
// Windows icon files: a directory of pictures, each a device-independent bitmap with an
// AND mask (see dib_decoder.h) or an embedded PNG.
//
// One entry is decoded: of the entries whose width and height equal the first entry's,
// the one with the greatest colour depth, the earliest on a tie. Sizes come from the
// directory (0 meaning 256). The colour depth of an entry is the directory's bit-count
// field; when that is 0 (many writers leave it so) it is read from the embedded picture:
// the DIB header's bit count, or for a PNG its bit depth times its samples per pixel.
//
// The result is RGBA for DIB entries, RGB or RGBA for PNG entries. On failure the reason
// (codec/decode_error.h): a damaged directory, or why the chosen entry failed (no other
// entry is tried); NotAPicture when the bytes are no icon at all.

#include <cstdint>
#include <span>

#include "codec/decode_error.h"

namespace codec {

// True when the bytes start with the reserved word 0 and the type word 1 (icon).
bool LooksLikeIco(std::span<const std::uint8_t> bytes);

Decoded DecodeIco(std::span<const std::uint8_t> bytes);

}  // namespace codec
