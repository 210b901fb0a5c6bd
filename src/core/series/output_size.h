#pragma once
// The size a series' frames are written at: the picture's own, or another of the same
// shape. A frame at another size is the picture resampled to it (gfx/lanczos_resample.h)
// with the look carried over by the rule of look_scale.h, so the label is drawn at the
// output size and stays sharp. A size of another shape is refused, not cropped: cropping
// would cut what the look was placed against without the user seeing it.
//
// The settings hold it as OutputWidth × OutputHeight; 0 × 0 is the picture's own, and
// the settings file keeps the two keys only when the size is another.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "core/look/look_scale.h"
#include "core/look/settings.h"
#include "gfx/image.h"

namespace core {

// The largest output width or height taken.
inline constexpr std::int64_t MaxOutputSide = 16384;

// The sizes offered by name besides the picture's own and a typed one.
struct OutputSizePreset {
    const char* name;
    PictureSize size;
};
inline constexpr OutputSizePreset OutputSizePresets[] = {
    {"1280 × 720", {1280, 720}},
    {"1920 × 1080", {1920, 1080}},
};

// "1280x720" (also with "X" or "×", blanks around the sides allowed) → 1280 × 720; nothing
// for any other text, or a side below 1 or beyond MaxOutputSide.
std::optional<PictureSize> ParseOutputSize(std::string_view text);

// 1280 × 720 → "1280x720", the form ParseOutputSize reads.
std::string OutputSizeText(PictureSize size);

// The size the settings ask for: nothing for the picture's own (either side ≤ 0) or for
// sides beyond MaxOutputSide.
std::optional<PictureSize> RequestedOutputSize(const Settings& settings);
void SetRequestedOutputSize(Settings& settings, std::optional<PictureSize> size);

// Why frames of a picture of `picture` size cannot be written at `output`: it has
// another shape, told with the sizes of that shape nearest to it. Nothing when the
// shapes agree to within a pixel of the output.
std::optional<std::string> WhyOutputSizeIsRefused(PictureSize picture, PictureSize output);

// What a series draws its frames from when written at `output`: the picture resampled and
// the look scaled to `output` in one step from `lookSize`, the size it was made on (the
// picture's own unless the look records another), so no rounding piles up. The picture is
// not resampled when `output` is its own size, nor the look scaled when `output` is
// `lookSize`.
struct SizedSeries {
    gfx::Image picture;
    Settings look;
};
SizedSeries SizedForOutput(const gfx::Image& picture, const Settings& look, PictureSize lookSize, PictureSize output);

// The window's Size list for a picture of `own` size: the picture's own ("1920 × 1080
// (own)"), then the presets that are not it. A size may also be typed into it.
std::vector<std::string> OutputSizeEntries(PictureSize own);

// How an entry of the Size list, or a typed size, is shown: the picture's own as its first
// entry, another size as "1280 × 720".
std::string OutputSizeEntry(std::optional<PictureSize> size, PictureSize own);

// What the Size list's `text` (an entry, or a size typed as 1280x720) asks of frames of a
// picture of `own` size: nothing for the picture's own (also when typed), else the size.
// The error says why it cannot be used: not a size, or of another shape.
base::Result<std::optional<PictureSize>, std::string> ReadOutputSizeChoice(std::string_view text, PictureSize own);

}  // namespace core
