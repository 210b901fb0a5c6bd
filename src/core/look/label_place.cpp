/*
 * Places the label's line box and clamps the drawn Border and Alpha to their ranges, so that the
 * renderer and the measuring check share one rule.
 */
#include "core/look/label_place.h"

#include <algorithm>

#include "base/wide_arithmetic.h"
#include "core/look/anchor.h"

namespace core {

int DrawnBorder(std::int64_t border) { return static_cast<int>(std::clamp(border, BorderMin, BorderMax)); }

int DrawnAlpha(std::int64_t alpha) { return static_cast<int>(std::clamp(alpha, AlphaMin, AlphaMax)); }

gfx::Rect LabelLineBox(const Settings& settings, gfx::TextSize size) {
    const AnchorOffset offset = OffsetForAnchor(settings.Anchor, size.width, size.height);
    // A subtraction that would overflow int64 saturates, so extreme coordinates keep the box at
    // the edge of the range.
    return gfx::Rect::FromSize(base::SaturatingSub(settings.xText, offset.dx), base::SaturatingSub(settings.yText, offset.dy),
                               size.width, size.height);
}

}  // namespace core
