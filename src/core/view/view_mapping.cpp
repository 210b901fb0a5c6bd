#include "core/view/view_mapping.h"

#include <algorithm>
#include <cmath>

#include "base/wide_arithmetic.h"

namespace core {
namespace {

using base::Int128;
using base::Saturate;

// a / b rounded toward minus infinity; b > 0.
Int128 FloorDiv(Int128 a, Int128 b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The view pixel a widget coordinate lies in. The clamp keeps the conversion defined for any
// coordinate a synthetic event may carry; no screen comes near it.
std::int64_t ViewPixel(double coordinate, double viewPixelsPerUnit) {
    constexpr double limit = 1e15;
    const double scaled = coordinate * viewPixelsPerUnit;
    if (std::isnan(scaled)) return 0;
    return static_cast<std::int64_t>(std::floor(std::clamp(scaled, -limit, limit)));
}

}  // namespace

ViewMapping IdentityMapping(std::int64_t pictureWidth, std::int64_t pictureHeight) {
    return {pictureWidth, pictureHeight, pictureWidth, pictureHeight, 1.0};
}

std::int64_t PictureFromView(std::int64_t view, std::int64_t viewLength, std::int64_t pictureLength) {
    if (viewLength <= 0 || pictureLength <= 0 || viewLength == pictureLength) return view;
    if (viewLength == 1 || viewLength > pictureLength) {
        // One view pixel, or an enlargement: the picture pixel whose span starts at or before it.
        return Saturate(FloorDiv(Int128{view} * pictureLength, viewLength));
    }
    // The line through the centres of the first and last pixels on both sides, rounded half up:
    // round(view × (W − 1) / (w − 1)). The line itself runs within [view × W / w,
    // (view + 1) × W / w − 1], so the rounded pixel overlaps the area the view pixel averages:
    // the pick is one the user sees there.
    const Int128 steps = viewLength - 1;
    return Saturate(FloorDiv(2 * Int128{view} * (pictureLength - 1) + steps, 2 * steps));
}

std::int64_t ViewFromPicture(std::int64_t picture, std::int64_t viewLength, std::int64_t pictureLength) {
    if (viewLength <= 0 || pictureLength <= 0 || viewLength == pictureLength) return picture;
    return Saturate(FloorDiv((2 * Int128{picture} + 1) * viewLength, 2 * Int128{pictureLength}));
}

PicturePoint PictureAt(const ViewMapping& mapping, double x, double y) {
    return {PictureFromView(ViewPixel(x, mapping.viewPixelsPerUnit), mapping.viewWidth, mapping.pictureWidth),
            PictureFromView(ViewPixel(y, mapping.viewPixelsPerUnit), mapping.viewHeight, mapping.pictureHeight)};
}

}  // namespace core
