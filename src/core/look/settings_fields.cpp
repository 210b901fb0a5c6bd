/*
 * Holds the one static table of settings fields (kFields), written with designated initializers in
 * the order the settings file writes them. Lookups by key or by control name are linear scans of
 * that table. DefaultWords and KeyHelp build help text from a row, together with a
 * default-constructed Settings for the values. The anchor and format item lists are shared by the
 * rows and by the accessors at the end.
 */
#include "core/look/settings_fields.h"

#include "core/look/look_design.h"

namespace core {
namespace {

// The index is the Anchor value. With column = Anchor % 3 and row = Anchor / 3, index 5 is row 1,
// column 2: "Right Middle".
constexpr const char* kAnchorItems[] = {
    "Left Top",     "Center Top",  "Right Top",     "Left Middle",  "Center Middle",
    "Right Middle", "Left Bottom", "Center Bottom", "Right Bottom",
};

// The index is the Format value; six entries to match the row's range of 0 to 5.
constexpr const char* kFormatItems[] = {
    "PNG (Portable Network Graphic)",        "JPEG 70% (Joint Picture Expert Group)",
    "JPEG 80% (Joint Picture Expert Group)", "JPEG 90% (Joint Picture Expert Group)",
    "JPEG 100% (Joint Picture Expert Group)", "PNG, smaller (same pixels, slower to write)",
};

using Range = std::pair<std::int64_t, std::int64_t>;

// The design size is written only when DesignSizeOf finds both sides usable, so a half-set or
// out-of-range pair is left out of the file.
bool KnowsDesignSize(const Settings& look) { return DesignSizeOf(look).has_value(); }
// Written when either side is nonzero; 1920 × 0 is written, only 0 × 0 is left out.
bool AsksForOutputSize(const Settings& look) { return look.OutputWidth != 0 || look.OutputHeight != 0; }
using enum FieldControl;

// The initializers must follow SettingsField's member order. Each row sets exactly one of integer
// and text. The first 17 rows leave `written` null, so they are always written. `drawn = false`
// marks fields whose change does not redraw the example.
const SettingsField kFields[] = {
    {.key = "xText", .integer = &Settings::xText, .title = "Label x",
     .description = "anchor x in pixels from the picture's left edge", .defaultWords = "the picture's centre"},
    {.key = "yText", .integer = &Settings::yText, .title = "Label y",
     .description = "anchor y in pixels from the picture's top edge", .defaultWords = "the picture's centre"},
    {.key = "cText", .integer = &Settings::cText, .control = Custom, .controlName = "TextColorButton",
     .title = "Text colour", .description = "text colour, red + green * 256 + blue * 65536"},
    {.key = "bText", .integer = &Settings::bText, .control = Custom, .title = "Backdrop",
     .description = "backdrop: 268435455 none; 0 or more a box of that colour; below 0 an outline of the "
                    "colour -1 - bText"},
    {.key = "FontName", .text = &Settings::FontName, .control = FontList, .controlName = "FontCombo",
     .title = "Font", .description = "font face name"},
    {.key = "FontSize", .integer = &Settings::FontSize, .range = Range{FontSizeSliderMin, FontSizeSliderMax}, .control = Slider,
     .controlName = "FontSizeSlider", .valueLabelName = "FontSizeLabel", .title = "Font size",
     .description = "font size in points, at 96 DPI"},
    {.key = "PreText", .text = &Settings::PreText, .control = TextField, .controlName = "PreTextField",
     .title = "Prefix", .description = "text before the number"},
    {.key = "SufText", .text = &Settings::SufText, .control = TextField, .controlName = "SufTextField",
     .title = "Suffix", .description = "text after the number"},
    {.key = "Border", .integer = &Settings::Border, .range = Range{BorderMin, BorderMax}, .control = Slider,
     .controlName = "BorderSlider", .valueLabelName = "BorderLabel", .title = "Border",
     .description = "margin of the box, or width of the outline, in pixels"},
    {.key = "RangeStart", .integer = &Settings::RangeStart, .range = Range{0, 99999}, .control = Spin,
     .controlName = "RangeStartSpin", .drawn = false, .title = "First number", .description = "first number of the series"},
    {.key = "RangeStop", .integer = &Settings::RangeStop, .range = Range{0, 99999}, .control = Spin,
     .controlName = "RangeStopSpin", .drawn = false, .title = "Last number", .description = "last number of the series"},
    {.key = "zero", .integer = &Settings::zero, .range = Range{0, 5}, .control = Slider, .controlName = "ZeroSlider",
     .valueLabelName = "ZeroLabel", .title = "Fixed size",
     .description = "digits the number is filled to with leading zeros"},
    {.key = "Anchor", .integer = &Settings::Anchor, .range = Range{0, 8}, .control = ItemList,
     .controlName = "AnchorCombo", .items = kAnchorItems, .title = "Anchor",
     .description = "point of the label at the anchor: 0 left top, 1 centre top, 2 right top, 3 left middle, "
                    "4 centre, 5 right middle, 6 left bottom, 7 centre bottom, 8 right bottom"},
    {.key = "LastText", .text = &Settings::LastText, .control = TextField, .controlName = "LastTextField",
     .title = "Last text", .description = "label of the extra file after the numbers"},
    {.key = "Format", .integer = &Settings::Format, .range = Range{0, 5}, .control = ItemList,
     .controlName = "FormatCombo", .items = kFormatItems, .drawn = false, .title = "Format",
     .description = "format of the files: 0 PNG; 1, 2, 3, 4 JPEG at quality 70, 80, 90, 100; 5 PNG with the "
                    "same pixels in a smaller file"},
    {.key = "Hud", .integer = &Settings::Hud, .range = Range{0, 1}, .control = CheckBox, .controlName = "HudCheckBox",
     .title = "Show seen and duration example",
     .description = "1 lays the watched label and the duration badge over the example; never on a file"},
    {.key = "Alpha", .integer = &Settings::Alpha, .range = Range{AlphaMin, AlphaMax}, .control = Slider,
     .controlName = "AlphaSlider", .valueLabelName = "AlphaLabel", .title = "Alpha",
     .description = "opacity of the box or outline, 0 invisible to 255 opaque"},
    {.key = "DesignWidth", .integer = &Settings::DesignWidth, .drawn = false, .title = "Design width",
     .description = "width of the picture the look was made on, written by the window; the label is scaled "
                    "from it to each picture",
     .defaultWords = "none, no scaling", .written = KnowsDesignSize},
    {.key = "DesignHeight", .integer = &Settings::DesignHeight, .drawn = false, .title = "Design height",
     .description = "height of the picture the look was made on", .defaultWords = "none, no scaling",
     .written = KnowsDesignSize},
    {.key = "OutputWidth", .integer = &Settings::OutputWidth, .drawn = false, .title = "Frame width",
     .description = "width the frames are written at, the picture resampled to it; 0 the picture's own",
     .defaultWords = "0, the picture's own", .written = AsksForOutputSize},
    {.key = "OutputHeight", .integer = &Settings::OutputHeight, .drawn = false, .title = "Frame height",
     .description = "height the frames are written at; 0 the picture's own", .defaultWords = "0, the picture's own",
     .written = AsksForOutputSize},
};

}  // namespace

// A span over the static array, valid for the whole run.
std::span<const SettingsField> SettingsFields() { return kFields; }

// An exact, case-sensitive comparison; keys are unique, so the first match is the only one.
const SettingsField* FieldByKey(std::string_view key) {
    for (const SettingsField& field : kFields)
        if (key == field.key) return &field;
    return nullptr;
}

// The control name and the value label name resolve to one row, so a slider's label finds the
// slider's field. Rows without names are skipped.
const SettingsField* FieldByControl(std::string_view controlName) {
    for (const SettingsField& field : kFields) {
        if (field.controlName != nullptr && controlName == field.controlName) return &field;
        if (field.valueLabelName != nullptr && controlName == field.valueLabelName) return &field;
    }
    return nullptr;
}

// Reads the value from a fresh default record through the member pointer: Border gives "2",
// FontName "Arial", and PreText "empty". A row with neither pointer set would dereference a null
// text pointer.
std::string DefaultWords(const SettingsField& field) {
    if (field.defaultWords != nullptr) return field.defaultWords;
    const Settings defaults;
    if (field.integer != nullptr) return std::to_string(defaults.*field.integer);
    const std::string& text = defaults.*field.text;
    return text.empty() ? "empty" : text;
}

// For example, Border gives "margin of the box, or width of the outline, in pixels (0 to 10 in the
// window; default 2)". xText has no range, so it gives "(default the picture's centre)".
std::string KeyHelp(const SettingsField& field) {
    std::string help = std::string(field.description) + " (";
    if (field.range)
        help += std::to_string(field.range->first) + " to " + std::to_string(field.range->second) + " in the window; ";
    return help + "default " + DefaultWords(field) + ")";
}

// These are the same arrays the Anchor and Format rows point to, so the lists and the help cannot
// differ.
std::span<const char* const> AnchorItems() { return kAnchorItems; }
std::span<const char* const> FormatItems() { return kFormatItems; }

}  // namespace core
