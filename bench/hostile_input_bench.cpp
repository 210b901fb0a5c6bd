// Files that cost the reader far more than their size would suggest: each must be
// answered (loaded, refused, or read as defaults) within twice the time it takes to read
// the file from the page cache, plus half a second, and with peak memory no more than the
// picture it claims plus one working copy.
//
// The files are written at start into a temporary folder (about 5 GB; removed at exit),
// from bench/hostile_files.h. For each the benchmark reports:
//   page_cache_read_s  reading the whole file (already cached) in blocks, best of three
//   budget_s           2 × page_cache_read_s + 0.5
//   vs_budget          the answer's time over budget_s: within the goal when ≤ 1
//   peak_MiB           peak resident memory of a process that answers once, above its idle
//   picture_MiB        the decoded picture the file claims (3 bytes a pixel)
// Run with --benchmark_repetitions and read the medians; the machine may be shared.
//
// With --write-small-set=FOLDER it writes small versions of the same files instead (the
// fixtures in tests/fixtures/hostile and the fuzzing seeds) and ends. The TGA has none:
// without a signature, a TGA is only taken for one when its data could fill the picture
// its header claims, so a small file cannot claim a large picture.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/look/settings.h"
#include "core/render/base_picture.h"
#include "hostile_files.h"
#include "io/base_picture_loader.h"
#include "io/read_file.h"
#include "io/settings_file.h"
#include "support/temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::uint64_t MiB = 1 << 20;

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

const testing_support::TempFolder& Folder() {
    static const testing_support::TempFolder folder;
    return folder;
}

// Reads the file whole in blocks: the time it costs just to see every byte.
double PageCacheReadSeconds(const std::string& path) {
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const Clock::time_point start = Clock::now();
        std::uint64_t sum = 0;
        const std::error_code error = io::ReadFileInBlocks(path, [&](std::span<const std::uint8_t> block) {
            sum += block.back();
            return true;
        });
        benchmark::DoNotOptimize(sum);
        if (error) std::fprintf(stderr, "cannot read %s\n", path.c_str());
        best = std::min(best, Seconds(Clock::now() - start));
    }
    return best;
}

std::int64_t ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stoll(line.substr(6));
    return 0;
}

// Peak resident memory, in MiB, of a child process that answers once, above what it held
// before. The child starts as a copy of this process, so only its own growth counts.
double PeakMiBOfOneAnswer(const std::function<void()>& answer) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        const std::int64_t idle = ResidentKilobytes();
        answer();
        const ssize_t written = ::write(pipeEnds[1], &idle, sizeof idle);
        ::_exit(written == sizeof idle ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    std::int64_t idle = 0;
    const bool gotIdle = ::read(pipeEnds[0], &idle, sizeof idle) == sizeof idle;
    ::close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !gotIdle) return -1;
    return static_cast<double>(usage.ru_maxrss - idle) / 1024.0;
}

struct HostileFile {
    const char* name;
    std::function<void(const std::string&)> write;
    std::function<void(const std::string&)> answer;
    double pictureMiB;
};

void LoadPicture(const std::string& path) {
    core::BasePicture picture;
    const io::PictureLoad load = io::LoadBasePictureFile(picture, path);
    benchmark::DoNotOptimize(load.result);
}

std::vector<std::uint8_t> SmallAvif() {
    std::ifstream in(std::string(STAMPELLO_PICTURE_SEEDS) + "/small.avif", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void LoadSettingsFile(const std::string& path) {
    core::Settings settings;
    benchmark::DoNotOptimize(io::LoadSettings(path, settings).ok());
    benchmark::DoNotOptimize(settings.RangeStart);
}

void Answer(benchmark::State& state, const HostileFile& file) {
    const std::string path = Folder() / file.name;
    static std::map<std::string, bool> written;
    if (!written[path]) {
        file.write(path);
        written[path] = true;
    }
    const double readSeconds = PageCacheReadSeconds(path);
    const double budget = 2 * readSeconds + 0.5;
    const double peak = PeakMiBOfOneAnswer([&] { file.answer(path); });

    double answering = 0;
    std::int64_t answers = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        file.answer(path);
        answering += Seconds(Clock::now() - start);
        ++answers;
    }
    state.counters["page_cache_read_s"] = readSeconds;
    state.counters["budget_s"] = budget;
    state.counters["vs_budget"] = answering / static_cast<double>(answers) / budget;
    state.counters["peak_MiB"] = peak;
    state.counters["picture_MiB"] = file.pictureMiB;
    state.counters["file_MiB"] = static_cast<double>(std::filesystem::file_size(path)) / MiB;
}

const HostileFile kFiles[] = {
    {"text_chunks.png", [](const std::string& path) { hostile_files::WriteTextChunkPng(path, 1200); }, LoadPicture,
     64.0 * 36 * 3 / MiB},
    {"runs_past_the_row.bmp", [](const std::string& path) { hostile_files::WriteRunsPastTheRowBmp(path, 100 * MiB); },
     LoadPicture, 16384.0 * 4096 * 3 / MiB},
    {"png_then_900MiB_junk.png", [](const std::string& path) { hostile_files::WritePngWithJunk(path, 900 * MiB); },
     LoadPicture, 64.0 * 36 * 3 / MiB},
    {"webp_400k_frames.webp", [](const std::string& path) { hostile_files::WriteManyFrameWebp(path, 400000); },
     LoadPicture, 16384.0 * 4096 * 4 / MiB},
    {"gif_500MiB_comments.gif", [](const std::string& path) { hostile_files::WriteCommentedGif(path, 500 * MiB); },
     LoadPicture, 64.0 * 36 * 3 / MiB},
    {"tiff_cut_strip.tif", [](const std::string& path) { hostile_files::WriteCutStripTiff(path, 32 * MiB); }, LoadPicture,
     16384.0 * 4096 * 3 / MiB},
    {"avif_claims_16384x16384.avif",
     [](const std::string& path) { hostile_files::WriteHugeAvif(path, SmallAvif(), 500 * MiB); }, LoadPicture,
     16384.0 * 16384 * 3 / MiB},
    {"tga_long_runs.tga", [](const std::string& path) { hostile_files::WriteLongRunTga(path, 500 * MiB); }, LoadPicture,
     16384.0 * 4096 * 3 / MiB},
    {"endless_key.ini", [](const std::string& path) { hostile_files::WriteEndlessSettingsLine(path, 1024 * MiB); },
     LoadSettingsFile, 0},
    {"endless_number.ini", [](const std::string& path) { hostile_files::WriteEndlessSettingsNumber(path, 1024 * MiB); },
     LoadSettingsFile, 0},
};

const bool kRegistered = [] {
    for (const HostileFile& file : kFiles)
        benchmark::RegisterBenchmark(file.name, [&file](benchmark::State& state) { Answer(state, file); })
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    return true;
}();

// Each file of the set at a few kilobytes: what it is answered stays the same.
void WriteSmallSet(const std::string& folder) {
    hostile_files::WriteTextChunkPng(folder + "/text_chunks.png", 3);
    hostile_files::WriteRunsPastTheRowBmp(folder + "/runs_past_the_row.bmp", 4096);
    hostile_files::WritePngWithJunk(folder + "/png_then_junk.png", 4096);
    hostile_files::WriteManyFrameWebp(folder + "/many_frames.webp", 100);
    hostile_files::WriteCommentedGif(folder + "/comments.gif", 4096);
    hostile_files::WriteCutStripTiff(folder + "/cut_strip.tif", 4096);
    hostile_files::WriteHugeAvif(folder + "/claims_huge.avif", SmallAvif(), 4096);
    hostile_files::WriteEndlessSettingsLine(folder + "/endless_key.ini", 4096);
    hostile_files::WriteEndlessSettingsNumber(folder + "/endless_number.ini", 4096);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string writeSmall = "--write-small-set=";
    if (argc == 2 && std::string(argv[1]).rfind(writeSmall, 0) == 0) {
        WriteSmallSet(std::string(argv[1]).substr(writeSmall.size()));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
