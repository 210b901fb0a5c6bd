#pragma once
// PNG decoding with libpng. Every colour type and bit depth is read: 16-bit samples are
// reduced to 8 bits, palette and grey pictures are expanded to RGB, transparency (an
// alpha channel or a tRNS chunk) becomes an alpha channel, interlaced pictures are read
// whole. The result is RGB, or RGBA when the picture has transparency. On failure the
// reason (codec/decode_error.h): damage names the chunk where it was found ("PNG chunk
// IDAT"); a size over the pixel cap is told from IHDR before anything else is read.
// Text, colour profile and other chunks that are never shown are skipped unread.
//
// Reading ends with the chunk that holds the last row (its checksum checked): compressed
// data after the rows is never inflated, and nothing after that chunk is read, so a
// damaged or missing tail after it does not matter.

#include <cstdint>
#include <span>

#include "codec/decode_error.h"

namespace codec {

// True when the bytes start with the 8-byte PNG signature.
bool LooksLikePng(std::span<const std::uint8_t> bytes);

Decoded DecodePng(std::span<const std::uint8_t> bytes);

}  // namespace codec
