// Takes arbitrary bytes as a hand-edited settings file and uses what the reader makes of
// them the way the program does: LoadSettings from a file, the interactive redraw that
// follows it, the output frames of a series' first number and of its final frame, and the
// names those files would get. Any crash, hang, leak or sanitizer report is a fault, and
// so is a record that breaks the reader's promises: the clamped fields inside their
// limits, and every value coming back unchanged from SaveSettings and LoadSettings.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/look/label.h"
#include "core/look/settings.h"
#include "core/render/base_picture.h"
#include "core/render/frame_renderer.h"
#include "core/series/batch_writer.h"
#include "core/series/output_format.h"
#include "core/series/output_names.h"
#include "gfx/font.h"
#include "io/settings_file.h"

namespace {

namespace fs = std::filesystem;

constexpr int PictureWidth = 48;
constexpr int PictureHeight = 27;
constexpr char PicturePath[] = "/pictures/shot.png";

void Require(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "broken: %s\n", promise);
    std::abort();
}

gfx::Image Solid(int width, int height, std::uint8_t grey) {
    gfx::Image image(width, height, 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) image.pixel(x, y)[c] = grey;
    return image;
}

// A diagonal ramp, so that a misplaced copy of the picture shows in its bytes.
gfx::Image Ramp(int width, int height) {
    gfx::Image image(width, height, 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) image.pixel(x, y)[c] = static_cast<std::uint8_t>(x * 5 + y * 3 + c * 40);
    return image;
}

// What the program holds while it runs: one picture, one record, one renderer, and a
// folder of this process's own for the files the reader and writer work on. Made once
// for the whole run, because opening the font configuration takes far longer than an input.
struct Stage {
    Stage() : folder(fs::temp_directory_path() / ("stampello_settings_fuzzer." + std::to_string(::getpid()))) {
        fs::create_directories(folder);
        picture.path = PicturePath;
        picture.image = Ramp(PictureWidth, PictureHeight);
        picture.identity = 1;
        renderer.setOverlayPictures(Solid(71, 18, 20), Solid(36, 14, 230));
        renderer.fitMainCanvas();
    }
    ~Stage() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    fs::path folder;
    std::string loadedPath = (folder / "Stampello.ini").string();
    std::string savedPath = (folder / "saved.ini").string();
    core::Settings settings;
    core::BasePicture picture;
    core::FrameRenderer renderer{settings, picture};
};

// The record as it stands when the first picture has loaded, before the file is read.
core::Settings StartingSettings() {
    core::Settings settings;
    settings.xText = PictureWidth / 2;
    settings.yText = PictureHeight / 2;
    return settings;
}

void WriteInput(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Require(static_cast<bool>(out), "the input can be written to the temporary folder");
}

// What the program writes at exit must read back as the same record at the next start.
void CheckRoundTrip(const Stage& stage) {
    Require(io::SaveSettings(stage.savedPath, stage.settings).ok(), "the loaded record can be saved");
    core::Settings reloaded;
    Require(io::LoadSettings(stage.savedPath, reloaded).ok(), "the saved record can be loaded");
    Require(reloaded == stage.settings, "the saved record loads back unchanged");
}

// A numbered label is PreText, the number cut or padded to `zero` characters, SufText.
void CheckNumberLabel(const core::Settings& s, std::int64_t n) {
    const std::string number = std::to_string(n);
    const std::string label = core::BuildLabel(number, false, 0, s);
    Require(label.size() >= s.PreText.size() + s.SufText.size() &&
                label.compare(0, s.PreText.size(), s.PreText) == 0 &&
                label.compare(label.size() - s.SufText.size(), s.SufText.size(), s.SufText) == 0,
            "a numbered label lies between PreText and SufText");
    const std::size_t middle = label.size() - s.PreText.size() - s.SufText.size();
    if (s.zero <= 0) {
        Require(middle == number.size(), "zero <= 0 leaves the number as it is");
    } else {
        const std::uint64_t padded = number.size() + 22;
        const std::uint64_t expected = std::min<std::uint64_t>(static_cast<std::uint64_t>(s.zero), padded);
        Require(middle == expected, "the number is cut or padded to zero characters");
    }
}

void CheckFileNames(const core::Settings& s) {
    for (const std::int64_t n : {s.RangeStart, s.RangeStop}) {
        Require(core::FileNumber(n).size() == 5, "a file number has five characters");
        if (n < core::MinFileNumber || n > core::MaxFileNumber) continue;
        std::string expected = std::to_string(n);
        expected.insert(0, 5 - expected.size(), '0');
        Require(core::FileNumber(n) == expected, "a number of the series is named by its five digits");
    }
    const std::string base = core::OutputBase(PicturePath);
    Require(base == "/pictures/shot.", "the output base keeps the picture's folder and stem");
    const std::optional<core::OutputFormat> format = core::OutputFormatFor(s.Format);
    Require(format.has_value() == (s.Format >= 0 && s.Format <= 4), "Formats 0 … 4 write files, others none");
    if (format) {
        Require(format->encoding == core::OutputFormat::Encoding::Png ||
                    (format->jpegLevel >= 7 && format->jpegLevel <= 10),
                "a JPEG quality level lies in 7 … 10");
    }
    // Every file of the series stays in the picture's folder, and no two share a name.
    // Naming a long series costs more than the rest of a run: only short ones are named.
    const std::int64_t first = std::max(s.RangeStart, core::MinFileNumber);
    const std::int64_t last = std::min(s.RangeStop, core::MaxFileNumber);
    if (first <= last && last - first > 200) return;
    const std::vector<std::string> paths = core::SeriesFilePaths(s, base);
    Require(format || paths.empty(), "a Format without a writer names no file");
    std::set<std::string> distinct;
    for (const std::string& path : paths) {
        Require(path.rfind('/') == base.rfind('/'), "a file of the series stays in the picture's folder");
        Require(distinct.insert(path).second, "no two files of a series share a name");
    }
}

void CheckOutputCanvas(const core::FrameRenderer& renderer) {
    const gfx::Image& canvas = renderer.mainCanvas();
    Require(canvas.width() == PictureWidth && canvas.height() == PictureHeight && canvas.channels() == 3,
            "an output frame is the picture's size with three channels");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Stage stage;
    stage.settings = StartingSettings();
    WriteInput(stage.loadedPath, data, size);
    Require(io::LoadSettings(stage.loadedPath, stage.settings).ok(), "the input file can be read");

    const core::Settings& s = stage.settings;
    CheckRoundTrip(stage);

    // The redraw after loading, at the example slider's opening position.
    stage.renderer.RenderFrame(std::nullopt, false, false);
    // The series' first number, then its final frame.
    stage.renderer.RenderFrame(std::to_string(s.RangeStart), false, true);
    CheckOutputCanvas(stage.renderer);
    stage.renderer.RenderFrame(s.LastText, true, true);
    CheckOutputCanvas(stage.renderer);

    CheckNumberLabel(s, s.RangeStart);
    CheckFileNames(s);
    return 0;
}
