/*
 * Tests how the command line decides whether a window can open. It checks whether the environment
 * or Qt options name a display, the one-line no-display text, and which displays are tried, in
 * what order, and what is said when none answers. Environment lookups and display probes are
 * injected as lambdas, so the tables never read the real environment or connect anywhere. Only the
 * last test uses the real system probe.
 */
#include "cli/window_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace cli {
namespace {

// One row: environment variables, Qt options, and whether a display counts as named.
struct DisplayCase {
    const char* label;
    std::map<std::string, std::string> environment;
    std::vector<std::string> qtOptions;
    bool named;

    friend void PrintTo(const DisplayCase& c, std::ostream* out) { *out << c.label; }
};

class DisplayNamedTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayNamedTest, Decides) {
    const DisplayCase& c = GetParam();
    // Returns `nullptr` for an absent variable, as the environment lookup would. Otherwise it
    // returns a pointer into the case's own string, which stays valid while `c` lives.
    const auto lookup = [&c](const char* name) -> const char* {
        const auto found = c.environment.find(name);
        return found == c.environment.end() ? nullptr : found->second.c_str();
    };
    WindowRequest request;
    request.qtOptions = c.qtOptions;
    EXPECT_EQ(DisplayNamed(request, lookup), c.named);
}

// `HOME` and `XDG_SESSION_TYPE` alone name nothing, and set-but-empty variables count as unset. A
// `-platform` option (one dash or two) or `-display` names one, while other Qt options do not.
const DisplayCase kDisplayCases[] = {
    {"nothing", {{"HOME", "/home/u"}, {"XDG_SESSION_TYPE", "x11"}}, {}, false},
    {"x11", {{"DISPLAY", ":0"}}, {}, true},
    {"wayland", {{"WAYLAND_DISPLAY", "wayland-0"}}, {}, true},
    {"qt_platform", {{"QT_QPA_PLATFORM", "offscreen"}}, {}, true},
    {"empty_variables", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}}, {}, false},
    {"platform_option", {}, {"-platform", "offscreen"}, true},
    {"platform_option_two_dashes", {}, {"--platform", "offscreen"}, true},
    {"display_option", {}, {"-display", ":1"}, true},
    {"other_qt_options", {}, {"-style", "fusion", "-reverse"}, false},
};

INSTANTIATE_TEST_SUITE_P(Table, DisplayNamedTest, ::testing::ValuesIn(kDisplayCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(NoDisplayTextTest, IsOneLineNamingTheWayWithoutADisplay) {
    // The text must be exactly one line: its only newline is the last character.
    const std::string text = NoDisplayText();
    ASSERT_TRUE(text.ends_with('\n'));
    EXPECT_EQ(text.find('\n'), text.size() - 1);
    EXPECT_TRUE(text.starts_with("stampello: no display found")) << text;
    EXPECT_NE(text.find("--create writes series without one"), std::string::npos) << text;
}

// `reachable` is what the fake probes accept. `tried` records every probe call in order, across
// both probes.
struct ReachCase {
    const char* label;
    std::map<std::string, std::string> environment;
    std::vector<std::string> qtOptions;
    std::vector<std::string> reachable;  // displays and sockets that accept
    std::string said;                    // empty: the window may open
    std::vector<std::string> tried;      // what was tried, in order

    friend void PrintTo(const ReachCase& c, std::ostream* out) { *out << c.label; }
};

class UnreachableDisplayTest : public ::testing::TestWithParam<ReachCase> {};

TEST_P(UnreachableDisplayTest, TriesWhatQtWouldAndSaysWhatFailed) {
    const ReachCase& c = GetParam();
    const auto lookup = [&c](const char* name) -> const char* {
        const auto found = c.environment.find(name);
        return found == c.environment.end() ? nullptr : found->second.c_str();
    };
    std::vector<std::string> tried;
    // The same lambda serves as both the X11 and the Wayland probe, so `tried` logs X displays and
    // Wayland sockets together in call order.
    const auto accepts = [&](const std::string& what) {
        tried.push_back(what);
        return std::find(c.reachable.begin(), c.reachable.end(), what) != c.reachable.end();
    };
    WindowRequest request;
    request.qtOptions = c.qtOptions;
    const std::optional<std::string> said = UnreachableDisplayText(request, lookup, {accepts, accepts});
    // Every refusal ends with this fixed tail, after a `"stampello: "` prefix and the reason.
    const std::string tail = ", so the window cannot open; --create writes series without one.\n";
    EXPECT_EQ(said.value_or(""), c.said.empty() ? "" : "stampello: " + c.said + tail);
    EXPECT_EQ(tried, c.tried);
}

// A `-display` option overrides `DISPLAY`, and a `-platform` option overrides `QT_QPA_PLATFORM`. A
// relative Wayland name is joined to `XDG_RUNTIME_DIR`, while an absolute one is used as is.
// Wayland is tried before X. Offscreen probes nothing. In `"wayland;xcb"`, an unset
// `WAYLAND_DISPLAY` is tried as `wayland-0` before X.
const ReachCase kReachCases[] = {
    {"x11_reached", {{"DISPLAY", ":0"}}, {}, {":0"}, "", {":0"}},
    {"x11_not_there", {{"DISPLAY", ":99"}}, {}, {}, "cannot reach the X display \":99\"", {":99"}},
    {"display_option_wins", {{"DISPLAY", ":0"}}, {"-display", ":5"}, {":0"}, "cannot reach the X display \":5\"", {":5"}},
    {"wayland_reached", {{"WAYLAND_DISPLAY", "wayland-1"}, {"XDG_RUNTIME_DIR", "/run/user/7"}}, {},
     {"/run/user/7/wayland-1"}, "", {"/run/user/7/wayland-1"}},
    {"wayland_gone_x11_there", {{"WAYLAND_DISPLAY", "/tmp/w"}, {"DISPLAY", ":0"}}, {}, {":0"}, "", {"/tmp/w", ":0"}},
    {"neither", {{"WAYLAND_DISPLAY", "/tmp/w"}, {"DISPLAY", ":1"}}, {}, {},
     "cannot reach the Wayland display \"/tmp/w\" nor the X display \":1\"", {"/tmp/w", ":1"}},
    {"platform_xcb_without_display", {{"QT_QPA_PLATFORM", "xcb"}}, {}, {}, "no display to open the window on", {}},
    {"platform_option_over_variable", {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":3"}}, {"-platform", "offscreen"}, {}, "",
     {}},
    {"offscreen_needs_none", {{"QT_QPA_PLATFORM", "offscreen"}}, {}, {}, "", {}},
    {"list_falls_back", {{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", ":2"}, {"XDG_RUNTIME_DIR", "/r"}}, {}, {":2"},
     "", {"/r/wayland-0", ":2"}},
};

INSTANTIATE_TEST_SUITE_P(Table, UnreachableDisplayTest, ::testing::ValuesIn(kReachCases),
                         [](const auto& info) { return std::string(info.param.label); });

// A display named but with nothing behind it: the real connection fails, it does not abort.
TEST(SystemDisplayProbeTest, NothingBehindANameIsNotReached) {
    // The real probes get an X display and a socket path chosen to have nothing behind them, and
    // both must simply report false.
    const DisplayProbe probe = SystemDisplayProbe();
    EXPECT_FALSE(probe.x11(":8471"));
    EXPECT_FALSE(probe.wayland("/nonexistent/stampello/wayland-0"));
}

}  // namespace
}  // namespace cli
