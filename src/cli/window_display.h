#pragma once
// Whether the window has a display to open on. Without one, Qt's start would end the
// program with an abort; the program says so in one line and ends with ExitUsage instead.

#include <functional>
#include <optional>
#include <string>

#include "base/environment.h"
#include "cli/command_line.h"

namespace cli {

// True when a display is named: by DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM (set and
// not empty), or by Qt's own -platform or -display option among the window's options.
// Whether that display can be reached is UnreachableDisplayText's to find out.
bool DisplayNamed(const WindowRequest& request, const base::EnvironmentLookup& environment);

// How a display is tried: whether an X display (as DISPLAY names it) accepts a
// connection, and whether a Wayland socket (a path) accepts one. Tests stand in here.
struct DisplayProbe {
    std::function<bool(const std::string& display)> x11;
    std::function<bool(const std::string& socketPath)> wayland;
};

// Connects to each as a client would, and lets go at once.
DisplayProbe SystemDisplayProbe();

// For a named display (DisplayNamed): nothing when the window's platform can be started,
// else the one line (with its line break) that says the display cannot be reached, where
// Qt would abort. The platform is Qt's -platform option, else QT_QPA_PLATFORM (a list
// separated by ";" is tried in turn), else Wayland then X11, as Qt tries them. X11 is
// reached through DISPLAY (or -display), Wayland through WAYLAND_DISPLAY (default
// "wayland-0", under XDG_RUNTIME_DIR unless it is a path); any other platform
// (offscreen, minimal, vnc …) needs no display and is left to Qt.
std::optional<std::string> UnreachableDisplayText(const WindowRequest& request,
                                                  const base::EnvironmentLookup& environment,
                                                  const DisplayProbe& probe);

// The one line (with its line break) that tells a window call without a display.
std::string NoDisplayText();

}  // namespace cli
