#pragma once
// Unscaled drawing onto images: plain and alpha picture drawing, the alpha-blend box
// fill and grabbing. Coordinates are target pixels, origin top-left; every operation is
// clipped to the target, and any 64-bit position or size is safe (far outside = nothing).
// Targets are 3-channel (RGB) or 4-channel (RGBA, straight alpha) images.

#include <cstdint>

#include "gfx/colour.h"
#include "gfx/image.h"
#include "gfx/rect.h"

namespace gfx {

// The target's pixels as a rectangle at the origin.
Rect Bounds(const Image& image);

// Copies the picture's colour channels with its top-left at (x, y). A picture alpha
// channel is ignored; on a 4-channel target the alpha becomes 255.
void DrawPicture(Image& target, const Image& picture, std::int64_t x, std::int64_t y);

// Draws a 4-channel picture at (x, y) with an opacity factor (clamped to 0 … 255).
// 3-channel target: h = o × a / 255 and channel = (s × h + t × (255 − h)) / 255.
// 4-channel target: straight-alpha "over" (OverAlpha/OverChannel in blend.h) with the
// picture alpha scaled by the opacity first. A 3-channel picture counts as opaque.
void DrawPictureAlpha(Image& target, const Image& picture, std::int64_t x, std::int64_t y,
                      int opacity = 255);

// Alpha-blend fill of the rectangle (x, y, w, h): channel = (t × (255 − α) + c × α) / 255,
// α clamped to 0 … 255. The colour's own alpha byte is not used; a 4-channel target's
// alpha is left as it was.
void FillBoxAlpha(Image& target, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h,
                  Rgba colour, int alpha);

// A new image with the target's channels holding the part of the rectangle (x, y, w, h)
// that lies on the target; empty when nothing does (also for w ≤ 0 or h ≤ 0). Clipping
// the size to the target keeps a huge rectangle from ever making a huge image.
Image Grab(const Image& target, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h);

}  // namespace gfx
