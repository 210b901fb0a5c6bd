/*
 * Decides whether the window can open. DisplayNamed only checks that some display is named in the
 * environment or in Qt's options. UnreachableDisplayText then walks the platform list Qt would
 * try, probing each X display or Wayland socket through a DisplayProbe. It returns a message only
 * when none of them answers. SystemDisplayProbe supplies probes that really connect; tests pass
 * their own.
 */
#include "cli/window_display.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstring>
#include <string_view>
#include <vector>

#include "core/words/printable_name.h"
#include "publish/file_descriptor.h"

namespace cli {
namespace {

// An unset variable reads as an empty string, so callers treat unset and empty alike.
std::string Variable(const base::EnvironmentLookup& environment, const char* name) {
    const char* value = environment(name);
    return value != nullptr ? value : "";
}

// The value that follows Qt's option `wanted` (one dash or two) among the window's options.
std::optional<std::string> QtOption(const WindowRequest& request, std::string_view wanted) {
    // The loop stops before the last option, since an option with nothing after it has no value. A
    // trailing "-platform" therefore gives nothing. The first match wins.
    for (std::size_t i = 0; i + 1 < request.qtOptions.size(); ++i) {
        std::string_view option = request.qtOptions[i];
        // Dropping one dash turns "--platform" into "-platform", so both spellings compare equal
        // to the one-dash name.
        if (option.starts_with("--")) option.remove_prefix(1);
        if (option == wanted) return request.qtOptions[i + 1];
    }
    return std::nullopt;
}

// The result always has at least one part. An empty list gives one empty string, and "a;;b" gives
// "a", "" and "b".
std::vector<std::string> SplitAt(const std::string& list, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = list.find(separator, start)) != std::string::npos; start = end + 1)
        parts.push_back(list.substr(start, end - start));
    parts.push_back(list.substr(start));
    return parts;
}

}  // namespace

bool DisplayNamed(const WindowRequest& request, const base::EnvironmentLookup& environment) {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = environment(name);
        if (value != nullptr && *value != '\0') return true;
    }
    // Qt's options are consulted only when none of the three variables is set and non-empty.
    return QtOption(request, "-platform") || QtOption(request, "-display");
}

DisplayProbe SystemDisplayProbe() {
    DisplayProbe probe;
    probe.x11 = [](const std::string& display) {
        xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
        const bool reached = xcb_connection_has_error(connection) == 0;
        xcb_disconnect(connection);  // also for a connection in error, as xcb asks
        return reached;
    };
    probe.wayland = [](const std::string& socketPath) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The path must fit sun_path together with its terminating zero. A path of sizeof sun_path
        // characters or more is refused before copying.
        if (socketPath.size() >= sizeof address.sun_path) return false;
        std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
        // SOCK_CLOEXEC keeps this socket from passing to any program executed while it is open.
        const publish::FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        return socket.get() >= 0 &&
               ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    };
    return probe;
}

std::optional<std::string> UnreachableDisplayText(const WindowRequest& request,
                                                  const base::EnvironmentLookup& environment,
                                                  const DisplayProbe& probe) {
    // -platform takes precedence over QT_QPA_PLATFORM. platformChosen is recorded before an empty
    // value is replaced by the default list.
    std::string platforms = QtOption(request, "-platform").value_or(Variable(environment, "QT_QPA_PLATFORM"));
    const bool platformChosen = !platforms.empty();
    if (!platformChosen) platforms = "wayland;xcb";
    const std::string x11 = QtOption(request, "-display").value_or(Variable(environment, "DISPLAY"));
    std::string wayland = Variable(environment, "WAYLAND_DISPLAY");
    const bool waylandNamed = !wayland.empty();
    if (!waylandNamed) wayland = "wayland-0";
    // A relative name goes under XDG_RUNTIME_DIR. With WAYLAND_DISPLAY unset and
    // XDG_RUNTIME_DIR=/run/user/1000, the socket tried is /run/user/1000/wayland-0.
    if (!wayland.starts_with('/')) wayland = Variable(environment, "XDG_RUNTIME_DIR") + "/" + wayland;

    std::vector<std::string> tried;
    for (const std::string& platform : SplitAt(platforms, ';')) {
        // Qt's platform names may carry options after a colon ("xcb:…").
        const std::string name = platform.substr(0, platform.find(':'));
        if (name == "xcb") {
            // An xcb entry with no X display named is passed over and not listed among those
            // tried.
            if (x11.empty()) continue;
            if (probe.x11(x11)) return std::nullopt;
            tried.push_back("the X display " + core::Quoted(x11));
        } else if (name.starts_with("wayland")) {
            // Without WAYLAND_DISPLAY Qt tries Wayland only when asked for it by name.
            if (!waylandNamed && !platformChosen) continue;
            if (probe.wayland(wayland)) return std::nullopt;
            tried.push_back("the Wayland display " + core::Quoted(wayland));
        } else {
            // Any name other than xcb or one starting with "wayland" ends the search with nothing,
            // even after earlier failures. For example, "xcb;offscreen" with an unreachable X
            // display returns nothing.
            return std::nullopt;  // a platform of Qt's that needs no display
        }
    }
    std::string text = "stampello: ";
    // The list is empty when every entry was skipped. For example, QT_QPA_PLATFORM=xcb with
    // DISPLAY unset tries nothing and says there is no display.
    if (tried.empty()) {
        text += "no display to open the window on";
    } else {
        text += "cannot reach " + tried.front();
        // Failures are joined in the order tried, e.g. "cannot reach the Wayland display … nor the
        // X display …".
        for (std::size_t i = 1; i < tried.size(); ++i) text += " nor " + tried[i];
    }
    return text + ", so the window cannot open; --create writes series without one.\n";
}

// The three variables it names are the ones DisplayNamed checks first.
std::string NoDisplayText() {
    return "stampello: no display found (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are not set), so the window "
           "cannot open; --create writes series without one.\n";
}

}  // namespace cli
