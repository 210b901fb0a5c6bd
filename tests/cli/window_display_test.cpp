#include "cli/window_display.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace cli {
namespace {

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
    const auto lookup = [&c](const char* name) -> const char* {
        const auto found = c.environment.find(name);
        return found == c.environment.end() ? nullptr : found->second.c_str();
    };
    WindowRequest request;
    request.qtOptions = c.qtOptions;
    EXPECT_EQ(DisplayNamed(request, lookup), c.named);
}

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
    const std::string text = NoDisplayText();
    ASSERT_TRUE(text.ends_with('\n'));
    EXPECT_EQ(text.find('\n'), text.size() - 1);
    EXPECT_TRUE(text.starts_with("stampello: no display found")) << text;
    EXPECT_NE(text.find("--create writes series without one"), std::string::npos) << text;
}

}  // namespace
}  // namespace cli
