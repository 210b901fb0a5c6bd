#pragma once
// BMP files: a 14-byte file header ("BM", file size, two reserved words, pixel offset)
// followed by a device-independent bitmap; see dib_decoder.h for the variants read and
// how doubtful cases are treated. The result is RGB, or RGBA for bitfield pictures with
// a used alpha mask; on failure the reason (codec/decode_error.h), NotAPicture when the
// bytes are no BMP at all.

#include <cstdint>
#include <span>

#include "codec/decode_error.h"

namespace codec {

// True when the bytes start with "BM" and both reserved words of the file header are 0.
bool LooksLikeBmp(std::span<const std::uint8_t> bytes);

Decoded DecodeBmp(std::span<const std::uint8_t> bytes);

}  // namespace codec
