/*
 * Scales a look's label position, font size and border by the ratio of two picture sizes, with
 * integer rounding. ScaleRounded does the arithmetic in 128 bits; ScaledLook applies it field by
 * field.
 */
#include "core/look/look_scale.h"

#include <algorithm>

#include "base/wide_arithmetic.h"

namespace core {
namespace {

bool Usable(PictureSize size) {
    return size.width > 0 && size.height > 0 && size.width <= MaxDesignSide && size.height <= MaxDesignSide;
}

}  // namespace

std::int64_t ScaleRounded(std::int64_t value, std::int64_t to, std::int64_t from) {
    // A product of two 64-bit values fits 128 bits; the remainder's double fits too.
    using base::Int128;
    // 128-bit division truncates toward zero, so the remainder takes the product's sign; each test
    // rounds one sign's half away from zero. For example, 5×3/2 is 15/2 = 7 rem 1, and 2 ≥ 2 gives
    // 8; −15/2 = −7 rem −1, and 2 ≥ 2 gives −8.
    const Int128 product = Int128{value} * to;
    Int128 rounded = product / from;
    const Int128 remainder = product % from;
    if (2 * remainder >= from) ++rounded;
    if (-2 * remainder >= from) --rounded;
    return base::Saturate(rounded);
}

Settings ScaledLook(const Settings& look, PictureSize design, PictureSize picture) {
    if (!Usable(design) || !Usable(picture)) return look;
    Settings scaled = look;
    scaled.xText = ScaleRounded(look.xText, picture.width, design.width);
    scaled.yText = ScaleRounded(look.yText, picture.height, design.height);
    scaled.FontSize = ScaleRounded(look.FontSize, picture.height, design.height);
    // Only Border is clamped. For example, Border 6 at height 1080 → 2160 gives 12, held at
    // BorderMax 10. xText, yText and FontSize are left unbounded.
    scaled.Border = std::clamp(ScaleRounded(look.Border, picture.height, design.height), BorderMin, BorderMax);
    return scaled;
}

}  // namespace core
