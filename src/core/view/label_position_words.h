#pragma once
// The label's place in words, for those who cannot see the canvas (the canvases' accessible
// descriptions): which point of the label stands on the anchor point, where that point is
// on the picture, and whether it lies outside it.
//
//   "The label's centre stands at 320, 180 on the 640 × 360 picture."
//   "The label's top left corner stands at 700, -5, right of and above the 640 × 360 picture."
//
// Any 64-bit settings are safe; an anchor outside the grid is named by what it draws.

#include <cstdint>
#include <string>

#include "core/look/settings.h"

namespace core {

std::string LabelPositionWords(const Settings& settings, std::int64_t pictureWidth, std::int64_t pictureHeight);

}  // namespace core
