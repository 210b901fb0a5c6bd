// The command line against the window's "Create" for one job: a 1920 × 1080 PNG picture,
// a settings file (white label, black outline, margin 2), 51 PNG files. The window's job
// is a click on "Create" in the window (Qt's offscreen platform) with the picture already
// loaded, until the window shows that the series has ended: the checks before it, the
// series on its own thread and this machine's encoder threads, the frames shown on the
// canvas. The command line's run is the whole of it: reading the picture and the settings
// file, then the same series.
//
// BM_WindowDuringALargeSeries writes a series of a 3840 × 2160 picture in the window, as
// PNG (argument 0) or JPEG at quality 90 (its Format, 3), and measures how the window
// answers meanwhile: the longest wait of a 20 ms timer past its time (loop_late_ms), the
// longest time from a repaint request of the canvas to its paint (paint_ms), and the time
// from Escape, pressed as the window is told of the fifth frame, to its notice that the
// series has ended (stop_end_ms): the frames being encoded are abandoned, not finished.
//
// BM_RepeatedPicture names one small picture 100,000 times: its series is written once
// and every other copy is refused, before it is decoded, for writing the same files.
//
// Each case writes one whole series per iteration into a folder of its own, replacing
// the files of the last; run with --benchmark_repetitions and
// --benchmark_enable_random_interleaving, and read the medians.

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line_main.h"
#include "core/look/settings.h"
#include "core/series/output_format.h"
#include "core/series/output_names.h"
#include "gfx/image.h"
#include "io/settings_file.h"
#include "support/scripted_messages.h"
#include "support/temp_folder.h"
#include "ui/main_window.h"
#include "ui/scripted_choosers.h"
#include "ui/series_panel.h"
#include "ui/series_thread.h"
#include "ui/start_up.h"
#include "ui/studio.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr std::int64_t kFiles = 51;  // numbers 1 … 50, then LastText

// Broad shading under fine grain, so the files compress like a photograph's.
gfx::Image ShadedPicture(int width = kWidth, int height = kHeight) {
    std::mt19937 random(51);
    std::uniform_int_distribution<int> grain(-6, 6);
    gfx::Image picture(width, height, 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = picture.pixel(x, y);
            const int shade = (x * 160 / width + y * 80 / height) / 2;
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
        for (const char* each : {"window", "cli", "repeat", "large", "large-jpeg"})
            std::filesystem::create_directory(folder / each);
        ready = !core::WriteFrame(ShadedPicture(), picturePath, png) &&
                !core::WriteFrame(ShadedPicture(), windowPicturePath, png) &&
                !core::WriteFrame(ShadedPicture(3840, 2160), largePicturePath, png) &&
                !core::WriteFrame(ShadedPicture(3840, 2160), largeJpegPicturePath, png) &&
                !core::WriteFrame(gfx::Image(64, 36, 3), smallPicturePath, png) && io::SaveSettings(settingsPath, look) &&
                io::SaveSettings(folder / "window/Stampello.ini", look);
        look.xText = 1920;
        look.yText = 1080;
        look.FontSize = 72;
        look.RangeStop = 20;
        ready = ready && io::SaveSettings(folder / "large/Stampello.ini", look);
        look.Format = 3;
        ready = ready && io::SaveSettings(folder / "large-jpeg/Stampello.ini", look);
    }

    testing_support::TempFolder folder;
    const std::string picturePath = folder / "clip.png";
    const std::string settingsPath = folder / "look.ini";
    const std::string smallPicturePath = folder / "small.png";
    // The window writes beside its picture.
    const std::string windowPicturePath = folder / "window/clip.png";
    const std::string largePicturePath = folder / "large/clip.png";
    const std::string largeJpegPicturePath = folder / "large-jpeg/clip.png";
    bool ready = false;
};

Job& TheJob() {
    static Job job;
    return job;
}

// A window as start-up opens it on `picture`, with its default settings file beside it.
struct OpenedWindow {
    explicit OpenedWindow(const std::string& picture)
        : studio((std::filesystem::path(picture).parent_path() / "Stampello.ini").string()) {
        files.answers = {picture};
        window = ui::OpenMainWindow(studio, files, colours, messages);
        if (window == nullptr) return;
        window->show();
        window->activateWindow();  // Escape goes to the active window
        active = QTest::qWaitForWindowActive(window.get());
        create = window->findChild<QPushButton*>(QStringLiteral("CreateButton"));
        panel = window->findChild<ui::SeriesPanel*>();
    }

    // Clicks "Create" ("Replace" when the files exist) and returns once the window shows
    // that the series has ended.
    void writeSeries(const std::function<void()>& meanwhile = {}) {
        messages.answers = {true};
        QEventLoop untilEnded;
        QObject::connect(panel, &ui::SeriesPanel::seriesEnded, &untilEnded, &QEventLoop::quit);
        create->click();
        if (meanwhile) meanwhile();
        if (window->busy()) untilEnded.exec();
    }

    ui::Studio studio;
    uitest::ScriptedFileChooser files;
    uitest::ScriptedColourChooser colours;
    testing_support::ScriptedMessages messages;
    std::unique_ptr<ui::MainWindow> window;
    QPushButton* create = nullptr;
    ui::SeriesPanel* panel = nullptr;
    bool active = false;
};

void BM_WindowCreate(benchmark::State& state) {
    Job& job = TheJob();
    if (!job.ready) state.SkipWithError("the job's files cannot be written");
    OpenedWindow opened(job.windowPicturePath);
    if (opened.window == nullptr) {
        state.SkipWithError("the window does not open");
        return;
    }
    for (auto _ : state) {
        opened.writeSeries();
        if (!opened.messages.errors.empty()) state.SkipWithError(opened.messages.errors.front().c_str());
    }
}

void BM_WindowDuringALargeSeries(benchmark::State& state) {
    Job& job = TheJob();
    if (!job.ready) state.SkipWithError("the job's files cannot be written");
    OpenedWindow opened(state.range(0) == 0 ? job.largePicturePath : job.largeJpegPicturePath);
    if (opened.window == nullptr) {
        state.SkipWithError("the window does not open");
        return;
    }
    if (!opened.active) state.SkipWithError("the window does not become active, so Escape cannot reach it");
    auto* canvas = opened.window->findChild<QWidget*>(QStringLiteral("MainCanvas"));
    auto* thread = opened.window->findChild<ui::SeriesThread*>();
    for (auto _ : state) {
        double loopLate = 0, paintWait = 0, stopToEnd = 0;
        QElapsedTimer clock;
        clock.start();
        qint64 lastTick = 0, repaintAsked = -1, escapeAt = -1;
        QTimer ticks;
        ticks.setInterval(20);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            loopLate = std::max(loopLate, static_cast<double>(now - lastTick - 20));
            lastTick = now;
            if (repaintAsked < 0) {
                repaintAsked = now;
                canvas->update();
            }
        });
        struct PaintWatch : QObject {
            std::function<void()> painted;
            bool eventFilter(QObject*, QEvent* event) override {
                if (event->type() == QEvent::Paint) painted();
                return false;
            }
        } watch;
        watch.painted = [&] {
            if (repaintAsked < 0) return;
            paintWait = std::max(paintWait, static_cast<double>(clock.elapsed() - repaintAsked));
            repaintAsked = -1;
        };
        canvas->installEventFilter(&watch);
        int progress = 0;
        const QMetaObject::Connection stopAtFifth = QObject::connect(thread, &ui::SeriesThread::progressed, opened.window.get(), [&] {
            if (++progress != 5) return;
            escapeAt = clock.elapsed();
            QTest::keyClick(opened.window.get(), Qt::Key_Escape);
        });
        opened.writeSeries([&] {
            lastTick = clock.elapsed();
            ticks.start();
        });
        ticks.stop();
        stopToEnd = escapeAt < 0 ? -1 : static_cast<double>(clock.elapsed() - escapeAt);
        QObject::disconnect(stopAtFifth);
        canvas->removeEventFilter(&watch);
        state.counters["loop_late_ms"] = loopLate;
        state.counters["paint_ms"] = paintWait;
        state.counters["stop_end_ms"] = stopToEnd;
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
BENCHMARK(BM_WindowDuringALargeSeries)->Arg(0)->Arg(3)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// The window's cases need one application, on Qt's offscreen platform unless told otherwise.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
