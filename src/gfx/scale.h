#pragma once
// Scaled picture drawing with a smooth filter: area averaging where the picture shrinks
// along an axis, bilinear interpolation where it grows. Where it shrinks (or keeps its size)
// along both axes, every target pixel is the mean of the picture area it covers, partly
// covered pixels weighing by the part covered, within one unit of the exact mean. The
// picture's colour channels are resampled (any alpha is ignored, as in DrawPicture) into
// the rectangle (x, y, w, h) of the target, clipped to it. Nothing is drawn when w ≤ 0 or h ≤ 0 or the picture is empty.
// Only the visible part of the rectangle is computed, so any 64-bit rectangle is safe.

#include <cstdint>

#include "gfx/image.h"
#include "gfx/rect.h"

namespace gfx {

void DrawPictureScaled(Image& target, const Image& picture, std::int64_t x, std::int64_t y,
                       std::int64_t w, std::int64_t h);

// The same, drawing only the target pixels inside `clip` (target coordinates); each gets the
// value the whole drawing gives it.
void DrawPictureScaled(Image& target, const Image& picture, std::int64_t x, std::int64_t y,
                       std::int64_t w, std::int64_t h, const Rect& clip);

}  // namespace gfx
