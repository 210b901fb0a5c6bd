#include "core/series/batch_writer.h"

#include <gtest/gtest.h>

#include <new>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <limits>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "base/result.h"
#include "codec/jpeg_writer.h"
#include "codec/png_writer.h"
#include "core/series/output_names.h"
#include "publish/refusal.h"
#include "support/noise_image.h"
#include "support/png_inspect.h"
#include "support/temp_folder.h"

namespace core {
namespace {

using testing_support::ReadBytes;
using testing_support::TempFolder;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

struct RenderCall {
    std::string text;
    bool raw;
    bool operator==(const RenderCall&) const = default;
    friend void PrintTo(const RenderCall& call, std::ostream* out) {
        *out << '"' << call.text << '"' << (call.raw ? " raw" : "");
    }
};

// Stands in for the frame renderer: the frame carries its label and raw flag in its
// first pixels (so a written file tells which frame it holds), then a pattern that
// differs from frame to frame.
class FakeRenderer {
public:
    explicit FakeRenderer(int width = 24, int height = 6) : width_(width), height_(height) {}

    RenderForOutput callback() {
        return [this](const std::optional<std::string>& text, bool raw) -> const gfx::Image& {
            calls.push_back({text.value_or("<example>"), raw});
            canvas_ = Frame(text.value_or(""), raw);
            return canvas_;
        };
    }

    gfx::Image Frame(const std::string& label, bool raw) const {
        gfx::Image frame(width_, height_, 3);
        std::uint8_t* bytes = frame.data();
        const std::size_t size = frame.stride() * static_cast<std::size_t>(height_);
        unsigned seed = 17;
        for (const char c : label) seed = seed * 31 + static_cast<unsigned char>(c);
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>((seed + i * (i ^ seed)) >> 3);
        bytes[0] = raw ? 1 : 0;
        bytes[1] = static_cast<std::uint8_t>(label.size());
        for (std::size_t i = 0; i < label.size() && i + 2 < size; ++i) bytes[i + 2] = static_cast<std::uint8_t>(label[i]);
        return frame;
    }

    std::vector<RenderCall> calls;

private:
    int width_;
    int height_;
    gfx::Image canvas_;
};

// The frame a PNG file holds, as {label, raw}; {"<unreadable>", false} when it is no PNG.
RenderCall FrameInPng(const std::string& path) {
    const auto png = testing_support::ParsePng(ReadBytes(path));
    if (!png) return {"<unreadable>", false};
    const auto rows = testing_support::SplitRgbRows(*png);
    if (rows.pixels.size() < 2 || rows.pixels.size() < 2u + rows.pixels[1]) return {"<unreadable>", false};
    return {std::string(rows.pixels.begin() + 2, rows.pixels.begin() + 2 + rows.pixels[1]), rows.pixels[0] == 1};
}

Settings Range(std::int64_t start, std::int64_t stop, std::string lastText = "End", std::int64_t format = 0) {
    Settings settings;
    settings.RangeStart = start;
    settings.RangeStop = stop;
    settings.LastText = std::move(lastText);
    settings.Format = format;
    return settings;
}

// A temporary folder holding clips/, where the picture's series goes.
class BatchWriterTest : public ::testing::TestWithParam<int> {
protected:
    BatchWriterTest() { std::filesystem::create_directory(root.path() / "clips"); }

    std::string Clips(const std::string& name = "") const { return root / ("clips/" + name); }
    std::vector<std::string> Written() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Clips()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    SeriesReport Run(const Settings& settings, const std::string& pictureName = "ep.jpg") {
        SeriesHooks hooks;
        hooks.drainEvents = [this] { ++drains; };
        hooks.fileDone = [this](const FileOutcome& outcome) { outcomes.push_back(outcome); };
        if (replacing) hooks.mayReplace = [](const std::string&) { return true; };
        hooks.firstFile = firstFile;
        return WriteSeries(settings, OutputBase(Clips(pictureName)), renderer.callback(), hooks, GetParam(), writeBytes);
    }

    // What Run hands over as the first file encoded before the series.
    std::shared_ptr<const EncodedFrameFile> firstFile;

    // Whether Run may replace what stands under the series' names, as after "Replace".
    bool replacing = false;

    // Fails every write to files whose name ends in `name` with `error`, after writing
    // half the bytes it was given.
    void FailWritesTo(std::string name, int error) {
        writeBytes = [name = std::move(name), error](const std::string& target, int fd,
                                                     std::span<const std::uint8_t> bytes) {
            if (!target.ends_with(name)) return publish::WriteToFile(target, fd, bytes);
            [[maybe_unused]] const std::error_code half = publish::WriteToFile(target, fd, bytes.first(bytes.size() / 2));
            return base::ErrnoCode(error);
        };
    }

    TempFolder root;
    publish::ByteWriter writeBytes = publish::WriteToFile;
    FakeRenderer renderer;
    int drains = 0;
    std::vector<FileOutcome> outcomes;
};

INSTANTIATE_TEST_SUITE_P(Encoding, BatchWriterTest, ::testing::Values(0, 3),
                         [](const auto& info) { return info.param == 0 ? "Inline" : "ThreeEncoderThreads"; });

TEST_P(BatchWriterTest, DefaultsWriteFiftyOneFilesInOrder) {
    const SeriesReport report = Run(Settings{});

    std::vector<std::string> expectedNames;
    std::vector<RenderCall> expectedCalls;
    for (int n = 1; n <= 50; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "ep.%05d.png", n);
        expectedNames.push_back(name);
        expectedCalls.push_back({std::to_string(n), false});
    }
    expectedNames.push_back("ep.End.png");
    expectedCalls.push_back({"End", true});

    EXPECT_EQ(renderer.calls, expectedCalls);
    std::vector<std::string> sortedNames = expectedNames;
    std::sort(sortedNames.begin(), sortedNames.end());
    EXPECT_EQ(Written(), sortedNames);
    for (std::size_t i = 0; i < expectedNames.size(); ++i)
        EXPECT_EQ(FrameInPng(Clips(expectedNames[i])), expectedCalls[i]) << expectedNames[i];
    EXPECT_EQ(report.written, 51);
    EXPECT_EQ(report.failed, 0);
    EXPECT_GE(drains, 51);
}

TEST_P(BatchWriterTest, NamesFollowThePicturePath) {
    const struct {
        const char* picture;
        const char* lastText;
        std::vector<std::string> names;
    } cases[] = {
        {"ep", "End", {"ep00001.png", "epEnd.png"}},
        {"ep.final cut", "End", {"ep.final cut00001.png", "ep.final cutEnd.png"}},
        {"ep.", "x", {"ep.00001.png", "ep.x.png"}},
        {"ep.jpg", "", {"ep..png", "ep.00001.png"}},  // last: its files are checked below
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(Clips());
        std::filesystem::create_directory(Clips());
        Run(Range(1, 1, c.lastText), c.picture);
        EXPECT_EQ(Written(), c.names) << c.picture;
    }
    EXPECT_EQ(FrameInPng(Clips("ep..png")), (RenderCall{"", true})) << "empty LastText is drawn raw";
}

// Numbers outside 0 … 99999 are neither drawn nor written; ranges at the ends of the
// 64-bit scale neither overflow nor loop.
TEST_P(BatchWriterTest, RangesDrawAndWriteTheExpectedFrames) {
    const struct {
        const char* label;
        std::int64_t start, stop;
        std::vector<std::string> drawn;  // numbers, then LastText when the last pass runs
        std::vector<std::string> names;
    } cases[] = {
        {"OneNumber", 5, 5, {"5", "End"}, {"ep.00005.png", "ep.End.png"}},
        {"OnlyLastText", 6, 5, {"End"}, {"ep.End.png"}},
        {"Nothing", 7, 5, {}, {}},
        {"Zero", 0, 0, {"0", "End"}, {"ep.00000.png", "ep.End.png"}},
        {"NegativeNumbersSkipped", -3, 1, {"0", "1", "End"}, {"ep.00000.png", "ep.00001.png", "ep.End.png"}},
        {"SixDigitNumbersSkipped", 99998, 100003, {"99998", "99999", "End"},
         {"ep.99998.png", "ep.99999.png", "ep.End.png"}},
        {"StopAtInt64Max", kMax - 1, kMax, {"End"}, {"ep.End.png"}},
        {"StartAtInt64MaxOnlyLast", kMax, kMax, {"End"}, {"ep.End.png"}},
        {"Int64Min", kMin, kMin, {"End"}, {"ep.End.png"}},
        {"StartJustAboveStopAtMin", kMin + 1, kMin, {"End"}, {"ep.End.png"}},
        {"ReversedExtremes", kMax, kMin, {}, {}},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(Clips());
        std::filesystem::create_directory(Clips());
        renderer.calls.clear();
        Run(Range(c.start, c.stop));
        std::vector<std::string> drawn;
        for (const RenderCall& call : renderer.calls) drawn.push_back(call.text);
        EXPECT_EQ(drawn, c.drawn) << c.label;
        EXPECT_EQ(Written(), c.names) << c.label;
    }
}

// Each format writes exactly what its writer makes of the frame; others write nothing
// but still draw every frame.
TEST_P(BatchWriterTest, FormatChoosesWriterAndExtension) {
    const struct {
        std::int64_t format;
        const char* extension;
        int jpegLevel;  // 0 for PNG
    } cases[] = {{0, ".png", 0}, {1, ".jpg", 7}, {2, ".jpg", 8}, {3, ".jpg", 9}, {4, ".jpg", 10}};
    TempFolder expected;
    for (const auto& c : cases) {
        std::filesystem::remove_all(Clips());
        std::filesystem::create_directory(Clips());
        Run(Range(4, 4, "End", c.format));
        const std::string ext = c.extension;
        ASSERT_EQ(Written(), (std::vector<std::string>{"ep.00004" + ext, "ep.End" + ext})) << c.format;
        const gfx::Image frame = renderer.Frame("4", false);
        const std::string reference = expected / ("reference" + ext);
        ASSERT_EQ(c.jpegLevel == 0 ? codec::WritePng(frame, reference) : codec::WriteJpeg(frame, reference, c.jpegLevel), std::error_code());
        EXPECT_EQ(ReadBytes(Clips("ep.00004" + ext)), ReadBytes(reference)) << "Format " << c.format;
    }

    for (const std::int64_t format : {std::int64_t{7}, std::int64_t{-1}, kMax}) {
        std::filesystem::remove_all(Clips());
        std::filesystem::create_directory(Clips());
        renderer.calls.clear();
        const SeriesReport report = Run(Range(1, 2, "End", format));
        EXPECT_EQ(renderer.calls.size(), 3u) << format;
        EXPECT_TRUE(Written().empty()) << format;
        EXPECT_EQ(report.written + report.failed, 0) << format;
    }
}

// A PNG series' first frame waits for a second to share rows with; a series of one file
// has none, and its frame is still written whole.
TEST_P(BatchWriterTest, APngSeriesOfOneFileIsTheWholeEncodeOfItsFrame) {
    const struct {
        Settings settings;
        std::string name, text;
        bool raw;
    } cases[] = {{Range(6, 5), "ep.End.png", "End", true}, {Range(7, 7, "a/b"), "ep.00007.png", "7", false}};
    TempFolder expected;
    for (const auto& c : cases) {
        std::filesystem::remove_all(Clips());
        std::filesystem::create_directory(Clips());
        EXPECT_EQ(Run(c.settings).written, 1) << c.name;
        ASSERT_EQ(Written(), std::vector<std::string>{c.name});
        ASSERT_EQ(codec::WritePng(renderer.Frame(c.text, c.raw), expected / "reference.png"), std::error_code());
        EXPECT_EQ(ReadBytes(Clips(c.name)), ReadBytes(expected / "reference.png")) << c.name;
    }
}

// The file encoded before the series (for its size) stands for the first frame only when
// that frame comes out the same, in the same Format; the frames after it are encoded.
TEST_P(BatchWriterTest, TheFirstFileEncodedBeforehandIsWrittenOnlyForTheSameFrame) {
    const struct {
        const char* name;
        const char* frameLabel;  // of the frame the file was encoded from
        std::int64_t format;
        bool taken;
    } cases[] = {
        {"same_frame_and_format", "1", 0, true},
        {"another_frame", "2", 0, false},
        {"another_format", "1", 3, false},
    };
    const std::vector<std::uint8_t> encodedBefore = {'e', 'n', 'c', 'o', 'd', 'e', 'd'};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(Clips());
        std::filesystem::create_directory(Clips());
        auto encoded = std::make_shared<EncodedFrameFile>();
        encoded->frame = std::make_shared<const gfx::Image>(renderer.Frame(c.frameLabel, false));
        encoded->format = c.format;
        encoded->bytes = encodedBefore;
        firstFile = encoded;
        EXPECT_EQ(Run(Range(1, 3)).written, 4);
        EXPECT_EQ(ReadBytes(Clips("ep.00001.png")) == encodedBefore, c.taken);
        if (!c.taken) {
            EXPECT_EQ(FrameInPng(Clips("ep.00001.png")), (RenderCall{"1", false}));
        }
        EXPECT_EQ(FrameInPng(Clips("ep.00002.png")), (RenderCall{"2", false}));
    }
}

TEST_P(BatchWriterTest, MissingFolderWritesNothingAndGoesOn) {
    const SeriesReport report = Run(Range(1, 3), "gone/ep.jpg");
    EXPECT_EQ(renderer.calls.size(), 4u);
    EXPECT_EQ(report.failed, 4);
    EXPECT_TRUE(Written().empty());
}

// A folder holding the name of file 2: it is reported with its reason, in order, nothing
// replaces the folder, and the rest is written.
TEST_P(BatchWriterTest, FileThatCannotBeWrittenIsReportedAndTheSeriesGoesOn) {
    std::filesystem::create_directory(Clips("ep.00002.png"));
    const SeriesReport report = Run(Range(1, 3));
    EXPECT_EQ(Written(), (std::vector<std::string>{"ep.00001.png", "ep.00002.png", "ep.00003.png", "ep.End.png"}));
    EXPECT_TRUE(std::filesystem::is_directory(Clips("ep.00002.png")));
    EXPECT_EQ(report.written, 3);
    EXPECT_EQ(report.failed, 1);
    EXPECT_FALSE(report.abortError);
    std::vector<std::string> reported;
    for (const FileOutcome& outcome : outcomes) reported.push_back(outcome.path);
    EXPECT_EQ(reported, (std::vector<std::string>{Clips("ep.00001.png"), Clips("ep.00002.png"), Clips("ep.00003.png"),
                                                  Clips("ep.End.png")}));
    ASSERT_EQ(outcomes.size(), 4u);
    EXPECT_EQ(outcomes[1].error, std::errc::is_a_directory);
    EXPECT_FALSE(outcomes[0].error || outcomes[2].error || outcomes[3].error);
}

// A full disk ends the series: no further frame is drawn once it is known, and the
// LastText file is not written.
TEST_P(BatchWriterTest, FullDiskEndsTheSeries) {
    // An encoder thread may be slow to meet the failure: files after file 2 wait for it,
    // so that what is tested is what happens once it is met — no more frames are drawn
    // than the encoders already hold.
    std::atomic<std::size_t> framesDrawn{0};
    std::atomic<std::size_t> drawnAtFailure{0};
    std::atomic<bool> failed{false};
    const RenderForOutput countingRender = [&, render = renderer.callback()](const std::optional<std::string>& text,
                                                                             bool raw) -> const gfx::Image& {
        ++framesDrawn;
        return render(text, raw);
    };
    writeBytes = [&](const std::string& target, int fd, std::span<const std::uint8_t> bytes) {
        if (target.find("ep.00002.png") != std::string::npos) {
            drawnAtFailure = framesDrawn.load();
            failed = true;
            return base::ErrnoCode(ENOSPC);
        }
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (target.find("ep.00001.png") == std::string::npos && !failed && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return publish::WriteToFile(target, fd, bytes);
    };
    SeriesHooks hooks;
    hooks.fileDone = [this](const FileOutcome& outcome) { outcomes.push_back(outcome); };
    const SeriesReport report =
        WriteSeries(Range(1, 30), OutputBase(Clips("ep.jpg")), countingRender, hooks, GetParam(), writeBytes);
    EXPECT_EQ(report.abortError, std::errc::no_space_on_device);
    EXPECT_FALSE(report.stopped);
    EXPECT_LE(framesDrawn.load(), drawnAtFailure.load() + static_cast<std::size_t>(GetParam()) + 1)
        << "frames in flight finish, no more are drawn";
    EXPECT_FALSE(std::filesystem::exists(Clips("ep.End.png")));
    EXPECT_EQ(report.written + report.failed, static_cast<std::int64_t>(outcomes.size()));
    ASSERT_GE(outcomes.size(), 2u);
    EXPECT_FALSE(outcomes[0].error);
    EXPECT_EQ(outcomes[1].error, std::errc::no_space_on_device);
    std::vector<std::string> written;
    for (const FileOutcome& outcome : outcomes)
        if (!outcome.error) written.push_back(std::filesystem::path(outcome.path).filename());
    EXPECT_EQ(Written(), written) << "nothing else is left in the folder";
}

// A file that cannot be written fails alone: a writer failing halfway through file 2, or
// an encoder throwing there (out of memory, std::bad_alloc as a very large frame would).
// The old file 2 stays as it was, the file's outcome gives the reason, the series goes on
// and leaves no temporary file, and every thread of the pool is joined before WriteSeries
// returns.
TEST_P(BatchWriterTest, AFileThatCannotBeWrittenFailsAlone) {
    const auto throwOnSecond = [](const std::string& target, int fd, std::span<const std::uint8_t> bytes) {
        if (target.ends_with("ep.00002.png")) throw std::bad_alloc();
        return publish::WriteToFile(target, fd, bytes);
    };
    const struct {
        const char* label;
        std::function<void()> breakFileTwo;
        std::errc reason;
    } cases[] = {
        {"write failing mid-file", [this] { FailWritesTo("ep.00002.png", EIO); }, std::errc::io_error},
        {"encoder throwing", [&] { writeBytes = throwOnSecond; }, std::errc::not_enough_memory},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove_all(Clips());
        std::filesystem::create_directory(Clips());
        outcomes.clear();
        const std::string old = root.Write("clips/ep.00002.png", "the old picture");
        c.breakFileTwo();
        const SeriesReport report = Run(Range(1, 3));
        EXPECT_EQ(testing_support::ReadText(old), "the old picture");
        EXPECT_EQ(Written(), (std::vector<std::string>{"ep.00001.png", "ep.00002.png", "ep.00003.png", "ep.End.png"}))
            << "no temporary file is left";
        EXPECT_EQ(report.written, 3);
        EXPECT_EQ(report.failed, 1);
        EXPECT_FALSE(report.abortError);
        ASSERT_EQ(outcomes.size(), 4u);
        EXPECT_EQ(outcomes[1].path, Clips("ep.00002.png"));
        EXPECT_EQ(outcomes[1].error, c.reason);
        EXPECT_EQ(FrameInPng(Clips("ep.00003.png")), (RenderCall{"3", false}));
    }
}

// Without consent, a link or a file under a name of the series is kept, and that file of
// the series fails, leaving nothing behind.
TEST_P(BatchWriterTest, WithoutConsentWhatStandsUnderANameIsKept) {
    const std::string outside = root.Write("outside.png", "not the series'");
    std::filesystem::create_symlink(outside, Clips("ep.00002.png"));
    root.Write("clips/ep.End.png", "theirs");
    const SeriesReport report = Run(Range(1, 3));
    EXPECT_EQ(report.written, 2);
    EXPECT_EQ(report.failed, 2);
    EXPECT_TRUE(std::filesystem::is_symlink(Clips("ep.00002.png")));
    EXPECT_EQ(testing_support::ReadText(Clips("ep.End.png")), "theirs");
    ASSERT_EQ(outcomes.size(), 4u);
    EXPECT_EQ(outcomes[1].error, publish::Refusal::AppearedMeanwhile);
    EXPECT_EQ(outcomes[3].error, publish::Refusal::AppearedMeanwhile);
    EXPECT_EQ(Written(), (std::vector<std::string>{"ep.00001.png", "ep.00002.png", "ep.00003.png", "ep.End.png"}));
}

// A link named like a file of the series is replaced by the file; the file it pointed
// to, outside the folder, is untouched.
TEST_P(BatchWriterTest, LinkUnderAFileNameIsReplaced) {
    const std::string outside = root.Write("outside.png", "not the series'");
    std::filesystem::create_symlink(outside, Clips("ep.00002.png"));
    replacing = true;
    const SeriesReport report = Run(Range(1, 3));
    EXPECT_EQ(report.written, 4);
    EXPECT_FALSE(std::filesystem::is_symlink(Clips("ep.00002.png")));
    EXPECT_EQ(FrameInPng(Clips("ep.00002.png")), (RenderCall{"2", false}));
    EXPECT_EQ(testing_support::ReadText(outside), "not the series'");
}

// Temporary files a killed series left in the folder go; others' files stay, and so does
// a leftover in another folder.
TEST_P(BatchWriterTest, RemovesItsOwnLeftovers) {
    const std::string prefix = publish::TemporaryFilePrefix;
    const auto anHourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const std::string& name : std::vector<std::string>{"clips/" + prefix + "00c0ffee00c0ffee",
                                                            "clips/~stampello-00c0ffee", "clips/ep.00007.png",
                                                            prefix + "00c0ffee00c0ffee"})
        std::filesystem::last_write_time(root.Write(name, "x"), anHourAgo);
    Run(Range(1, 1));
    EXPECT_EQ(Written(), (std::vector<std::string>{"ep.00001.png", "ep.00007.png", "ep.End.png", "~stampello-00c0ffee"}));
    EXPECT_TRUE(std::filesystem::exists(root / (prefix + "00c0ffee00c0ffee")));
}

// Each file is published in ascending order, the LastText file last, and reported right
// after: when file i is reported, files 1 … i stand and none after them.
TEST_P(BatchWriterTest, PublishesInOrderEachRightBeforeItsReport) {
    const std::vector<std::string> paths = SeriesFilePaths(Range(1, 8), OutputBase(Clips("ep.jpg")));
    std::vector<std::size_t> standingAtReport;
    SeriesHooks hooks;
    hooks.fileDone = [&](const FileOutcome& outcome) {
        EXPECT_EQ(outcome.path, paths.at(standingAtReport.size()));
        std::size_t standing = 0;
        while (standing < paths.size() && std::filesystem::exists(paths[standing])) ++standing;
        standingAtReport.push_back(standing);
        const std::vector<std::string> names = Written();
        EXPECT_EQ(std::count_if(names.begin(), names.end(),
                                [](const std::string& name) { return !name.starts_with(publish::TemporaryFilePrefix); }),
                  static_cast<std::ptrdiff_t>(standing))
            << "no other picture in the folder";
    };
    EXPECT_EQ(WriteSeries(Range(1, 8), OutputBase(Clips("ep.jpg")), renderer.callback(), hooks, GetParam()).written, 9);
    EXPECT_EQ(standingAtReport, (std::vector<std::size_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// Progress counts the frames drawn; a stop before frame 3 draws no more and writes no
// LastText file, and every file reported is whole.
TEST_P(BatchWriterTest, ProgressAndStop) {
    std::vector<std::pair<std::int64_t, std::int64_t>> progress;
    SeriesHooks hooks;
    hooks.progress = [&](std::int64_t frame, std::int64_t frames) { progress.emplace_back(frame, frames); };
    hooks.stopRequested = [&] { return progress.size() == 2; };
    hooks.fileDone = [&](const FileOutcome& outcome) { outcomes.push_back(outcome); };
    const SeriesReport report = WriteSeries(Range(1, 9), OutputBase(Clips("ep.jpg")), renderer.callback(), hooks, GetParam());
    EXPECT_TRUE(report.stopped);
    EXPECT_EQ(progress, (std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 10}, {2, 10}}));
    EXPECT_EQ(renderer.calls.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(Clips("ep.End.png")));
    std::vector<std::string> reported;
    for (const FileOutcome& outcome : outcomes) {
        EXPECT_EQ(FrameInPng(outcome.path).raw, false) << outcome.path << " is a whole picture";
        reported.push_back(std::filesystem::path(outcome.path).filename());
    }
    EXPECT_EQ(report.written, static_cast<std::int64_t>(outcomes.size()));
    EXPECT_EQ(Written(), reported) << "frames not published leave nothing";
}

// A stop while file 3 is being written abandons it: nothing of it stays, no frame after
// it is written, and the files before it that are whole stand, reported as written, byte
// for byte those of the series run to its end.
TEST_P(BatchWriterTest, AStopMidFileLeavesOnlyWholeFilesOfTheSeries) {
    for (const std::int64_t format : {0, 3}) {
        const Settings settings = Range(1, 9, "End", format);
        // Noise, a frame of its own for each label: files of several buffers' worth, written
        // out in pieces.
        gfx::Image canvas;
        const RenderForOutput noise = [&canvas](const std::optional<std::string>& text, bool) -> const gfx::Image& {
            canvas = testing_support::Noise(480, 320, 3, static_cast<unsigned>(std::hash<std::string>()(text.value_or(""))));
            return canvas;
        };
        TempFolder unstopped;
        ASSERT_EQ(WriteSeries(settings, OutputBase(unstopped / "ep.jpg"), noise, {}, GetParam()).written, 10);
        ASSERT_GT(std::filesystem::file_size(unstopped / "ep.00003" + (format == 0 ? ".png" : ".jpg")), 128u * 1024);

        TempFolder folder;
        const std::string third = SeriesFilePaths(settings, OutputBase(folder / "ep.jpg")).at(2);
        std::atomic<bool> stop = false;
        std::atomic<bool> stopSeen = false;
        const publish::ByteWriter stopInFileThree = [&](const std::string& target, int fd,
                                                        std::span<const std::uint8_t> bytes) {
            if (target == third && !stop.exchange(true)) {
                // An encoder thread goes on once the series has seen the stop; inline, the
                // series sees it at the file's next row.
                while (GetParam() > 0 && !stopSeen) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return publish::WriteToFile(target, fd, bytes);
        };
        std::vector<std::string> reported;
        SeriesHooks hooks;
        hooks.stopRequested = [&] { return stopSeen = stop.load(); };
        hooks.fileDone = [&](const FileOutcome& outcome) {
            EXPECT_FALSE(outcome.error) << outcome.path;
            reported.push_back(std::filesystem::path(outcome.path).filename());
        };
        const SeriesReport report =
            WriteSeries(settings, OutputBase(folder / "ep.jpg"), noise, hooks, GetParam(), stopInFileThree);
        EXPECT_TRUE(report.stopped) << format;
        EXPECT_EQ(report.failed, 0) << format;
        EXPECT_EQ(report.written, static_cast<std::int64_t>(reported.size())) << format;
        EXPECT_LE(reported.size(), 2u) << format;
        if (GetParam() == 0) {
            EXPECT_EQ(reported.size(), 2u) << "inline, files 1 and 2 were whole before file 3";
        }
        EXPECT_EQ(folder.Names(), reported) << format << ": no temporary file, nothing of file 3 or after";
        const std::vector<std::string> all = unstopped.Names();
        for (std::size_t i = 0; i < reported.size() && i < all.size(); ++i) {
            EXPECT_EQ(reported[i], all[i]) << "in order from the first";
            EXPECT_EQ(ReadBytes(folder / reported[i]), ReadBytes(unstopped / all[i])) << reported[i];
        }
    }
}

// The stop flag reaches the encoders without the drawing thread: file 1 is abandoned
// while a later frame is still being drawn, and nothing of it is left. A JPEG file 1 is
// encoded while frame 2 is drawn; a PNG one waits for frame 2, and is encoded while
// frame 3 is drawn.
TEST(BatchWriterStop, TheStopFlagAbandonsAFileWhileAFrameIsDrawn) {
    for (const auto& [format, firstFile, drawnAtStop] : {std::tuple<std::int64_t, const char*, int>{3, "ep.00001.jpg", 2},
                                                         std::tuple<std::int64_t, const char*, int>{0, "ep.00001.png", 3}}) {
        TempFolder folder;
        std::atomic<bool> stopFlag = false;
        std::atomic<int> drawn = 0;
        const publish::ByteWriter flagInFileOne = [&](const std::string& target, int fd,
                                                      std::span<const std::uint8_t> bytes) {
            if (target.ends_with(firstFile)) {
                while (drawn < drawnAtStop) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                stopFlag = true;
            }
            return publish::WriteToFile(target, fd, bytes);
        };
        bool leftWhileDrawing = true;
        gfx::Image canvas;
        const RenderForOutput noise = [&](const std::optional<std::string>&, bool) -> const gfx::Image& {
            if (++drawn == drawnAtStop) {
                const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                while ((!stopFlag || !folder.Names().empty()) && std::chrono::steady_clock::now() < giveUpAt)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                leftWhileDrawing = !folder.Names().empty();
            }
            canvas = testing_support::Noise(480, 320, 3, static_cast<unsigned>(drawn.load()));
            return canvas;
        };
        SeriesHooks hooks;
        hooks.stopRequested = [&] { return stopFlag.load(); };
        hooks.stopFlag = &stopFlag;
        const SeriesReport report =
            WriteSeries(Range(1, 9, "End", format), OutputBase(folder / "ep.jpg"), noise, hooks, 2, flagInFileOne);
        EXPECT_FALSE(leftWhileDrawing) << "file 1 abandoned while frame " << drawnAtStop << " was drawn";
        EXPECT_TRUE(report.stopped);
        EXPECT_EQ(drawn, drawnAtStop);
        EXPECT_EQ(report.written + report.failed, 0);
        EXPECT_TRUE(folder.Names().empty());
    }
}

// The LastText file marks a series run to its end: a stop while it is written leaves it
// unwritten even once it is whole.
TEST(BatchWriterStop, LeavesTheLastTextFileUnwrittenEvenWhole) {
    TempFolder folder;
    FakeRenderer renderer;
    std::atomic<bool> endWriting = false;
    std::atomic<bool> stopSeen = false;
    const publish::ByteWriter stopWhileEndIsWritten = [&](const std::string& target, int fd,
                                                          std::span<const std::uint8_t> bytes) {
        if (target.ends_with("ep.End.png")) {
            endWriting = true;
            while (!stopSeen) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return publish::WriteToFile(target, fd, bytes);
    };
    std::vector<std::string> reported;
    SeriesHooks hooks;
    hooks.stopRequested = [&] { return stopSeen = endWriting.load(); };
    hooks.fileDone = [&](const FileOutcome& outcome) { reported.push_back(std::filesystem::path(outcome.path).filename()); };
    const SeriesReport report =
        WriteSeries(Range(1, 3), OutputBase(folder / "ep.jpg"), renderer.callback(), hooks, 3, stopWhileEndIsWritten);
    EXPECT_TRUE(report.stopped);
    EXPECT_EQ(renderer.calls.size(), 4u);
    EXPECT_EQ(report.written, static_cast<std::int64_t>(reported.size()));
    EXPECT_EQ(folder.Names(), reported);
    EXPECT_EQ(std::count(reported.begin(), reported.end(), "ep.End.png"), 0);
}

TEST_P(BatchWriterTest, AStopBeforeTheFirstFrameWritesNothing) {
    SeriesHooks hooks;
    hooks.stopRequested = [] { return true; };
    hooks.fileDone = [&](const FileOutcome& outcome) { outcomes.push_back(outcome); };
    const SeriesReport report = WriteSeries(Range(1, 9), OutputBase(Clips("ep.jpg")), renderer.callback(), hooks, GetParam());
    EXPECT_TRUE(report.stopped);
    EXPECT_EQ(report.written + report.failed, 0);
    EXPECT_TRUE(outcomes.empty());
    EXPECT_TRUE(renderer.calls.empty());
    EXPECT_TRUE(Written().empty());
}

// The paths a series writes, in order; none for a Format without a writer.
TEST(SeriesFilePaths, ListsTheFilesInOrder) {
    EXPECT_EQ(SeriesFilePaths(Range(3, 4), "/clips/ep."),
              (std::vector<std::string>{"/clips/ep.00003.png", "/clips/ep.00004.png", "/clips/ep.End.png"}));
    EXPECT_EQ(SeriesFilePaths(Range(-2, 0, "00000", 2), "/c/x"), (std::vector<std::string>{"/c/x00000.jpg"}));
    EXPECT_TRUE(SeriesFilePaths(Range(1, 5, "End", 9), "/clips/ep.").empty());
    EXPECT_TRUE(SeriesFilePaths(Range(7, 5), "/clips/ep.").empty());
}

// A LastText that would leave the folder, be cut short, or take a numbered file's name
// writes no file; its frame is still drawn.
TEST_P(BatchWriterTest, LastTextThatCannotNameAFileIsSkipped) {
    std::filesystem::create_directory(Clips("ep."));  // would let "/../../outside" resolve
    const struct {
        const char* label;
        std::string lastText;
    } cases[] = {
        {"LeavesTheFolder", "/../../outside"},
        {"HoldsNul", std::string("End\0.x", 6)},
        {"NamesANumberedFile", "00002"},
    };
    replacing = true;  // each case writes over the numbered files of the one before
    for (const auto& c : cases) {
        renderer.calls.clear();
        const SeriesReport report = Run(Range(1, 3, c.lastText));
        EXPECT_EQ(renderer.calls.back(), (RenderCall{c.lastText, true})) << c.label;
        EXPECT_EQ(Written(), (std::vector<std::string>{"ep.", "ep.00001.png", "ep.00002.png", "ep.00003.png"}))
            << c.label;
        EXPECT_EQ(report.written, 3) << c.label;
        EXPECT_EQ(FrameInPng(Clips("ep.00002.png")), (RenderCall{"2", false})) << c.label;
    }
    EXPECT_FALSE(std::filesystem::exists(root / "outside.png"));
    EXPECT_TRUE(std::filesystem::is_empty(Clips("ep.")));

    Run(Range(1, 3, "00009"));
    EXPECT_EQ(FrameInPng(Clips("ep.00009.png")), (RenderCall{"00009", true})) << "a name outside the series stands";
}

// Inline encoding drains once per frame, right after its file was written; a PNG
// series' first file waits for the second frame, which tells the rows they share.
TEST(BatchWriterDrain, OncePerFileAfterTheFile) {
    for (const auto& [format, expected] : {std::pair<std::int64_t, std::vector<std::size_t>>{3, {1, 2, 3, 4, 5}},
                                           std::pair<std::int64_t, std::vector<std::size_t>>{0, {0, 2, 3, 4, 5}}}) {
        TempFolder folder;
        FakeRenderer renderer;
        std::vector<std::size_t> filesAtDrain;
        SeriesHooks hooks;
        hooks.drainEvents = [&] { filesAtDrain.push_back(folder.Names().size()); };
        EXPECT_EQ(WriteSeries(Range(1, 4, "End", format), OutputBase(folder / "ep.jpg"), renderer.callback(), hooks, 0).written, 5);
        EXPECT_EQ(filesAtDrain, expected) << "format " << format;
    }
}

// Encoder threads give the very files, names and bytes, of inline encoding.
TEST(BatchWriterPipelined, SameBytesAsInline) {
    for (const std::int64_t format : {0, 3}) {
        TempFolder inlineFolder;
        TempFolder pooledFolder;
        FakeRenderer renderer(160, 90);
        EXPECT_EQ(
            WriteSeries(Range(1, 12, "End", format), OutputBase(inlineFolder / "ep.jpg"), renderer.callback(), {}, 0).written,
            13);
        int drains = 0;
        SeriesHooks hooks;
        hooks.drainEvents = [&] { ++drains; };
        const SeriesReport report =
            WriteSeries(Range(1, 12, "End", format), OutputBase(pooledFolder / "ep.jpg"), renderer.callback(), hooks, 2);
        EXPECT_EQ(report.written, 13);
        EXPECT_GE(drains, 13);
        ASSERT_EQ(inlineFolder.Names(), pooledFolder.Names()) << format;
        for (const std::string& name : inlineFolder.Names())
            EXPECT_EQ(ReadBytes(inlineFolder / name), ReadBytes(pooledFolder / name)) << name;
    }
}

// The frames in flight, threads + 1, and those kept besides stay within the memory
// budget; too large a frame is encoded inline.
TEST(EncoderThreadsWithinBudget, KeepsTheFramesInFlightWithinTheBudget) {
    constexpr std::size_t fullHd = 1920 * 1080 * 3;
    const struct {
        int requested;
        std::size_t frameBytes;
        int kept;
        int expected;
    } cases[] = {
        {2, fullHd, 0, 2},
        {64, fullHd, 0, 64},
        {1000, fullHd, 0, static_cast<int>(EncoderMemoryBudget / fullHd) - 1},
        {1000, fullHd, 1, static_cast<int>(EncoderMemoryBudget / fullHd) - 2},
        {16, EncoderMemoryBudget / 4, 0, 3},
        {16, EncoderMemoryBudget / 4, 1, 2},
        {16, EncoderMemoryBudget / 2, 0, 1},
        {16, EncoderMemoryBudget / 2, 1, 0},
        {16, EncoderMemoryBudget / 2 + 1, 0, 0},
        {16, EncoderMemoryBudget * 2, 0, 0},
        {0, fullHd, 0, 0},
        {-3, fullHd, 0, 0},
        {2, 0, 0, 2},
        {2, fullHd, -5, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncoderThreadsWithinBudget(c.requested, c.frameBytes, c.kept), c.expected)
            << c.requested << " threads, " << c.frameBytes << " bytes, " << c.kept << " kept";
    }
}

}  // namespace
}  // namespace core
