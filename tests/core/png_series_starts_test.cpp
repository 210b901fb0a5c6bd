#include "core/series/png_series_starts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "codec/png_writer.h"
#include "core/look/backdrop.h"
#include "core/render/frame_renderer.h"
#include "core/series/batch_writer.h"
#include "core/series/output_names.h"
#include "support/temp_folder.h"

namespace core {
namespace {

using testing_support::ReadBytes;
using testing_support::TempFolder;

constexpr int kKept = SharedPngStart::KeptRowsAbove;

// A soft picture, the same for every frame.
gfx::Image Picture(int width, int height) {
    gfx::Image image(width, height, 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                image.pixel(x, y)[c] = static_cast<std::uint8_t>(120 + 90 * std::sin(0.03 * x + 0.05 * y + c));
    return image;
}

// The picture with a mark of its own from row `from` down.
gfx::Image Marked(const gfx::Image& picture, int from, std::uint8_t mark) {
    gfx::Image frame = picture;
    for (int y = from; y < frame.height(); ++y) frame.pixel(mark % frame.width(), y)[0] ^= mark;
    return frame;
}

// The first frame shares nothing; the second shares the rows above its first difference
// with the first; later frames keep that start while they differ only below it, are
// finished from a state it kept when they differ a little higher, and one that differs
// far higher gets a new start, kept for those after it. The first frame is then finished
// from that start, all its rows shared.
TEST(PngSeriesStarts, SharesTheRowsAboveTheFirstDifference) {
    const gfx::Image picture = Picture(40, 300);
    PngSeriesStarts starts;
    const PngFrameStart first = starts.ForFrame(Marked(picture, 200, 1));
    EXPECT_EQ(first.rows, 0);
    EXPECT_EQ(starts.ForFirstFrame().rows, 0);
    const PngFrameStart second = starts.ForFrame(Marked(picture, 200, 2));
    EXPECT_EQ(second.rows, 200);
    EXPECT_EQ(starts.ForFirstFrame().start, second.start);
    EXPECT_EQ(starts.ForFirstFrame().rows, 200);
    const PngFrameStart lower = starts.ForFrame(Marked(picture, 250, 3));
    EXPECT_EQ(lower.start, second.start);
    EXPECT_EQ(lower.rows, 200);
    const PngFrameStart slightlyHigher = starts.ForFrame(Marked(picture, 197, 4));
    EXPECT_EQ(slightlyHigher.start, second.start);
    EXPECT_EQ(slightlyHigher.rows, 196) << "the kept state 4 rows above";
    const PngFrameStart asHighAsKept = starts.ForFrame(Marked(picture, 200 - kKept, 5));
    EXPECT_EQ(asHighAsKept.start, second.start);
    EXPECT_EQ(asHighAsKept.rows, 200 - kKept);
    const PngFrameStart higher = starts.ForFrame(Marked(picture, 199 - kKept, 6));
    EXPECT_NE(higher.start, second.start);
    EXPECT_EQ(higher.rows, 199 - kKept);
    EXPECT_EQ(starts.ForFrame(Marked(picture, 250, 7)).start, higher.start);
    EXPECT_EQ(starts.ForFirstFrame().start, higher.start);
    EXPECT_EQ(starts.ForFrame(Marked(picture, 0, 8)).rows, 0) << "a difference in the top row";
}

TEST(PngSeriesStarts, IdenticalFramesShareAllRows) {
    const gfx::Image picture = Picture(16, 30);
    PngSeriesStarts starts;
    starts.ForFrame(picture);
    EXPECT_EQ(starts.ForFrame(picture).rows, 30);
    EXPECT_EQ(starts.ForFrame(picture).rows, 30);
}

// Frames that differ in the top row share nothing.
TEST(PngSeriesStarts, DifferencesAtTheTopShareNothing) {
    const gfx::Image picture = Picture(16, 30);
    PngSeriesStarts starts;
    starts.ForFrame(Marked(picture, 0, 1));
    EXPECT_EQ(starts.ForFrame(Marked(picture, 0, 2)).rows, 0);
    EXPECT_EQ(starts.ForFrame(Marked(picture, 20, 3)).rows, 0);
}

// A frame of another size shares nothing and leaves the series' start as it was.
TEST(PngSeriesStarts, FrameOfAnotherSizeSharesNothing) {
    const gfx::Image picture = Picture(16, 40);
    PngSeriesStarts starts;
    starts.ForFrame(Marked(picture, 30, 1));
    EXPECT_EQ(starts.ForFrame(Picture(16, 20)).rows, 0);
    const PngFrameStart second = starts.ForFrame(Marked(picture, 30, 2));
    EXPECT_EQ(second.rows, 30);
    EXPECT_EQ(starts.ForFrame(Picture(12, 40)).rows, 0);
    EXPECT_EQ(starts.ForFrame(Marked(picture, 35, 3)).start, second.start);
    EXPECT_EQ(starts.ForFirstFrame().start, second.start);
}

// Encoder threads asking for the start at once share one compression of the rows.
TEST(SharedPngStart, CompressesTheSharedRowsOnce) {
    const gfx::Image picture = Picture(64, 50);
    SharedPngStart start(64, 50, std::make_shared<const gfx::Image>(picture), 30);
    std::vector<const codec::PngPrefix*> seen(4);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&, i] { seen[i] = &start.prefix(); });
    for (std::thread& thread : threads) thread.join();
    for (const codec::PngPrefix* prefix : seen) EXPECT_EQ(prefix, seen[0]);
    EXPECT_EQ(seen[0]->rows(), 30);
    EXPECT_EQ(seen[0]->error(), 0);
}

// A real series: the label drawn by the frame renderer, at the top, the middle and the
// bottom, with each backdrop, numbers 1 … 12 and a LastText that reaches above and
// below the digits. Every file is the whole encode of its frame as drawn, with encoder
// threads and without. The numbers share the rows above them (at the top, the two above
// the box), unless the label is cut by the top edge; the accent of LastText reaches
// higher than the digits, so its frame starts from fewer shared rows, unless the box
// (as tall for every label) already changes those rows.
struct SeriesCase {
    const char* label;
    std::int64_t anchor;
    std::int64_t y;
    BackdropMode backdrop;
    bool numbersShare;      // whether the numbered frames share rows at all
    bool lastTextHigher;    // whether the LastText frame changes rows above the numbers
};

class PngSeriesWithRenderer : public ::testing::TestWithParam<SeriesCase> {};

TEST_P(PngSeriesWithRenderer, FilesAreTheWholeEncodesOfTheFrames) {
    const SeriesCase c = GetParam();
    BasePicture picture;
    picture.image = Picture(320, 200);
    picture.identity = 1;
    Settings settings;
    settings.xText = 160;
    settings.yText = c.y;
    settings.Anchor = c.anchor;
    settings.FontSize = 60;
    settings.zero = 0;
    settings.cText = 0xFFFFFF;
    settings.bText = EncodeBackdrop(c.backdrop, 0x202020);
    settings.Alpha = 160;
    settings.RangeStart = 1;
    settings.RangeStop = 12;
    settings.LastText = "Édgy";
    FrameRenderer renderer(settings, picture);
    renderer.fitMainCanvas();

    std::vector<gfx::Image> drawn;
    const RenderForOutput render = [&](const std::optional<std::string>& text, bool raw) -> const gfx::Image& {
        renderer.RenderFrame(text, raw, true);
        drawn.push_back(renderer.mainCanvas());
        return renderer.mainCanvas();
    };
    for (const int threads : {0, 2}) {
        drawn.clear();
        TempFolder folder;
        const SeriesReport report = WriteSeries(settings, OutputBase(folder / "ep.jpg"), render, {}, threads);
        ASSERT_EQ(report.written, 13) << threads;
        const std::vector<std::string> paths = SeriesFilePaths(settings, OutputBase(folder / "ep.jpg"));
        ASSERT_EQ(drawn.size(), paths.size());
        TempFolder whole;
        for (std::size_t i = 0; i < paths.size(); ++i) {
            ASSERT_EQ(codec::WritePng(drawn[i], whole / "frame.png"), std::error_code());
            EXPECT_TRUE(ReadBytes(paths[i]) == ReadBytes(whole / "frame.png")) << paths[i] << ", threads " << threads;
        }
    }

    PngSeriesStarts starts;
    std::vector<int> sharedRows;
    for (const gfx::Image& frame : drawn) sharedRows.push_back(starts.ForFrame(frame).rows);
    const int numbersShared = sharedRows[sharedRows.size() - 2];
    EXPECT_EQ(numbersShared > 0, c.numbersShare) << numbersShared << " rows shared";
    EXPECT_EQ(sharedRows.back() < numbersShared, c.lastTextHigher) << sharedRows.back() << " rows shared by LastText";
}

INSTANTIATE_TEST_SUITE_P(
    Labels, PngSeriesWithRenderer,
    ::testing::Values(SeriesCase{"TopNone", 1, 4, BackdropMode::None, true, true},
                      SeriesCase{"TopBoxWidening", 1, 4, BackdropMode::Box, true, false},
                      SeriesCase{"MiddleOutline", 4, 100, BackdropMode::Outline, true, true},
                      SeriesCase{"MiddleBox", 4, 100, BackdropMode::Box, true, false},
                      SeriesCase{"BottomOutline", 7, 196, BackdropMode::Outline, true, true},
                      SeriesCase{"BottomNone", 7, 196, BackdropMode::None, true, true},
                      SeriesCase{"CutByTheTopEdge", 4, 0, BackdropMode::Outline, false, false}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace core
