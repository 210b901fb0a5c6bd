// The layers of src/ as the build must keep them: a file includes only headers of its own
// folder's layer and of the layers below it. Each library's include path is the whole of
// src/, so the compiler would accept an upward include; this test refuses it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each folder of src/ with the folders it may include besides itself. A folder missing here
// fails the walk over the tree, so a new library is given its place when it is added.
const std::map<std::string, std::set<std::string>>& Layers() {
    static const std::map<std::string, std::set<std::string>> layers = [] {
        const std::set<std::string> base = {};
        const std::set<std::string> gfx = {"base"};
        const std::set<std::string> publish = {"base"};
        const std::set<std::string> codec = {"base", "publish", "gfx"};
        // The core's job folders: words below the look, the frame drawn from a look, then
        // the series and the window's rules beside each other; the session's rules need only
        // the words.
        std::set<std::string> words = codec;
        words.insert("codec");
        std::set<std::string> look = words;
        look.insert("core/words");
        std::set<std::string> render = look;
        render.insert("core/look");
        std::set<std::string> series = render;
        series.insert("core/render");
        const std::set<std::string> view = series;  // beside series: neither includes the other
        const std::set<std::string> session = look;
        std::set<std::string> io = series;
        io.insert({"core/series", "core/view", "core/session"});
        std::set<std::string> cli = io;
        cli.insert("io");
        const std::set<std::string> ui = cli;  // beside cli: neither includes the other
        // The XML dialog builder: Qt widgets from a layout text, nothing else of the program.
        const std::set<std::string> dialog = {"base"};
        // The About dialog stands on the dialog builder, not on the main window's ui.
        std::set<std::string> about = cli;
        about.insert("ui/dialog");
        std::set<std::string> app = about;
        app.insert({"about", "cli", "ui"});
        return std::map<std::string, std::set<std::string>>{
            {"base", base},
            {"gfx", gfx},
            {"publish", publish},
            {"codec", codec},
            {"core/words", words},
            {"core/look", look},
            {"core/render", render},
            {"core/series", series},
            {"core/view", view},
            {"core/session", session},
            {"io", io},
            {"cli", cli},
            {"ui", ui},
            {"ui/dialog", dialog},
            {"about", about},
            {"app", app}};
    }();
    return layers;
}

struct Include {
    std::string file;  // relative to src/
    int line = 0;
    std::string target;  // as written between the quotes or angle brackets
};

// The layer a path relative to src/ belongs to: its first folder, or its first two where
// a folder inside a layer's folder is a layer of its own (ui/dialog, the core's jobs).
std::string LayerOf(const std::string& path) {
    const std::size_t first = path.find('/');
    if (first != std::string::npos) {
        const std::size_t second = path.find('/', first + 1);
        if (second != std::string::npos && Layers().contains(path.substr(0, second))) return path.substr(0, second);
    }
    return path.substr(0, first);
}

// Why `include` breaks the layering, or nothing when it keeps it. An include without a
// folder names a file beside the includer; one whose first folder is no layer is a
// library's own header.
std::optional<std::string> Breach(const Include& include) {
    const std::string from = LayerOf(include.file);
    const auto fromLayer = Layers().find(from);
    if (fromLayer == Layers().end()) return "the folder " + from + " has no place in the layer table";
    if (include.target.find('/') == std::string::npos) return std::nullopt;
    const std::string to = LayerOf(include.target);
    if (to == from || !Layers().contains(to)) return std::nullopt;
    if (fromLayer->second.contains(to)) return std::nullopt;
    return from + " may not include " + to;
}

std::vector<Include> IncludesOf(const fs::path& root, const fs::path& file) {
    static const std::regex directive(R"(^\s*#\s*include\s*["<]([^">]+)[">])");
    std::vector<Include> found;
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::smatch match;
        if (std::regex_search(line, match, directive))
            found.push_back({fs::relative(file, root).generic_string(), number, match[1].str()});
    }
    return found;
}

struct EdgeCase {
    const char* label;
    Include include;
    bool allowed;
};

class LayerRule : public testing::TestWithParam<EdgeCase> {};

TEST_P(LayerRule, AllowsOnlyDownwardIncludes) {
    const EdgeCase& c = GetParam();
    EXPECT_EQ(!Breach(c.include).has_value(), c.allowed) << c.include.file << " -> " << c.include.target;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LayerRule,
    testing::Values(EdgeCase{"own_layer", {"core/look/label.cpp", 1, "core/look/label.h"}, true},
                    EdgeCase{"beside_the_includer", {"core/look/label.cpp", 1, "label.h"}, true},
                    EdgeCase{"one_down", {"codec/png_writer.cpp", 1, "gfx/image.h"}, true},
                    EdgeCase{"to_the_lowest", {"cli/usage_text.cpp", 1, "base/program_identity.h"}, true},
                    EdgeCase{"library_header", {"codec/png_writer.cpp", 1, "png.h"}, true},
                    EdgeCase{"library_folder", {"ui/main_window.cpp", 1, "QtWidgets/QWidget"}, true},
                    EdgeCase{"ui_folder_from_about", {"about/about_module.h", 1, "ui/dialog/dialog.h"}, true},
                    EdgeCase{"app_reaches_all", {"app/main.cpp", 1, "cli/command_line.h"}, true},
                    EdgeCase{"cli_to_about", {"cli/usage_text.cpp", 1, "about/program_identity.h"}, false},
                    EdgeCase{"gfx_to_codec", {"gfx/image.cpp", 1, "codec/png_writer.h"}, false},
                    EdgeCase{"base_to_gfx", {"base/result.h", 1, "gfx/image.h"}, false},
                    EdgeCase{"core_to_io", {"core/look/label.cpp", 1, "io/read_file.h"}, false},
                    EdgeCase{"series_on_the_frame", {"core/series/output_render.cpp", 1, "core/render/frame_renderer.h"}, true},
                    EdgeCase{"look_to_the_series", {"core/look/settings.h", 1, "core/series/series_plan.h"}, false},
                    EdgeCase{"words_to_the_look", {"core/words/message_words.cpp", 1, "core/look/settings.h"}, false},
                    EdgeCase{"view_beside_series", {"core/view/window_fit.cpp", 1, "core/series/series_plan.h"}, false},
                    EdgeCase{"io_reaches_the_core", {"io/settings_file.cpp", 1, "core/look/settings_fields.h"}, true},
                    EdgeCase{"ui_beside_cli", {"ui/main_window.cpp", 1, "cli/command_line.h"}, false},
                    EdgeCase{"cli_beside_ui", {"cli/command_line.cpp", 1, "ui/studio.h"}, false},
                    EdgeCase{"publish_beside_gfx", {"publish/replace.cpp", 1, "gfx/image.h"}, false},
                    EdgeCase{"about_beside_the_window", {"about/about_module.cpp", 1, "ui/main_window.h"}, false},
                    EdgeCase{"dialog_below_the_window", {"ui/dialog/dialog.cpp", 1, "ui/studio.h"}, false},
                    EdgeCase{"window_above_the_dialog", {"ui/main_window.cpp", 1, "ui/dialog/dialog.h"}, false},
                    EdgeCase{"app_is_the_top", {"about/about_module.cpp", 1, "app/overlay_pictures.h"}, false},
                    EdgeCase{"folder_without_a_layer", {"extra/x.cpp", 1, "core/look/label.h"}, false},
                    EdgeCase{"core_outside_its_jobs", {"core/loose.cpp", 1, "core/look/label.h"}, false}),
    [](const testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.label); });

TEST(SourceTree, EveryIncludePointsDownTheLayers) {
    const fs::path root = STAMPELLO_SOURCE_TREE;
    ASSERT_TRUE(fs::is_directory(root)) << root;
    std::size_t walked = 0;
    std::ostringstream breaches;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp" && extension != ".in")) continue;
        for (const Include& include : IncludesOf(root, entry.path())) {
            ++walked;
            if (const auto why = Breach(include))
                breaches << include.file << ":" << include.line << ": " << include.target << " (" << *why << ")\n";
        }
    }
    EXPECT_GT(walked, 0u) << "no include found under " << root;
    EXPECT_EQ(breaches.str(), "");
}

}  // namespace
