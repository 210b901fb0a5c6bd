#pragma once
// How the file choosers for settings files are asked: the title and the filter list
// (io/file_chooser.h).

namespace ui {

inline constexpr char SettingsChooserTitle[] = "Stampello";
inline constexpr char SettingsChooserFilters[] = "Settings|*.ini|all|*.*";

}  // namespace ui
