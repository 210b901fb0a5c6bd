/*
 * Maps the two list-view marks from preview coordinates onto the full canvas and draws them, both
 * on the small preview and over the main canvas. DrawHudOverlay passes the canvas size and the
 * marks' own sizes to HudOverlayRects, then DrawScaled places each mark.
 */
#include "core/render/list_view_overlay.h"

#include <algorithm>
#include <limits>

#include "base/wide_arithmetic.h"
#include "gfx/draw.h"
#include "gfx/scale.h"

namespace core {
namespace {

void DrawScaled(gfx::Image& canvas, const gfx::Image& picture, const OverlayRect& at) {
    // A rectangle can come to 0 on a small picture: a 1-pixel-wide mark on a 100-pixel-wide canvas
    // gives 1 × 100 / 196 = 0.
    if (picture.empty() || at.width <= 0 || at.height <= 0) return;
    gfx::DrawPictureScaled(canvas, picture, at.x, at.y, at.width, at.height);
}

}  // namespace

HudRects HudOverlayRects(std::int64_t width, std::int64_t height, std::int64_t lw, std::int64_t lh,
                         std::int64_t bw, std::int64_t bh) {
    HudRects rects;
    rects.watched = {base::MulDiv(width, 10, PreviewWidth), base::MulDiv(height, 10, PreviewHeight),
                     base::MulDiv(lw, width, PreviewWidth), base::MulDiv(lh, height, PreviewHeight)};
    // Example: on 1960 × 1100, a 30 × 12 badge goes at (1640, 960), sized 300 × 120; its far
    // corner sits 2 preview pixels in from the edge.
    rects.badge = {base::MulDiv(194 - bw, width, PreviewWidth), base::MulDiv(108 - bh, height, PreviewHeight),
                   base::MulDiv(bw, width, PreviewWidth), base::MulDiv(bh, height, PreviewHeight)};
    return rects;
}

void DrawPreview(gfx::Image& preview, const gfx::Image& frame, const gfx::Image& watchedLabel,
                 const gfx::Image& durationBadge) {
    // The frame goes first so both marks land on top of it.
    gfx::DrawPictureScaled(preview, frame, 0, 0, PreviewWidth, PreviewHeight);
    if (!durationBadge.empty())
        gfx::DrawPicture(preview, durationBadge, 194 - durationBadge.width(), 108 - durationBadge.height());
    if (!watchedLabel.empty()) gfx::DrawPicture(preview, watchedLabel, 10, 10);
}

void DrawHudOverlay(gfx::Image& canvas, const gfx::Image& watchedLabel, const gfx::Image& durationBadge) {
    const HudRects rects = HudOverlayRects(canvas.width(), canvas.height(), watchedLabel.width(),
                                           watchedLabel.height(), durationBadge.width(), durationBadge.height());
    DrawScaled(canvas, watchedLabel, rects.watched);
    DrawScaled(canvas, durationBadge, rects.badge);
}

}  // namespace core
