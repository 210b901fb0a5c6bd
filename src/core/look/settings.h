#pragma once
// The one record of user choices. Field names are the keys of the settings file.
// Every number is a signed 64-bit integer and may hold any value a hand-edited settings
// file gives, also far outside the window's ranges: the record is stored and saved as
// read, and code that draws, names files or sets controls with a value keeps itself safe
// (drawing clamps Border and Alpha to the ranges below). Texts are UTF-8.

#include <cstdint>
#include <string>

namespace core {

// 0x0FFFFFFF, seven F digits: "no backdrop". Not 0xFFFFFF, which is a white box.
inline constexpr std::int64_t NoBackdrop = 268435455;

// Border's range: the slider's, the wheel's, and what is drawn.
inline constexpr std::int64_t BorderMin = 0;
inline constexpr std::int64_t BorderMax = 10;
// Alpha's range: an opacity byte.
inline constexpr std::int64_t AlphaMin = 0;
inline constexpr std::int64_t AlphaMax = 255;
// The font size slider's range; FontSize itself has no limit.
inline constexpr std::int64_t FontSizeSliderMin = 8;
inline constexpr std::int64_t FontSizeSliderMax = 200;

struct Settings {
    std::int64_t xText = 0;  // set to the picture centre once the first picture loads
    std::int64_t yText = 0;
    std::int64_t cText = 8355711;  // Colour: red + green × 256 + blue × 65536
    std::int64_t bText = NoBackdrop;
    std::string FontName = "Arial";
    std::int64_t FontSize = 80;  // points
    std::string PreText;
    std::string SufText;
    std::int64_t Border = 2;  // pixels
    std::int64_t RangeStart = 1;
    std::int64_t RangeStop = 50;
    std::int64_t zero = 3;
    std::int64_t Anchor = 4;  // 3 × 3 grid, column = Anchor % 3, row = Anchor / 3
    std::string LastText = "End";
    std::int64_t Format = 0;
    std::int64_t Hud = 0;
    std::int64_t Alpha = 255;
    // The size of the picture on which xText, yText, FontSize and Border were set, in pixels;
    // 0 × 0 when the look has not met a picture. Not one of the 17 fields: the settings file
    // stores it after them, and only when it is known (core/look/look_design.h).
    std::int64_t DesignWidth = 0;
    std::int64_t DesignHeight = 0;
    // The size the series' frames are written at, 0 × 0 for the picture's own
    // (core/series/output_size.h). Not one of the 17 fields: the settings file stores it
    // after them, and only when it is not 0 × 0.
    std::int64_t OutputWidth = 0;
    std::int64_t OutputHeight = 0;

    bool operator==(const Settings&) const = default;
};

}  // namespace core
