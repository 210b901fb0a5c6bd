/*
 * Draws the watched label and the duration badge on a preview frame, and works out where they
 * belong on a canvas of any size. Positions are given in preview coordinates, PreviewWidth ×
 * PreviewHeight: the label's top-left corner sits at (10, 10) and the badge's bottom-right corner
 * at (194, 108). HudOverlayRects maps both rectangles onto the canvas with MulDiv, and
 * DrawHudOverlay draws them scaled at those places.
 */
#include "core/list_view_overlay.h"

#include <algorithm>
#include <limits>

#include "gfx/draw.h"
#include "gfx/scale.h"

namespace core {
namespace {

// a × b / c in 128 bits, truncated and held within int64.
std::int64_t MulDiv(std::int64_t a, std::int64_t b, std::int64_t c) {
    // The product is formed in 128 bits, so two int64 factors cannot overflow before the division.
    // The quotient truncates toward zero, and a result outside int64 is clamped to its ends.
    const __int128 result = static_cast<__int128>(a) * b / c;
    return static_cast<std::int64_t>(std::clamp<__int128>(result, std::numeric_limits<std::int64_t>::min(),
                                                          std::numeric_limits<std::int64_t>::max()));
}

void DrawScaled(gfx::Image& canvas, const gfx::Image& picture, const OverlayRect& at) {
    // An empty picture, or a rectangle that shrank to zero width or height on a small canvas, is
    // skipped.
    if (picture.empty() || at.width <= 0 || at.height <= 0) return;
    gfx::DrawPictureScaled(canvas, picture, at.x, at.y, at.width, at.height);
}

}  // namespace

HudRects HudOverlayRects(std::int64_t width, std::int64_t height, std::int64_t lw, std::int64_t lh,
                         std::int64_t bw, std::int64_t bh) {
    HudRects rects;
    // Each value is scaled by canvas ÷ preview along its own axis. On a canvas twice the preview's
    // width, the label's x becomes 20 and its width 2 × lw.
    rects.watched = {MulDiv(width, 10, PreviewWidth), MulDiv(height, 10, PreviewHeight),
                     MulDiv(lw, width, PreviewWidth), MulDiv(lh, height, PreviewHeight)};
    // 194 − bw places the badge's right edge at x 194 in preview coordinates before scaling, as
    // DrawPreview places it unscaled.
    rects.badge = {MulDiv(194 - bw, width, PreviewWidth), MulDiv(108 - bh, height, PreviewHeight),
                   MulDiv(bw, width, PreviewWidth), MulDiv(bh, height, PreviewHeight)};
    return rects;
}

void DrawPreview(gfx::Image& preview, const gfx::Image& frame, const gfx::Image& watchedLabel,
                 const gfx::Image& durationBadge) {
    gfx::DrawPictureScaled(preview, frame, 0, 0, PreviewWidth, PreviewHeight);
    if (!durationBadge.empty())
        gfx::DrawPicture(preview, durationBadge, 194 - durationBadge.width(), 108 - durationBadge.height());
    // The watched label is drawn last, so it covers the badge where the two overlap.
    if (!watchedLabel.empty()) gfx::DrawPicture(preview, watchedLabel, 10, 10);
}

void DrawHudOverlay(gfx::Image& canvas, const gfx::Image& watchedLabel, const gfx::Image& durationBadge) {
    const HudRects rects = HudOverlayRects(canvas.width(), canvas.height(), watchedLabel.width(),
                                           watchedLabel.height(), durationBadge.width(), durationBadge.height());
    DrawScaled(canvas, watchedLabel, rects.watched);
    DrawScaled(canvas, durationBadge, rects.badge);
}

}  // namespace core
