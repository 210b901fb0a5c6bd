#pragma once
// Decoding of a device-independent bitmap: the picture inside a BMP file and inside a
// Windows icon entry. Both front ends (bmp_decoder, ico_decoder) share it.
//
// Headers: BITMAPCOREHEADER (12 bytes) and BITMAPINFOHEADER (40) with its V2 (52),
// V3 (56), V4 (108) and V5 (124) extensions. Depths 1, 4, 8, 16, 24, 32; uncompressed,
// RLE8, RLE4, BI_BITFIELDS and BI_ALPHABITFIELDS; bottom-up and top-down rows.
//
// Choices where files disagree in practice:
//   - Palette indices past the stored palette give black.
//   - RLE pixels that the data never sets (delta moves, early end of line or bitmap) are
//     black; a run past the end of its row is damage, and so is data that ends before
//     the end-of-bitmap mark and before the last row.
//   - Uncompressed 16- and 32-bit data without bitfields is 5-5-5 and 8-8-8: the fourth
//     byte of a 32-bit BI_RGB pixel is ignored, as most writers leave it undefined.
//   - Bitfields with a non-zero alpha mask give an alpha channel, unless every pixel's
//     alpha is 0, which writers use for "no alpha"; then the result is opaque RGB.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "codec/decode_error.h"

namespace codec {

enum class DibContainer {
    BmpFile,  // pixels at the file header's offset; the result is RGB or RGBA
    Icon,     // the header's height counts the colour bitmap and the 1-bit AND mask below it;
              // the result is RGBA: 32-bit entries use their alpha, others (and 32-bit
              // entries whose alpha is all 0) are transparent where the mask bit is 1
};

// `bytes` holds the DIB header at `headerPosition`. `pixelPosition`, when given, is where
// the pixel data starts; otherwise it follows the header, bitfield masks and palette.
// On failure the reason (codec/decode_error.h), naming the part as "BMP …" or "ICO …" by
// the container: damage, a variant not read, or a size over the pixel cap.
Decoded DecodeDib(std::span<const std::uint8_t> bytes, std::size_t headerPosition,
                  std::optional<std::size_t> pixelPosition, DibContainer container);

// The bit count stored in the DIB header at `headerPosition`, 0 when unreadable.
int DibBitCount(std::span<const std::uint8_t> bytes, std::size_t headerPosition);

}  // namespace codec
