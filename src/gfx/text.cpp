/*
 * Draws a shaped line of text in two modes, both driven by Font::forEachGlyph. That call is given
 * the target's extent in line-box coordinates and reports each glyph's bitmap with its offset in
 * the line box. Transparent mode blends each covered pixel's colour channels straight into the
 * target. All-channels mode first gathers the whole line's coverage into a buffer the size of the
 * target, then rewrites target pixels. Covered pixels get the front colour with scaled alpha, and
 * uncovered ones inside the measured line box get the back colour.
 */
#include "gfx/text.h"

#include <algorithm>
#include <vector>

#include "gfx/blend.h"
#include "gfx/draw.h"

namespace gfx {
namespace {

// Calls `visit(targetPixel, coverage)` for every pixel of a glyph bitmap placed at
// (left, top) in target coordinates that lies on the target and has coverage.
template <typename Visit>
void ForEachCoveredPixel(Image& target, std::int64_t left, std::int64_t top, const GlyphBitmap& glyph,
                         Visit visit) {
    // Clipping the glyph rectangle to the target keeps every visited pixel on the target, and
    // keeps the coverage offsets (ty − top, tx − left) inside the bitmap.
    const Rect on = Rect::FromSize(left, top, glyph.width, glyph.height).intersect(Bounds(target));
    if (on.empty()) return;
    const int channels = target.channels();
    for (std::int64_t ty = on.y0; ty < on.y1; ++ty) {
        // Start of this row's visible coverage: bitmap row ty − top, skipping the on.x0 − left
        // columns clipped off at the left.
        const std::uint8_t* coverage = glyph.coverage.data() + (ty - top) * glyph.width + (on.x0 - left);
        std::uint8_t* out = target.pixel(static_cast<int>(on.x0), static_cast<int>(ty));
        // Pixels with zero coverage skip the callback and stay unchanged.
        for (std::int64_t tx = on.x0; tx < on.x1; ++tx, ++coverage, out += channels)
            if (*coverage != 0) visit(out, *coverage);
    }
}

// The target's bounds in line-box coordinates of a line drawn at (x, y).
Rect TargetInLineBox(const Image& target, std::int64_t x, std::int64_t y) {
    // The target spans [0, width) in its own coordinates, so in a line box whose origin is (x, y)
    // it spans [−x, width − x): with x = 10 and width 100, that is [−10, 90).
    return {SaturatingSub(0, x), SaturatingSub(0, y), SaturatingSub(target.width(), x),
            SaturatingSub(target.height(), y)};
}

}  // namespace

void DrawTextTransparent(Image& target, Font& font, std::string_view utf8, std::int64_t x,
                         std::int64_t y, Rgba colour) {
    // Each glyph reported in line-box coordinates is placed on the target at (x + left, y + top).
    font.forEachGlyph(utf8, TargetInLineBox(target, x, y),
                      [&](std::int64_t left, std::int64_t top, const GlyphBitmap& glyph) {
                          ForEachCoveredPixel(target, SaturatingAdd(x, left), SaturatingAdd(y, top), glyph,
                                              [&](std::uint8_t* px, std::uint32_t c) {
                                                  // Only the three colour channels are mixed; a fourth
                                                  // channel on the target is left untouched.
                                                  px[0] = MixChannel(colour.r, px[0], c);
                                                  px[1] = MixChannel(colour.g, px[1], c);
                                                  px[2] = MixChannel(colour.b, px[2], c);
                                              });
                      });
}

void DrawTextAllChannels(Image& target, Font& font, std::string_view utf8, std::int64_t x,
                         std::int64_t y, Rgba front, Rgba back) {
    // Only 4-channel targets are drawn on; an empty string or target returns before the width ×
    // height coverage buffer is allocated.
    if (target.channels() != 4 || utf8.empty() || target.empty()) return;
    // Coverage of the whole line on the target first, so that overlaps take the maximum.
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(target.width()) * target.height(), 0);
    font.forEachGlyph(utf8, TargetInLineBox(target, x, y),
                      [&](std::int64_t left, std::int64_t top, const GlyphBitmap& glyph) {
                          const std::int64_t gx = SaturatingAdd(x, left);
                          const std::int64_t gy = SaturatingAdd(y, top);
                          const Rect on = Rect::FromSize(gx, gy, glyph.width, glyph.height).intersect(Bounds(target));
                          for (std::int64_t ty = on.y0; ty < on.y1; ++ty)
                              for (std::int64_t tx = on.x0; tx < on.x1; ++tx) {
                                  // Clipping to the target keeps tx and ty in range, so ty × width
                                  // + tx lies within the buffer.
                                  std::uint8_t& c = coverage[ty * target.width() + tx];
                                  c = std::max(c, glyph.coverage[(ty - gy) * glyph.width + (tx - gx)]);
                              }
                      });
    // The background box comes from measure, not from the glyph extents: it is the area filled
    // with back, while glyph overhangs outside it are still drawn from coverage.
    const TextSize size = font.measure(utf8);
    const Rect box = Rect::FromSize(x, y, size.width, size.height);
    const std::uint32_t frontAlpha = front.a;
    for (int ty = 0; ty < target.height(); ++ty) {
        std::uint8_t* out = target.row(ty);
        const std::uint8_t* c = coverage.data() + static_cast<std::size_t>(ty) * target.width();
        // The box edges are 64-bit and may lie far off the target; comparing them with the int
        // coordinates directly needs no clamping.
        const bool rowInBox = ty >= box.y0 && ty < box.y1;
        for (int tx = 0; tx < target.width(); ++tx, out += 4) {
            if (c[tx] != 0) {
                out[0] = front.r;
                out[1] = front.g;
                out[2] = front.b;
                // Coverage scales front's alpha while the colour is written unscaled: c = 128 with
                // front.a = 255 gives 128, and c = 255 keeps front.a.
                out[3] = static_cast<std::uint8_t>(Div255(c[tx] * frontAlpha));
            } else if (rowInBox && tx >= box.x0 && tx < box.x1) {
                out[0] = back.r;
                out[1] = back.g;
                out[2] = back.b;
                out[3] = back.a;
            }
        }
    }
}

}  // namespace gfx
