// The live label check, as the window runs it after each edit, on a 1920 × 1080 picture at
// 96 points. "Remeasure" is an edit that changes the labels (a key typed into the prefix):
// every label measured again, or bounded for a long range. "Moved" is a drag of the label:
// the sizes are kept and only judged again. Budget: well inside one interactive frame
// (16 ms) for both ranges, 1–50 and 0–99999. For comparison, the exact check the "Create"
// button runs before a series of 0–99999.

#include <benchmark/benchmark.h>

#include <string_view>

#include "core/render/base_picture.h"
#include "core/render/frame_renderer.h"
#include "core/series/label_check.h"

namespace {

struct Stage {
    explicit Stage(std::int64_t start, std::int64_t stop, std::int64_t zero) {
        picture.image = gfx::Image(1920, 1080, 3);
        picture.identity = 1;
        settings.xText = 960;
        settings.yText = 540;
        settings.FontSize = 96;
        settings.RangeStart = start;
        settings.RangeStop = stop;
        settings.zero = zero;
    }
    core::LabelMeasure measure() {
        return [this](std::string_view label) { return renderer.measureLabel(label); };
    }
    core::Settings settings;
    core::BasePicture picture;
    core::FrameRenderer renderer{settings, picture};
    core::LiveLabelCheck check;
};

void LiveCheckRemeasure(benchmark::State& state) {
    Stage stage(state.range(0), state.range(1), state.range(2));
    const core::LabelMeasure measure = stage.measure();
    bool flip = false;
    for (auto _ : state) {
        stage.settings.PreText = (flip = !flip) ? "#" : "No. ";
        benchmark::DoNotOptimize(stage.check.Check(stage.settings, 1920, 1080, measure));
    }
}
BENCHMARK(LiveCheckRemeasure)->Args({1, 50, 3})->Args({0, 99999, 5})->Args({0, 99999, 0})->Unit(benchmark::kMicrosecond);

void LiveCheckMoved(benchmark::State& state) {
    Stage stage(state.range(0), state.range(1), state.range(2));
    const core::LabelMeasure measure = stage.measure();
    for (auto _ : state) {
        ++stage.settings.xText;
        benchmark::DoNotOptimize(stage.check.Check(stage.settings, 1920, 1080, measure));
    }
}
BENCHMARK(LiveCheckMoved)->Args({1, 50, 3})->Args({0, 99999, 5})->Unit(benchmark::kMicrosecond);

void ExactCheckBeforeASeries(benchmark::State& state) {
    Stage stage(state.range(0), state.range(1), state.range(2));
    const core::LabelMeasure measure = stage.measure();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            core::JudgeLabels(core::MeasureSeriesLabels(stage.settings, measure), stage.settings, 1920, 1080));
}
BENCHMARK(ExactCheckBeforeASeries)->Args({1, 50, 3})->Args({0, 99999, 5})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
