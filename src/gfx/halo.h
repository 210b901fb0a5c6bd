#pragma once
// The outline halo: a 4-channel glyph image grown by `border` pixels in every direction,
// diagonals included (a square neighbourhood).
//
// The halo is defined by stamping: start from a transparent black image of the glyph
// image's size and draw the glyph image onto it with alpha ("over", opacity 255) at
// (i + border, j + border) for i from −border to +border (outer loop) and j likewise
// (inner loop): (2 × border + 1)² stamps. So halo pixel (X, Y) folds the glyph pixels
// (X − border − i, Y − border − j) in that order.
//
// Both functions take a glyph image whose coloured pixels all share one colour (as the
// all-channels text mode makes them) and return a new image of the same size; a border
// below 0 counts as 0.

#include "gfx/image.h"

namespace gfx {

// The stamping loop itself: (2 × border + 1)² alpha draws. Slow; the reference.
Image StampHaloReference(const Image& glyph, int border);

// The same bytes as StampHaloReference, computed per pixel: alpha 255 in a neighbourhood
// settles a pixel at once, a neighbourhood without coverage leaves it transparent, and only
// the pixels between fold the "over" alpha rule through the neighbourhood in stamp order.
Image StampHalo(const Image& glyph, int border);

}  // namespace gfx
