// Frame renderer timings on a 1920 × 1080 picture with the label "888" at 200 points,
// Anchor 4. Targets: a request with no change ≤ 5 µs; an interactive outline redraw
// (Border 10, Alpha 128) ≤ 16 ms and ≥ 10 × faster than the plain stamping loop; an
// output redraw with a box ≤ 8 ms; an interactive redraw with preview and HUD ≤ 16 ms.
// A picture too large for a 1920 × 1080 screen is shown reduced: the interactive outline
// redraw followed by the reduction of the frame into the window's room ≤ 16 ms, for a
// 1920 × 1080 and a 3840 × 2160 picture.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "core/look/backdrop.h"
#include "core/render/frame_renderer.h"
#include "core/view/window_fit.h"
#include "gfx/font.h"
#include "gfx/halo.h"
#include "gfx/reduced_view.h"
#include "gfx/scale.h"
#include "gfx/text.h"

namespace {

// Smooth light, a few soft shapes and grain: what a video thumbnail looks like to a filter.
gfx::Image PhotoLikePicture(int width, int height) {
    gfx::Image image(width, height, 3);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> grain(-6, 6);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double u = static_cast<double>(x) / width;
            const double v = static_cast<double>(y) / height;
            const double sky = 0.5 + 0.5 * std::sin(u * 3.1 + v * 1.7);
            const double blob = std::exp(-((u - 0.3) * (u - 0.3) + (v - 0.6) * (v - 0.6)) * 18.0);
            std::uint8_t* px = image.pixel(x, y);
            const double base[3] = {60 + 150 * sky * (1 - v), 80 + 120 * blob + 40 * v, 140 * (1 - blob) + 60 * u};
            for (int c = 0; c < 3; ++c)
                px[c] = static_cast<std::uint8_t>(std::clamp(base[c] + grain(random), 0.0, 255.0));
        }
    return image;
}

gfx::Image Solid(int width, int height, std::uint8_t value) {
    gfx::Image image(width, height, 3);
    std::fill(image.data(), image.data() + image.stride() * height, value);
    return image;
}

struct Scene {
    explicit Scene(int width = 1920, int height = 1080) {
        picture.image = PhotoLikePicture(width, height);
        picture.identity = 1;
        settings.xText = width / 2;
        settings.yText = height / 2;
        settings.FontSize = 200;
        settings.Anchor = 4;
        settings.cText = 0xFFFFFF;
        renderer.setOverlayPictures(Solid(71, 18, 200), Solid(36, 14, 200));
        renderer.fitMainCanvas();
    }
    // Moves the label by one pixel and back, so that every call finds a change.
    void nudge() {
        const int centre = picture.width() / 2;
        settings.xText = settings.xText == centre ? centre + 1 : centre;
    }

    core::Settings settings;
    core::BasePicture picture;
    core::FrameRenderer renderer{settings, picture};
};

void RedrawWithoutChange(benchmark::State& state) {
    Scene scene;
    scene.renderer.RenderFrame(std::nullopt, false, false);
    for (auto _ : state) scene.renderer.RenderFrame(std::nullopt, false, false);
}
BENCHMARK(RedrawWithoutChange);

void InteractiveOutline(benchmark::State& state) {
    Scene scene;
    scene.settings.bText = core::EncodeBackdrop(core::BackdropMode::Outline, 0);
    scene.settings.Border = 10;
    scene.settings.Alpha = 128;
    for (auto _ : state) {
        scene.nudge();
        scene.renderer.RenderFrame(std::nullopt, false, false);
    }
}
BENCHMARK(InteractiveOutline)->Unit(benchmark::kMillisecond);

void OutputWithBox(benchmark::State& state) {
    Scene scene;
    scene.settings.bText = 0x202020;
    scene.settings.Alpha = 128;
    for (auto _ : state) scene.renderer.RenderFrame("888", true, true);
}
BENCHMARK(OutputWithBox)->Unit(benchmark::kMillisecond);

void InteractiveOutlineWithPreviewAndHud(benchmark::State& state) {
    Scene scene;
    scene.settings.bText = core::EncodeBackdrop(core::BackdropMode::Outline, 0);
    scene.settings.Border = 10;
    scene.settings.Alpha = 128;
    scene.settings.Hud = 1;
    for (auto _ : state) {
        scene.nudge();
        scene.renderer.RenderFrame(std::nullopt, false, false);
    }
}
BENCHMARK(InteractiveOutlineWithPreviewAndHud)->Unit(benchmark::kMillisecond);

// The view a 1920 × 1080 screen leaves for a picture of this size right of the control column.
core::ViewMapping RoomOnFullHdScreen(int width, int height) {
    core::WindowRequest request;
    request.available = {0, 0, 1920, 1080};
    request.pictureWidth = width;
    request.pictureHeight = height;
    request.inner = core::LayoutInnerSize(width, height);
    return core::FitWindow(request).view;
}

void InteractiveOutlineReducedView(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    scene.settings.bText = core::EncodeBackdrop(core::BackdropMode::Outline, 0);
    scene.settings.Border = 10;
    scene.settings.Alpha = 128;
    const core::ViewMapping view = RoomOnFullHdScreen(scene.picture.width(), scene.picture.height());
    gfx::ReducedView shown;
    for (auto _ : state) {
        scene.nudge();
        scene.renderer.RenderFrame(std::nullopt, false, false);
        shown.update(scene.renderer.mainCanvas(), static_cast<int>(view.viewWidth), static_cast<int>(view.viewHeight));
        benchmark::DoNotOptimize(shown.view().data());
    }
}
BENCHMARK(InteractiveOutlineReducedView)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

// The whole reduction, as after loading a picture.
void ReduceFrameToView(benchmark::State& state) {
    const gfx::Image frame = PhotoLikePicture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const core::ViewMapping view = RoomOnFullHdScreen(frame.width(), frame.height());
    gfx::Image shown(static_cast<int>(view.viewWidth), static_cast<int>(view.viewHeight), 3);
    for (auto _ : state) {
        gfx::DrawPictureScaled(shown, frame, 0, 0, shown.width(), shown.height());
        benchmark::DoNotOptimize(shown.data());
    }
}
BENCHMARK(ReduceFrameToView)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

// Laying out and drawing a label that changes on every call, as in a series: two labels in
// turn, so nothing is reused from the call before. In Hebrew the digits come from a stand-in
// face, the label's face having none.
void MeasureAndDrawChangingLabel(benchmark::State& state, const char* face, const char* first, const char* second) {
    gfx::FontEngine engine;
    auto font = engine.makeFont(face, gfx::PixelSizeForPoints(80));
    gfx::Image canvas = Solid(1920, 1080, 40);
    const char* labels[] = {first, second};
    int turn = 0;
    for (auto _ : state) {
        const char* label = labels[turn ^= 1];
        const gfx::TextSize size = font->measure(label);
        gfx::DrawTextTransparent(canvas, *font, label, 100, 100 + size.height, gfx::Rgba{255, 255, 255, 255});
        benchmark::DoNotOptimize(canvas.data());
    }
}
BENCHMARK_CAPTURE(MeasureAndDrawChangingLabel, latin, "Arial", "Episode 101", "Episode 102")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MeasureAndDrawChangingLabel, hebrew_with_stand_in_digits, "Noto Sans Hebrew",
                  "\xD7\xA4\xD7\xA8\xD7\xA7 101", "\xD7\xA4\xD7\xA8\xD7\xA7 102")
    ->Unit(benchmark::kMicrosecond);

// The halo of "888" at 200 points with Border 10 alone: the stamping loop and the fast path.
gfx::Image LabelGlyphs(int border) {
    gfx::FontEngine engine;
    auto font = engine.makeFont("Arial", gfx::PixelSizeForPoints(200));
    const gfx::TextSize size = font->measure("888");
    gfx::Image glyphs(static_cast<int>(size.width) + 2 * border, static_cast<int>(size.height) + 2 * border, 4);
    gfx::DrawTextAllChannels(glyphs, *font, "888", 0, 0, gfx::Rgba{0, 0, 0, 255}, gfx::Rgba{0, 0, 0, 0});
    return glyphs;
}

void HaloStampingLoop(benchmark::State& state) {
    const gfx::Image glyphs = LabelGlyphs(10);
    for (auto _ : state) benchmark::DoNotOptimize(gfx::StampHaloReference(glyphs, 10));
}
BENCHMARK(HaloStampingLoop)->Unit(benchmark::kMillisecond);

void HaloFastPath(benchmark::State& state) {
    const gfx::Image glyphs = LabelGlyphs(10);
    for (auto _ : state) benchmark::DoNotOptimize(gfx::StampHalo(glyphs, 10));
}
BENCHMARK(HaloFastPath)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
