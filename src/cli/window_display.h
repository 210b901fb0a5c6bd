#pragma once
// Whether the window has a display to open on. Without one, Qt's start would end the
// program with an abort; the program says so in one line and ends with ExitUsage instead.

#include <string>

#include "base/environment.h"
#include "cli/command_line.h"

namespace cli {

// True when a display is named: by DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM (set and
// not empty), or by Qt's own -platform or -display option among the window's options.
// Whether that display can really be reached is Qt's to find out.
bool DisplayNamed(const WindowRequest& request, const base::EnvironmentLookup& environment);

// The one line (with its line break) that tells a window call without a display.
std::string NoDisplayText();

}  // namespace cli
