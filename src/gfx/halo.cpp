#include "gfx/halo.h"

#include <algorithm>
#include <vector>

#include "gfx/blend.h"
#include "gfx/draw.h"

namespace gfx {
namespace {

// Counts of pixels meeting a condition over any rectangle in constant time.
class AreaCounts {
public:
    template <typename Condition>
    AreaCounts(const Image& image, Condition condition)
        : width_(image.width() + 1), sums_(static_cast<std::size_t>(width_) * (image.height() + 1), 0) {
        for (int y = 0; y < image.height(); ++y) {
            const std::uint8_t* px = image.row(y);
            int rowSum = 0;
            for (int x = 0; x < image.width(); ++x, px += 4) {
                rowSum += condition(px[3]) ? 1 : 0;
                at(x + 1, y + 1) = at(x + 1, y) + rowSum;
            }
        }
    }
    // Pixels in [x0, x1) × [y0, y1); the bounds must lie within the image.
    int count(int x0, int y0, int x1, int y1) const {
        return at(x1, y1) - at(x0, y1) - at(x1, y0) + at(x0, y0);
    }

private:
    int& at(int x, int y) { return sums_[static_cast<std::size_t>(y) * width_ + x]; }
    int at(int x, int y) const { return sums_[static_cast<std::size_t>(y) * width_ + x]; }
    int width_;
    std::vector<int> sums_;
};

// The one colour of the glyph image's visible pixels, or false when they differ.
bool SharedColour(const Image& glyph, Rgba& colour) {
    bool found = false;
    for (int y = 0; y < glyph.height(); ++y) {
        const std::uint8_t* px = glyph.row(y);
        for (int x = 0; x < glyph.width(); ++x, px += 4) {
            if (px[3] == 0) continue;
            const Rgba here{px[0], px[1], px[2], 255};
            if (found && here != colour) return false;
            colour = here;
            found = true;
        }
    }
    return true;
}

}  // namespace

Image StampHaloReference(const Image& glyph, int border) {
    border = std::max(border, 0);
    Image halo(glyph.width(), glyph.height(), 4);
    for (int i = -border; i <= border; ++i)
        for (int j = -border; j <= border; ++j) DrawPictureAlpha(halo, glyph, i + border, j + border, 255);
    return halo;
}

Image StampHalo(const Image& glyph, int border) {
    border = std::max(border, 0);
    Rgba colour;
    if (glyph.channels() != 4 || !SharedColour(glyph, colour)) return StampHaloReference(glyph, border);
    const int w = glyph.width();
    const int h = glyph.height();
    Image halo(w, h, 4);
    if (halo.empty()) return halo;

    // "Over" with alpha 255 gives 255 whatever came before or after, and alpha 0 changes
    // nothing; with one shared colour the colour channels settle on it at the first
    // visible stamp and keep it (the colour rule then divides C × weight by weight).
    const AreaCounts opaque(glyph, [](std::uint8_t a) { return a == 255; });
    const AreaCounts visible(glyph, [](std::uint8_t a) { return a != 0; });
    const int reach = 2 * border;
    for (int y = 0; y < h; ++y) {
        std::uint8_t* out = halo.row(y);
        const int y0 = std::max(0, y - reach);
        for (int x = 0; x < w; ++x, out += 4) {
            const int x0 = std::max(0, x - reach);
            std::uint32_t alpha = 0;
            if (opaque.count(x0, y0, x + 1, y + 1) > 0) {
                alpha = 255;
            } else if (visible.count(x0, y0, x + 1, y + 1) > 0) {
                // Stamp (i, j) puts glyph pixel (x − border − i, y − border − j) here.
                for (int gx = x; gx >= x - reach; --gx) {
                    if (gx < 0) break;
                    for (int gy = y; gy >= y - reach && gy >= 0; --gy) {
                        const std::uint32_t a = glyph.pixel(gx, gy)[3];
                        if (a != 0) alpha = OverAlpha(a, alpha);
                    }
                }
            }
            if (alpha == 0) continue;
            out[0] = colour.r;
            out[1] = colour.g;
            out[2] = colour.b;
            out[3] = static_cast<std::uint8_t>(alpha);
        }
    }
    return halo;
}

}  // namespace gfx
