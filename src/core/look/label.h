#pragma once
// The label drawn on one frame. Texts are UTF-8; "characters" are Unicode code points.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/look/settings.h"

namespace core {

// The zeros a label's number can be padded with: they bound how many leading zeros can
// ever be added.
inline constexpr std::string_view ZeroReservoir = "0000000000000000000000";

// The example slider's last position, which shows LastText instead of a number.
inline constexpr int ExampleSliderLast = 200;

// text absent: the example label for the slider position (a number 0 … 199, or LastText
// unchanged at 200 and above). text given, also empty: the source of the label. raw: the
// source is the label unchanged. Otherwise the source is cut or padded to the last `zero`
// characters of ZeroReservoir + source (when zero > 0) and put between PreText and SufText.
std::string BuildLabel(const std::optional<std::string>& text, bool raw, int exampleSlider,
                       const Settings& settings);

}  // namespace core
