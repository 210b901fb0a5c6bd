#pragma once
// The list-view overlay: a "watched" label and a duration badge as a video site's list
// lays them over a thumbnail. The preview panel shows the frame squeezed to 196 × 110
// with both marks at their own size; the HUD lays the same marks over the full-size frame,
// enlarged by the ratio between the picture and 196 × 110 along each axis.

#include <cstdint>

#include "gfx/image.h"

namespace core {

inline constexpr int PreviewWidth = 196;
inline constexpr int PreviewHeight = 110;

// A scaled picture's place on the main canvas (pixels).
struct OverlayRect {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool operator==(const OverlayRect&) const = default;
};

struct HudRects {
    OverlayRect watched;
    OverlayRect badge;
    bool operator==(const HudRects&) const = default;
};

// The overlay rectangles on a width × height picture for a watched label of lw × lh and a
// badge of bw × bh, each value multiplied first and divided last, remainders dropped:
// label at (W × 10 / 196, H × 10 / 110) sized (lw × W / 196, lh × H / 110); badge at
// ((194 − bw) × W / 196, (108 − bh) × H / 110) sized (bw × W / 196, bh × H / 110).
// Products are taken in 128 bits, so any 64-bit sizes are safe.
HudRects HudOverlayRects(std::int64_t width, std::int64_t height, std::int64_t lw, std::int64_t lh,
                         std::int64_t bw, std::int64_t bh);

// Draws `frame` squeezed into the whole preview (aspect ratio not kept), then the badge at
// (194 − bw, 108 − bh) and the watched label at (10, 10), unscaled. Empty pictures draw
// nothing.
void DrawPreview(gfx::Image& preview, const gfx::Image& frame, const gfx::Image& watchedLabel,
                 const gfx::Image& durationBadge);

// Lays both marks, enlarged, over the canvas (W × H = the canvas size). A mark whose
// scaled width or height comes to 0, or which has no pixels, is not drawn.
void DrawHudOverlay(gfx::Image& canvas, const gfx::Image& watchedLabel, const gfx::Image& durationBadge);

}  // namespace core
