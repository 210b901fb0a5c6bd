#pragma once
// The most compact PNG pixel layout that holds an RGB picture's exact colours: grey
// (colour type 0, 8 bits) when every pixel has red = green = blue; a palette (colour type
// 3) at the fewest bits a pixel that indexes it when there are 256 colours or fewer;
// else RGB (colour type 2, 8 bits a channel). A palette lists its colours in ascending
// order of their packed value (red + green × 256 + blue × 65536), so the same colours
// always give the same palette.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/image.h"

namespace codec {

struct PngPixelLayout {
    int colourType = 2;                 // 0 grey, 2 RGB, 3 palette
    int bitDepth = 8;                   // 1, 2, 4 or 8 (below 8 only with a palette)
    std::vector<std::uint8_t> palette;  // RGB triples, colour type 3 only
    std::size_t rowBytes = 0;           // of one packed row, without its filter byte
    int filterStep = 3;                 // bytes per pixel, at least 1: how far back a filter looks
};

// The layout for `rgb` (3 channels, not empty).
PngPixelLayout ChoosePngPixelLayout(const gfx::Image& rgb);

// Row y of `rgb` packed in `layout`, written to `out` (layout.rowBytes bytes; the bits
// past the last pixel of a row are 0).
void PackPngRow(const gfx::Image& rgb, int y, const PngPixelLayout& layout, std::uint8_t* out);

}  // namespace codec
