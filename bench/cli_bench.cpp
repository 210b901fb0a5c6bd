// The command line against the window's "Create" for one job: a 1920 × 1080 PNG picture,
// a settings file (white label, black outline, margin 2), 51 PNG files. The window's job
// is what its "Create" runs on a picture already loaded: the frame renderer at 96 DPI and
// the series on this machine's encoder threads. The command line's run is the whole of
// it: reading the picture and the settings file, then the same series.
//
// BM_RepeatedPicture names one small picture 100,000 times: its series is written once
// and every other copy is refused, before it is decoded, for writing the same files.
//
// Each case writes one whole series per iteration into a folder of its own, replacing
// the files of the last; run with --benchmark_repetitions and
// --benchmark_enable_random_interleaving, and read the medians.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line_main.h"
#include "core/base_picture.h"
#include "core/batch_writer.h"
#include "core/frame_renderer.h"
#include "core/output_format.h"
#include "core/output_names.h"
#include "core/output_render.h"
#include "core/settings.h"
#include "gfx/image.h"
#include "io/base_picture_loader.h"
#include "io/settings_file.h"
#include "support/temp_folder.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr std::int64_t kFiles = 51;  // numbers 1 … 50, then LastText

// Broad shading under fine grain, so the files compress like a photograph's.
gfx::Image ShadedPicture() {
    std::mt19937 random(51);
    std::uniform_int_distribution<int> grain(-6, 6);
    gfx::Image picture(kWidth, kHeight, 3);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            std::uint8_t* pixel = picture.pixel(x, y);
            const int shade = (x * 160 / kWidth + y * 80 / kHeight) / 2;
            pixel[0] = static_cast<std::uint8_t>(40 + shade + grain(random));
            pixel[1] = static_cast<std::uint8_t>(70 + shade / 2 + grain(random));
            pixel[2] = static_cast<std::uint8_t>(150 - shade / 2 + grain(random));
        }
    }
    return picture;
}

// The picture file, the settings file and one output folder for each case.
struct Job {
    Job() {
        core::Settings look;
        look.xText = kWidth / 2;
        look.yText = kHeight / 2;
        look.cText = 0xFFFFFF;
        look.bText = -1;  // a black outline
        look.Border = 2;
        const core::OutputFormat png = *core::OutputFormatFor(0);
        ready = !core::WriteFrame(ShadedPicture(), picturePath, png) &&
                !core::WriteFrame(gfx::Image(64, 36, 3), smallPicturePath, png) && io::SaveSettings(settingsPath, look);
        std::filesystem::create_directory(folder / "window");
        std::filesystem::create_directory(folder / "cli");
        std::filesystem::create_directory(folder / "repeat");
    }

    testing_support::TempFolder folder;
    const std::string picturePath = folder / "clip.png";
    const std::string settingsPath = folder / "look.ini";
    const std::string smallPicturePath = folder / "small.png";
    bool ready = false;
};

Job& TheJob() {
    static Job job;
    return job;
}

// The window after start-up with the picture and the settings file, pressing "Create".
void BM_WindowCreate(benchmark::State& state) {
    Job& job = TheJob();
    if (!job.ready) state.SkipWithError("the job's files cannot be written");
    core::Settings settings;
    core::BasePicture picture;
    if (io::LoadBasePictureFile(picture, job.picturePath).result != io::PictureLoad::Result::Loaded) {
        state.SkipWithError("the picture does not load");
        return;
    }
    settings.xText = picture.width() / 2;
    settings.yText = picture.height() / 2;
    io::LoadSettings(job.settingsPath, settings);
    core::FrameRenderer renderer(settings, picture);
    renderer.setDpi(96);
    const core::RenderForOutput render = core::RenderForOutputWith(renderer);
    const std::string outputBase = job.folder / "window/clip.";
    // As after "Replace": each run writes over the files of the one before.
    core::SeriesHooks replacing;
    replacing.mayReplace = [](const std::string&) { return true; };
    for (auto _ : state) {
        const core::SeriesReport report =
            core::WriteSeries(settings, outputBase, render, replacing, core::EncoderThreadsForThisMachine());
        if (report.written != kFiles) state.SkipWithError("series incomplete");
    }
}

void BM_CommandLine(benchmark::State& state) {
    Job& job = TheJob();
    if (!job.ready) state.SkipWithError("the job's files cannot be written");
    const std::vector<std::string> args = {"--create", job.picturePath,          "--settings", job.settingsPath,
                                           "--force",  "--output-dir", job.folder / "cli"};
    std::ostringstream out, err;
    for (auto _ : state) {
        err.str("");
        if (cli::RunCommandLine(args, out, err, {}) != cli::ExitSuccess) state.SkipWithError(err.str().c_str());
    }
}

void BM_RepeatedPicture(benchmark::State& state) {
    Job& job = TheJob();
    if (!job.ready) state.SkipWithError("the job's files cannot be written");
    std::vector<std::string> args = {"--create"};
    args.insert(args.end(), 100000, job.smallPicturePath);
    for (const char* option : {"--range", "1-1", "--force", "--output-dir"}) args.emplace_back(option);
    args.push_back(job.folder / "repeat");
    std::ostringstream out, err;
    for (auto _ : state) {
        err.str("");
        if (cli::RunCommandLine(args, out, err, {}) != cli::ExitFailure) state.SkipWithError("the copies were not refused");
    }
}

// Wall time, and the processor time of the whole process (encoder threads included), which
// a busy machine disturbs less.
BENCHMARK(BM_WindowCreate)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_CommandLine)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_RepeatedPicture)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
