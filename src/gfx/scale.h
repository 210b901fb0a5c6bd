#pragma once
// Scaled picture drawing with a smooth filter: area averaging where the picture shrinks
// along an axis, bilinear interpolation where it grows. The picture's colour channels are
// resampled (any alpha is ignored, as in DrawPicture) into the rectangle (x, y, w, h) of
// the target, clipped to it. Nothing is drawn when w ≤ 0 or h ≤ 0 or the picture is empty.
// Only the visible part of the rectangle is computed, so any 64-bit rectangle is safe.

#include <cstdint>

#include "gfx/image.h"

namespace gfx {

void DrawPictureScaled(Image& target, const Image& picture, std::int64_t x, std::int64_t y,
                       std::int64_t w, std::int64_t h);

}  // namespace gfx
