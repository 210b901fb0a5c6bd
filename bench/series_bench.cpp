// Writing a numbered series of 51 frames at 1920 × 1080 with the real frame renderer
// (outline backdrop, margin 2, font size 80), with the label at the bottom, in the
// middle and at the top of the picture: a loop that only encodes the same frames on one
// thread, then the series inline and with encoder threads. The series report their time
// as a ratio to that loop's (vs_encode_only) and their peak resident memory above idle,
// in frames. The machine may be shared: each also reports the processor time it took
// (all threads) against the loop's (cpu_vs_encode_only).
//
// The same for "PNG, smaller" (Format 5), whose encode-only loop also reports the first
// file's size against the PNG format's and, where ImageMagick is installed, against its
// `-define png:compression-level=9` of the same pixels (file_bytes, vs_png,
// vs_imagemagick), and whose series report their time against the PNG series' of the
// same placement (vs_png_series, cpu_vs_png_series). Every series reports its largest
// file (largest_file_bytes). The Estimated cases time the size estimate and the series
// after it, as the window and the command line write a series. The sized series resamples the picture to 1280 × 720 and writes the
// series at that size (the resampling is timed with it).
//
// Each case runs one whole series per iteration; run with --benchmark_repetitions and
// read the medians.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "core/look/backdrop.h"
#include "core/look/settings.h"
#include "core/render/base_picture.h"
#include "core/render/frame_renderer.h"
#include "core/series/batch_writer.h"
#include "core/series/output_format.h"
#include "core/series/output_names.h"
#include "core/series/output_render.h"
#include "core/series/output_size.h"
#include "core/series/series_size.h"
#include "support/temp_folder.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr std::int64_t kFrames = 51;  // numbers 1 … 50, then LastText

// Smooth shading, a soft blotchy texture and fine grain: compresses like a photograph,
// not like a flat test card.
gfx::Image PhotographicPicture() {
    constexpr int kCell = 48;
    const int gridWidth = kWidth / kCell + 2;
    const int gridHeight = kHeight / kCell + 2;
    std::mt19937 random(20240611);
    std::vector<float> texture(static_cast<std::size_t>(gridWidth * gridHeight));
    for (float& value : texture) value = std::uniform_real_distribution<float>(-30.f, 30.f)(random);
    std::uniform_int_distribution<int> grain(-4, 4);

    gfx::Image picture(kWidth, kHeight, 3);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const float fx = static_cast<float>(x % kCell) / kCell;
            const float fy = static_cast<float>(y % kCell) / kCell;
            const auto at = [&](int gx, int gy) { return texture[static_cast<std::size_t>(gy * gridWidth + gx)]; };
            const int gx = x / kCell, gy = y / kCell;
            const float blotch = (at(gx, gy) * (1 - fx) + at(gx + 1, gy) * fx) * (1 - fy) +
                                 (at(gx, gy + 1) * (1 - fx) + at(gx + 1, gy + 1) * fx) * fy;
            const float shade = 60.f * std::sin(x * 0.0031f + y * 0.0017f) + 35.f * std::cos(y * 0.0052f);
            const float base[3] = {120.f + shade, 105.f + 0.8f * shade, 90.f - 0.5f * shade};
            std::uint8_t* pixel = picture.pixel(x, y);
            for (int c = 0; c < 3; ++c) {
                const float value = base[c] + blotch * (1.f - 0.2f * static_cast<float>(c)) + static_cast<float>(grain(random));
                pixel[c] = static_cast<std::uint8_t>(std::clamp(value, 0.f, 255.f));
            }
        }
    }
    return picture;
}

// Where the label stands: its anchor and the row of its anchor point.
struct Placement {
    std::int64_t anchor;
    std::int64_t y;
};
constexpr Placement kBottom{7, 1040};
constexpr Placement kMiddle{4, kHeight / 2};
constexpr Placement kTop{1, 20};

// The picture, the settings and a renderer for it, made once per process.
struct Scene {
    Scene() {
        picture.image = PhotographicPicture();
        picture.identity = 1;
        settings.xText = kWidth / 2;
        settings.yText = kHeight / 2;
        settings.FontSize = 80;
        settings.cText = 0xFFFFFF;
        settings.bText = core::EncodeBackdrop(core::BackdropMode::Outline, 0x000000);
        settings.Border = 2;
        renderer.fitMainCanvas();
        picture.path = folder / "clip.jpg";
    }

    void place(const Placement& placement) {
        settings.Anchor = placement.anchor;
        settings.yText = placement.y;
    }

    core::RenderForOutput render() { return core::RenderForOutputWith(renderer); }

    testing_support::TempFolder folder;
    core::Settings settings;
    core::BasePicture picture;
    core::FrameRenderer renderer{settings, picture};
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

std::int64_t ProcStatusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::atoll(line.c_str() + std::string(field).size());
    return -1;
}

// Time taken, in seconds: on the clock, and on the processors by every thread.
struct Seconds {
    double wall = 0;
    double cpu = 0;
};

// What the last encode-only run of a format and placement took.
std::map<std::pair<std::int64_t, std::int64_t>, Seconds>& EncodeOnlySeconds() {
    static std::map<std::pair<std::int64_t, std::int64_t>, Seconds> seconds;
    return seconds;
}

double ProcessorSeconds() {
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Times `work` on the clock and on the processors.
template <typename Work>
Seconds Time(Work work) {
    const double cpuStart = ProcessorSeconds();
    const auto start = std::chrono::steady_clock::now();
    work();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            ProcessorSeconds() - cpuStart};
}

// What the last PNG series of a placement took, by its number of encoder threads and
// whether it was estimated first.
std::map<std::tuple<std::int64_t, int, bool>, Seconds>& PngSeriesSeconds() {
    static std::map<std::tuple<std::int64_t, int, bool>, Seconds> seconds;
    return seconds;
}

std::int64_t FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    return file ? static_cast<std::int64_t>(file.tellg()) : -1;
}

// The first frame's file size in this format, against the PNG format's and ImageMagick's.
void CompareFirstFile(benchmark::State& state, Scene& scene, const core::RenderForOutput& render, std::int64_t formatNumber) {
    const gfx::Image frame = render(std::string("1"), false);
    const std::string path = scene.folder / "first.png";
    const std::string plainPath = scene.folder / "first.plain.png";
    if (core::WriteFrame(frame, path, *core::OutputFormatFor(formatNumber)) ||
        core::WriteFrame(frame, plainPath, *core::OutputFormatFor(0)))
        return;
    const auto bytes = static_cast<double>(FileBytes(path));
    state.counters["file_bytes"] = bytes;
    state.counters["vs_png"] = bytes / static_cast<double>(FileBytes(plainPath));
    if (formatNumber != core::SmallPngFormat || std::system("command -v convert > /dev/null 2>&1") != 0) return;
    const std::string theirs = scene.folder / "first.imagemagick.png";
    const Seconds taken = Time([&] {
        (void)!std::system(("convert " + plainPath + " -define png:compression-level=9 " + theirs).c_str());
    });
    state.counters["imagemagick_bytes"] = static_cast<double>(FileBytes(theirs));
    state.counters["vs_imagemagick"] = bytes / static_cast<double>(FileBytes(theirs));
    state.counters["imagemagick_seconds"] = taken.wall;
}

// Encodes the 51 frames the series would write, one after the other on one thread, each
// whole; only the encodes are timed.
void EncodeOnly(benchmark::State& state, std::int64_t formatNumber, Placement placement) {
    Scene& scene = TheScene();
    scene.place(placement);
    const core::OutputFormat format = *core::OutputFormatFor(formatNumber);
    const core::RenderForOutput render = scene.render();
    for (auto _ : state) {
        Seconds total;
        for (std::int64_t i = 1; i <= kFrames; ++i) {
            const bool last = i == kFrames;
            const gfx::Image frame = render(last ? std::string("End") : std::to_string(i), last);
            const std::string path = scene.folder / ("encode." + std::to_string(i) + format.extension);
            const Seconds taken = Time([&] {
                if (core::WriteFrame(frame, path, format)) state.SkipWithError("encode failed");
            });
            total.wall += taken.wall;
            total.cpu += taken.cpu;
        }
        state.SetIterationTime(total.wall);
        state.counters["cpu_seconds"] = total.cpu;
        EncodeOnlySeconds()[{formatNumber, placement.y}] = total;
    }
    CompareFirstFile(state, scene, render, formatNumber);
}

// With `estimated`, the series is estimated first, as the window and the command line do
// before writing, and takes over the first file the estimate encoded; both are timed.
void Series(benchmark::State& state, std::int64_t format, Placement placement, int encoderThreads, bool estimated) {
    Scene& scene = TheScene();
    scene.place(placement);
    scene.settings.Format = format;
    const core::RenderForOutput render = scene.render();
    const double frameKilobytes = kWidth * kHeight * 3 / 1024.0;
    // Each run writes over the files of the one before.
    core::SeriesHooks replacing;
    replacing.mayReplace = [](const std::string&) { return true; };
    std::int64_t largestFile = 0;
    replacing.fileDone = [&largestFile](const core::FileOutcome& outcome) {
        largestFile = std::max(largestFile, FileBytes(outcome.path));
    };
    double peakFrames = 0;
    Seconds taken;
    for (auto _ : state) {
        // Give back memory earlier runs freed, then reset the resident high-water mark,
        // so the peak is this run's alone.
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        const std::int64_t idle = ProcStatusKilobytes("VmRSS:");
        core::SeriesReport report;
        taken = Time([&] {
            if (estimated) replacing.firstFile = core::EstimateSeries(scene.settings, render).firstFile;
            report = core::WriteSeries(scene.settings, core::OutputBase(scene.picture.path), render, replacing,
                                       encoderThreads);
        });
        state.SetIterationTime(taken.wall);
        const std::int64_t peak = ProcStatusKilobytes("VmHWM:");
        if (report.written != kFrames) state.SkipWithError("series incomplete");
        if (idle >= 0 && peak >= 0) peakFrames = std::max(peakFrames, static_cast<double>(peak - idle) / frameKilobytes);
    }
    state.counters["peak_frames_above_idle"] = peakFrames;
    state.counters["encoder_threads"] = encoderThreads;
    state.counters["cpu_seconds"] = taken.cpu;
    state.counters["largest_file_bytes"] = static_cast<double>(largestFile);
    const auto baseline = EncodeOnlySeconds().find({format, placement.y});
    if (baseline != EncodeOnlySeconds().end()) {
        state.counters["vs_encode_only"] = taken.wall / baseline->second.wall;
        state.counters["cpu_vs_encode_only"] = taken.cpu / baseline->second.cpu;
    }
    if (format == 0) PngSeriesSeconds()[{placement.y, encoderThreads, estimated}] = taken;
    const auto png = PngSeriesSeconds().find({placement.y, encoderThreads, estimated});
    if (format != 0 && png != PngSeriesSeconds().end()) {
        state.counters["vs_png_series"] = taken.wall / png->second.wall;
        state.counters["cpu_vs_png_series"] = taken.cpu / png->second.cpu;
    }
}

const int kThreads = core::EncoderThreadsForThisMachine();

#define SERIES_BENCHMARK(name, ...) \
    BENCHMARK_CAPTURE(name, __VA_ARGS__)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime()

// The baseline first, since the series report their time against it.
#define PLACEMENT_BENCHMARKS(label, format, placement)                        \
    SERIES_BENCHMARK(EncodeOnly, label, format, placement);                    \
    SERIES_BENCHMARK(Series, label##Inline, format, placement, 0, false);      \
    SERIES_BENCHMARK(Series, label##Pipelined, format, placement, kThreads, false); \
    SERIES_BENCHMARK(Series, label##Estimated, format, placement, kThreads, true)

PLACEMENT_BENCHMARKS(PngBottom, 0, kBottom);
PLACEMENT_BENCHMARKS(PngMiddle, 0, kMiddle);
PLACEMENT_BENCHMARKS(PngTop, 0, kTop);
PLACEMENT_BENCHMARKS(Jpeg90Middle, 3, kMiddle);
PLACEMENT_BENCHMARKS(SmallPngBottom, 5, kBottom);
PLACEMENT_BENCHMARKS(SmallPngMiddle, 5, kMiddle);
PLACEMENT_BENCHMARKS(SmallPngTop, 5, kTop);

// The series at 1280 × 720: the picture resampled and the look carried over, then written
// as PNG with encoder threads. Reported against the 1080p PNG series' encode-only loop.
void SizedSeries(benchmark::State& state, std::int64_t format) {
    Scene& scene = TheScene();
    scene.place(kMiddle);
    scene.settings.Format = format;
    // Each run writes over the files of the one before.
    core::SeriesHooks replacing;
    replacing.mayReplace = [](const std::string&) { return true; };
    Seconds taken;
    for (auto _ : state) {
        taken = Time([&] {
            core::SizedSeries sized = core::SizedForOutput(scene.picture.image, scene.settings, {kWidth, kHeight}, {1280, 720});
            core::BasePicture picture;
            picture.image = std::move(sized.picture);
            picture.identity = 2;
            core::FrameRenderer renderer{sized.look, picture};
            renderer.fitMainCanvas();
            const core::SeriesReport report =
                core::WriteSeries(sized.look, scene.folder / "sized.", core::RenderForOutputWith(renderer), replacing, kThreads);
            if (report.written != kFrames) state.SkipWithError("series incomplete");
        });
        state.SetIterationTime(taken.wall);
    }
    state.counters["cpu_seconds"] = taken.cpu;
    state.counters["file_bytes"] = static_cast<double>(FileBytes(scene.folder / "sized.00001.png"));
    const auto baseline = EncodeOnlySeconds().find({0, kMiddle.y});
    if (baseline != EncodeOnlySeconds().end()) state.counters["cpu_vs_1080p_png_encode_only"] = taken.cpu / baseline->second.cpu;
}
SERIES_BENCHMARK(SizedSeries, Png720p, 0);
SERIES_BENCHMARK(SizedSeries, SmallPng720p, 5);

}  // namespace

BENCHMARK_MAIN();
