// "PNG, smaller" on 1920 × 1080 stills of four kinds, made by ImageMagick at bench time
// (smooth shading, grain, flat art, text): each still's file size and encode time in the
// PNG format, in "PNG, smaller", and by ImageMagick's `-define png:compression-level=9`
// of the same pixels (vs_png and vs_imagemagick: our smaller file against each). The
// series' first file of the still, compressed in bands as a series is, is reported
// beside them (series_bytes, series_vs_imagemagick). Without ImageMagick the benchmarks
// are skipped.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "codec/decode_picture.h"
#include "codec/png_small_series.h"
#include "core/series/output_format.h"
#include "support/temp_folder.h"

namespace {

// A still to encode: its counter name and the drawing ImageMagick makes of it. A drawing
// containing "LINES" gets that word replaced in EncodeStill by forty -annotate arguments.
struct Still {
    const char* name;
    const char* drawing;  // ImageMagick's arguments after `convert -size 1920x1080`, for the shell
};

// The four stills, passed by index to the BENCHMARK_CAPTURE lines at the end. Only the text still
// carries the LINES placeholder.
const Still kStills[] = {
    {"smooth", "plasma:fractal -blur 0x6"},
    {"grainy", "plasma:fractal -attenuate 1.5 +noise Gaussian"},
    {"flat_art",
     "xc:'#f4e9d0' -fill '#2a6f97' -draw \"circle 500,500 500,900\" -fill '#e76f51' -draw \"rectangle 900,100 1700,600\" "
     "-fill '#264653' -draw \"polygon 100,1000 900,700 1800,1050\" -fill white -pointsize 120 -annotate +200+300 \"Episode 12\""},
    {"text", "xc:'#fffdf5' -fill '#203050' -pointsize 22 LINES"},
};

// Processor time of this process, user plus system, in seconds. The encodes run in-process, so
// differences of this value time them.
double ProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Processor time of children that have exited and been waited for. std::system waits for its
// child, so the difference around one convert call is that call's time.
double ChildSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Opens the file at its end, so the read position is its size in bytes; -1 if it cannot be opened,
// which turns the ratios below negative.
std::int64_t FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    return file ? static_cast<std::int64_t>(file.tellg()) : -1;
}

void EncodeStill(benchmark::State& state, const Still& still) {
    // Skips the case when the shell finds no convert command.
    if (std::system("command -v convert > /dev/null 2>&1") != 0) {
        state.SkipWithError("ImageMagick is not installed");
        return;
    }
    testing_support::TempFolder folder;
    // Forty lines of text, each drawn by its own -annotate: ImageMagick's usual security
    // policy refuses to read text from a file.
    std::string lines;
    for (int i = 1; i <= 40; ++i)
        lines += " -annotate +20+" + std::to_string(26 * i) + " 'Line " + std::to_string(i) +
                 ": The quick brown fox jumps over the lazy dog, 0123456789, numbers on copies of one picture.'";
    std::string drawing = still.drawing;
    // Only the first occurrence is replaced; drawings without LINES pass unchanged.
    if (const std::size_t at = drawing.find("LINES"); at != std::string::npos) drawing.replace(at, 5, lines);
    const std::string source = folder / "still.png";
    // -depth 8 -type TrueColor asks for an 8-bit RGB file, so the decoded frame should have three
    // channels; this is checked below.
    if (std::system(("convert -size 1920x1080 " + drawing + " -depth 8 -type TrueColor " + source).c_str()) != 0) {
        state.SkipWithError("ImageMagick could not draw the still");
        return;
    }
    std::ifstream in(source, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    codec::Decoded decoded = codec::DecodePicture(bytes);
    if (!decoded.ok()) {
        state.SkipWithError("the still does not decode");
        return;
    }
    gfx::Image frame = std::move(decoded).value();
    if (frame.channels() != 3) {
        state.SkipWithError("the still has alpha");
        return;
    }
    // Each iteration overwrites these timings; with Iterations(1) the counters hold that single
    // run's values.
    double ours = 0, plain = 0, theirs = 0, banded = 0;
    for (auto _ : state) {
        double start = ProcessorSeconds();
        // A non-zero result from WriteFrame is treated as a failed encode and marks the case as
        // skipped.
        if (core::WriteFrame(frame, folder / "small.png", *core::OutputFormatFor(core::SmallPngFormat)))
            state.SkipWithError("encode failed");
        ours = ProcessorSeconds() - start;
        start = ProcessorSeconds();
        if (core::WriteFrame(frame, folder / "plain.png", *core::OutputFormatFor(0))) state.SkipWithError("encode failed");
        plain = ProcessorSeconds() - start;
        start = ProcessorSeconds();
        // The series is built from a shared copy of the same frame and then encodes that frame.
        // The banded file is therefore the series' first file for this still.
        codec::SmallPngSeries series(std::make_shared<const gfx::Image>(frame));
        if (publish::WriteOutputFile(folder / "banded.png", [&](publish::OutputFile& file) { return series.Encode(frame, file); }))
            state.SkipWithError("encode failed");
        banded = ProcessorSeconds() - start;
        start = ChildSeconds();
        (void)!std::system(("convert " + folder / "plain.png" + " -define png:compression-level=9 " + folder / "im.png").c_str());
        theirs = ChildSeconds() - start;
        // The reported time is our smaller PNG encode alone; the other timings go to counters.
        state.SetIterationTime(ours);
    }
    const auto small = static_cast<double>(FileBytes(folder / "small.png"));
    state.counters["small_bytes"] = small;
    state.counters["png_bytes"] = static_cast<double>(FileBytes(folder / "plain.png"));
    state.counters["imagemagick_bytes"] = static_cast<double>(FileBytes(folder / "im.png"));
    // Below 1 means our file is smaller: 600000 bytes against 800000 gives 0.75.
    state.counters["vs_png"] = small / static_cast<double>(FileBytes(folder / "plain.png"));
    state.counters["vs_imagemagick"] = small / static_cast<double>(FileBytes(folder / "im.png"));
    state.counters["series_bytes"] = static_cast<double>(FileBytes(folder / "banded.png"));
    state.counters["series_vs_imagemagick"] =
        static_cast<double>(FileBytes(folder / "banded.png")) / static_cast<double>(FileBytes(folder / "im.png"));
    state.counters["series_cpu_seconds"] = banded;
    state.counters["small_cpu_seconds"] = ours;
    state.counters["png_cpu_seconds"] = plain;
    state.counters["imagemagick_cpu_seconds"] = theirs;
}

// One iteration per still, since each run draws with ImageMagick and writes files; UseManualTime
// reports the value given to SetIterationTime.
BENCHMARK_CAPTURE(EncodeStill, smooth, kStills[0])->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(EncodeStill, grainy, kStills[1])->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(EncodeStill, flat_art, kStills[2])->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(EncodeStill, text, kStills[3])->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
