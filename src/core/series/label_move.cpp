#include "core/series/label_move.h"

#include <algorithm>

#include "base/wide_arithmetic.h"
#include "core/look/label_place.h"

namespace core {
namespace {

using Wide = base::Int128;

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
    // The span every label covers, in 128 bits, where no setting can overflow it.
    std::optional<Wide> left, right, top, bottom;
    const auto widen = [](std::optional<Wide>& low, std::optional<Wide>& high, Wide from, Wide to) {
        low = low ? std::min(*low, from) : from;
        high = high ? std::max(*high, to) : to;
    };
    for (const LabelSizeGroup& group : labels.groups) {
        if (group.size.width <= 0 || group.size.height <= 0) return std::nullopt;
        // The box at an anchor of (0, 0), moved to the anchor in 128 bits.
        Settings atOrigin = settings;
        atOrigin.xText = 0;
        atOrigin.yText = 0;
        const gfx::Rect box = LabelLineBox(atOrigin, group.size);
        widen(left, right, Wide{settings.xText} + box.x0, Wide{settings.xText} + box.x1);
        widen(top, bottom, Wide{settings.yText} + box.y0, Wide{settings.yText} + box.y1);
    }
    const std::optional<Wide> dx = ShiftInside(*left, *right, width);
    const std::optional<Wide> dy = ShiftInside(*top, *bottom, height);
    if (!dx || !dy || (*dx == Wide{0} && *dy == Wide{0})) return std::nullopt;
    return AnchorPoint{base::Saturate(Wide{settings.xText} + *dx), base::Saturate(Wide{settings.yText} + *dy)};
}

}  // namespace core
