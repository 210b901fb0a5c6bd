#pragma once
// Where the label stands on a frame: the one rule the renderer draws by and the check
// before a series measures by. The label's line box, TW × TH as the label font measures
// it, is moved so that the point the anchor grid picks (anchor.h) sits at (xText, yText).
// A box or outline backdrop grows it by the drawn Border on every side. Any 64-bit
// settings are safe: sums saturate.

#include <cstdint>

#include "core/look/settings.h"
#include "gfx/font.h"
#include "gfx/rect.h"

namespace core {

// Border and Alpha as drawn: whoever filled the record, values outside the window's
// ranges are clamped on use.
int DrawnBorder(std::int64_t border);
int DrawnAlpha(std::int64_t alpha);

// The label's line box, in picture pixels, for a label that measures `size`.
gfx::Rect LabelLineBox(const Settings& settings, gfx::TextSize size);

}  // namespace core
