#pragma once
// PNG decoding with libpng. Every colour type and bit depth is read: 16-bit samples are
// reduced to 8 bits, palette and grey pictures are expanded to RGB, transparency (an
// alpha channel or a tRNS chunk) becomes an alpha channel, interlaced pictures are read
// whole. The result is RGB, or RGBA when the picture has transparency; an empty Image
// when the bytes are not a sound PNG or the size is over the pixel cap.
//
// Reading ends with the chunk that holds the last row (its checksum checked): compressed
// data after the rows is never inflated, and nothing after that chunk is read, so a
// damaged or missing tail after it does not matter.

#include <cstdint>
#include <span>

#include "gfx/image.h"

namespace codec {

// True when the bytes start with the 8-byte PNG signature.
bool LooksLikePng(std::span<const std::uint8_t> bytes);

gfx::Image DecodePng(std::span<const std::uint8_t> bytes);

}  // namespace codec
