#include "cli/window_display.h"

#include <string_view>

namespace cli {

bool DisplayNamed(const WindowRequest& request, const base::EnvironmentLookup& environment) {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = environment(name);
        if (value != nullptr && *value != '\0') return true;
    }
    // Each option is followed by its value in qtOptions; Qt takes both with one dash or two.
    for (std::string_view option : request.qtOptions) {
        if (option.starts_with("--")) option.remove_prefix(1);
        if (option == "-platform" || option == "-display") return true;
    }
    return false;
}

std::string NoDisplayText() {
    return "stampello: no display found (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are not set), so the window "
           "cannot open; --create writes series without one.\n";
}

}  // namespace cli
