#include "core/label_move.h"

#include <algorithm>
#include <limits>

#include "core/label_place.h"
#include "core/wide_arithmetic.h"

namespace core {
namespace {

// The shortest shift that brings the span [low, high) inside [0, size): none when the span
// is longer than size.
std::optional<Wide> ShiftInside(Wide low, Wide high, std::int64_t size) {
    if (high - low > size) return std::nullopt;
    if (low < 0) return -low;
    if (high > size) return size - high;
    return Wide{0};
}

}  // namespace

std::optional<AnchorPoint> WholeLabelsAnchor(const SeriesLabels& labels, const Settings& settings, std::int64_t width,
                                             std::int64_t height) {
    if (!labels.exact || labels.groups.empty() || width <= 0 || height <= 0) return std::nullopt;
    Wide left = std::numeric_limits<Wide>::max(), right = std::numeric_limits<Wide>::min();
    Wide top = left, bottom = right;
    for (const LabelSizeGroup& group : labels.groups) {
        if (group.size.width <= 0 || group.size.height <= 0) return std::nullopt;
        // The box at an anchor of (0, 0): the shift is then worked out in 128 bits, where
        // no setting can overflow it.
        Settings atOrigin = settings;
        atOrigin.xText = 0;
        atOrigin.yText = 0;
        const gfx::Rect box = LabelLineBox(atOrigin, group.size);
        left = std::min<Wide>(left, Wide{settings.xText} + box.x0);
        right = std::max<Wide>(right, Wide{settings.xText} + box.x1);
        top = std::min<Wide>(top, Wide{settings.yText} + box.y0);
        bottom = std::max<Wide>(bottom, Wide{settings.yText} + box.y1);
    }
    const std::optional<Wide> dx = ShiftInside(left, right, width);
    const std::optional<Wide> dy = ShiftInside(top, bottom, height);
    if (!dx || !dy || (*dx == 0 && *dy == 0)) return std::nullopt;
    return AnchorPoint{Saturate(Wide{settings.xText} + *dx), Saturate(Wide{settings.yText} + *dy)};
}

}  // namespace core
