/*
 * Draws, blends and copies pixels between images, clipping each rectangle to the target before
 * touching any pixel. Place intersects the picture's rectangle with the target's bounds and works
 * out which picture pixel the first clipped one is. ForEachPlacedRow then passes each clipped row
 * to a per-row lambda, so DrawPicture and DrawPictureAlpha handle only in-bounds pointers.
 * FillBoxAlpha and Grab clip their own rectangles the same way, and all blending uses the integer
 * helpers of blend.h.
 */
#include "gfx/draw.h"

#include <algorithm>
#include <cstring>

#include "gfx/blend.h"

namespace gfx {
namespace {

// The part of a picture placed at (x, y) that lands on the target: the target rectangle
// and the matching picture offset.
struct Placement {
    Rect onTarget;
    std::int64_t sourceX = 0;
    std::int64_t sourceY = 0;
};

Placement Place(const Image& target, const Image& picture, std::int64_t x, std::int64_t y) {
    const Rect on = Rect::FromSize(x, y, picture.width(), picture.height()).intersect(Bounds(target));
    // The offset is how far clipping moved the top-left corner: a picture at x = −5 gets on.x0 = 0
    // and sourceX = 5, so its sixth column is drawn first.
    return {on, SaturatingSub(on.x0, x), SaturatingSub(on.y0, y)};
}

// Calls drawRow(out, in, width) for each row of the placed part: `out` at the row's first
// target pixel, `in` at the matching picture pixel, `width` pixels long.
template <typename DrawRow>
void ForEachPlacedRow(Image& target, const Image& picture, const Placement& p, DrawRow drawRow) {
    // The clipped width is at most the target's width, so it fits in an int.
    const auto width = static_cast<int>(p.onTarget.width());
    for (std::int64_t ty = p.onTarget.y0; ty < p.onTarget.y1; ++ty) {
        drawRow(target.pixel(static_cast<int>(p.onTarget.x0), static_cast<int>(ty)),
                picture.pixel(static_cast<int>(p.sourceX), static_cast<int>(p.sourceY + ty - p.onTarget.y0)), width);
    }
}

std::uint8_t ClampByte(int value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

}  // namespace

Rect Bounds(const Image& image) {
    return {0, 0, image.width(), image.height()};
}

void DrawPicture(Image& target, const Image& picture, std::int64_t x, std::int64_t y) {
    const Placement p = Place(target, picture, x, y);
    if (p.onTarget.empty()) return;
    const int tc = target.channels();
    const int sc = picture.channels();
    ForEachPlacedRow(target, picture, p, [tc, sc](std::uint8_t* out, const std::uint8_t* in, int width) {
        // With three channels on both sides a row is one contiguous run of bytes, so a single
        // memcpy copies it.
        if (tc == 3 && sc == 3) {
            std::memcpy(out, in, static_cast<std::size_t>(width) * 3);
            return;
        }
        // Stepping `in` by sc skips a picture's alpha byte, and stepping `out` by tc skips the
        // target's.
        for (int i = 0; i < width; ++i, out += tc, in += sc) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            if (tc == 4) out[3] = 255;
        }
    });
}

void DrawPictureAlpha(Image& target, const Image& picture, std::int64_t x, std::int64_t y,
                      int opacity) {
    const std::uint32_t o = ClampByte(opacity);
    const Placement p = Place(target, picture, x, y);
    // An opacity of 0, whether given or clamped up from a negative value, draws nothing.
    if (p.onTarget.empty() || o == 0) return;
    const int tc = target.channels();
    const int sc = picture.channels();
    ForEachPlacedRow(target, picture, p, [tc, sc, o](std::uint8_t* out, const std::uint8_t* in, int width) {
        for (int i = 0; i < width; ++i, out += tc, in += sc) {
            // For a 3-channel picture, ScaleAlpha(o, 255) returns o itself: o = 128 gives
            // Div255(32640) = (32640 + 1 + 127) >> 8 = 128.
            const std::uint32_t a = ScaleAlpha(o, sc == 4 ? in[3] : 255);
            if (tc == 3) {
                // Skipping saves three mixes; with a = 0, MixChannel would return the target
                // channel unchanged anyway.
                if (a == 0) continue;
                out[0] = MixChannel(in[0], out[0], a);
                out[1] = MixChannel(in[1], out[1], a);
                out[2] = MixChannel(in[2], out[2], a);
            } else {
                // The old target alpha is read first and out[3] is written last, because all three
                // colour channels need the value before it changes.
                const std::uint32_t t = out[3];
                out[0] = OverChannel(in[0], a, out[0], t);
                out[1] = OverChannel(in[1], a, out[1], t);
                out[2] = OverChannel(in[2], a, out[2], t);
                out[3] = OverAlpha(a, t);
            }
        }
    });
}

void FillBoxAlpha(Image& target, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h,
                  Rgba colour, int alpha) {
    const std::uint32_t a = ClampByte(alpha);
    const Rect on = Rect::FromSize(x, y, w, h).intersect(Bounds(target));
    if (on.empty() || a == 0) return;
    const int tc = target.channels();
    const auto width = static_cast<int>(on.width());
    // Each channel takes at most 256 values, so one lookup table per channel replaces the
    // per-pixel multiplies.
    std::uint8_t table[3][256];
    const std::uint8_t rgb[3] = {colour.r, colour.g, colour.b};
    for (int c = 0; c < 3; ++c)
        for (std::uint32_t v = 0; v < 256; ++v) table[c][v] = MixChannel(rgb[c], v, a);
    for (std::int64_t ty = on.y0; ty < on.y1; ++ty) {
        std::uint8_t* out = target.pixel(static_cast<int>(on.x0), static_cast<int>(ty));
        // Only three bytes are rewritten per pixel, and `out` steps by tc, so a fourth channel
        // keeps its value.
        for (int i = 0; i < width; ++i, out += tc) {
            out[0] = table[0][out[0]];
            out[1] = table[1][out[1]];
            out[2] = table[2][out[2]];
        }
    }
}

Image Grab(const Image& target, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) {
    // A non-positive size returns before any rectangle is built.
    if (w <= 0 || h <= 0) return {};
    const Rect on = Rect::FromSize(x, y, w, h).intersect(Bounds(target));
    if (on.empty()) return {};
    Image grabbed(static_cast<int>(on.width()), static_cast<int>(on.height()), target.channels());
    // Copies row by row because each grabbed row starts at column on.x0 of a different target row.
    for (int row = 0; row < grabbed.height(); ++row)
        std::memcpy(grabbed.row(row),
                    target.pixel(static_cast<int>(on.x0), static_cast<int>(on.y0) + row),
                    grabbed.stride());
    return grabbed;
}

}  // namespace gfx
