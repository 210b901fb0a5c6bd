#pragma once
// Drawing a line of text. (x, y) is the top-left corner of the line box (see font.h);
// everything is clipped to the target and any 64-bit position is safe. An empty string
// draws nothing.

#include <cstdint>
#include <string_view>

#include "gfx/colour.h"
#include "gfx/font.h"
#include "gfx/image.h"

namespace gfx {

// Transparent mode: only glyph pixels change, each channel mixed with the colour by the
// glyph's grey coverage c: (colour × c + target × (255 − c)) / 255. The colour is opaque
// (its alpha byte is ignored); no background is painted. Overlapping glyphs blend in turn.
void DrawTextTransparent(Image& target, Font& font, std::string_view utf8, std::int64_t x,
                         std::int64_t y, Rgba colour);

// All-channels mode, for a 4-channel target: every pixel of the line box on the target is
// written with `back`; every pixel with glyph coverage c > 0 (inside the line box or where
// a glyph overhangs it) gets front's red, green and blue and the alpha c × front.a / 255.
// Where glyphs overlap, the larger coverage counts. A 3-channel target is left alone.
void DrawTextAllChannels(Image& target, Font& font, std::string_view utf8, std::int64_t x,
                         std::int64_t y, Rgba front, Rgba back);

}  // namespace gfx
