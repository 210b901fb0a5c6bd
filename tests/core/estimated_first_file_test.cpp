// The file the size estimate encodes before a series is the series' first file: a series
// that takes it over writes, byte for byte, the files it writes without it.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/render/frame_renderer.h"
#include "core/series/batch_writer.h"
#include "core/series/output_format.h"
#include "core/series/output_render.h"
#include "core/series/series_size.h"
#include "support/noise_image.h"
#include "support/temp_folder.h"

namespace core {
namespace {

using testing_support::ReadBytes;
using testing_support::TempFolder;

class EstimatedFirstFileTest : public ::testing::TestWithParam<std::tuple<std::int64_t, int>> {
protected:
    EstimatedFirstFileTest() {
        settings.xText = 100;
        settings.yText = 150;
        settings.FontName = "DejaVu Sans";
        settings.FontSize = 30;
        settings.Anchor = 4;
        settings.RangeStart = 1;
        settings.RangeStop = 4;
        settings.Format = std::get<0>(GetParam());
        picture.image = testing_support::Noise(200, 300, 3, 5);
        picture.identity = 1;
        renderer.fitMainCanvas();
    }

    // The series' files, written with or without the estimate's first file.
    std::vector<std::vector<unsigned char>> Files(const std::string& folder, bool takeOver) {
        SeriesHooks hooks;
        const RenderForOutput render = RenderForOutputWith(renderer);
        if (takeOver) {
            const SeriesEstimate estimate = EstimateSeries(settings, render);
            EXPECT_TRUE(estimate.firstFile);
            if (estimate.firstFile) {
                EXPECT_EQ(estimate.fileBytes, static_cast<std::int64_t>(estimate.firstFile->bytes.size()));
                EXPECT_EQ(*estimate.firstFile->frame, render(std::string("1"), false)) << "the series' first frame";
                if (settings.Format == 0) {
                    const std::shared_ptr<const PngSeriesStarts>& starts = estimate.firstFile->pngStarts;
                    EXPECT_GT(starts ? starts->ForFirstFrame().rows : 0, 0) << "the rows the frames share, compressed";
                }
            }
            hooks.firstFile = estimate.firstFile;
        }
        const std::string base = folder + "/ep.";
        EXPECT_EQ(WriteSeries(settings, base, render, hooks, std::get<1>(GetParam())).written, 5);
        std::vector<std::vector<unsigned char>> files;
        for (const std::string& path : SeriesFilePaths(settings, base)) files.push_back(ReadBytes(path));
        return files;
    }

    Settings settings;
    BasePicture picture;
    FrameRenderer renderer{settings, picture};
};

TEST_P(EstimatedFirstFileTest, TakingItOverChangesNoFile) {
    TempFolder without, with;
    const std::vector<std::vector<unsigned char>> expected = Files(without / "", false);
    EXPECT_EQ(Files(with / "", true), expected);
}

// For a PNG series the estimate draws the next written frame too, to tell the rows the
// frames share: the second number, or the LastText frame after a single number; nothing
// when the series writes one file.
TEST(EstimatedPngStarts, DrawTheNextWrittenFrame) {
    struct Case {
        std::int64_t start, stop;
        std::string lastText;
        std::vector<std::string> drawn;
    };
    for (const Case& c : {Case{1, 4, "End", {"1", "2"}}, Case{7, 7, "End", {"7", "End"}},
                          Case{7, 7, "a/b", {"7"}}, Case{5, 4, "End", {"End"}}}) {
        Settings settings;
        settings.RangeStart = c.start;
        settings.RangeStop = c.stop;
        settings.LastText = c.lastText;
        std::vector<std::string> drawn;
        const gfx::Image frame = testing_support::Noise(40, 30, 3, 1);
        const RenderForOutput render = [&](const std::optional<std::string>& text, bool) -> const gfx::Image& {
            drawn.push_back(text.value_or(""));
            return frame;
        };
        const SeriesEstimate estimate = EstimateSeries(settings, render);
        EXPECT_EQ(drawn, c.drawn) << c.start << "…" << c.stop << " " << c.lastText;
        ASSERT_TRUE(estimate.firstFile);
        EXPECT_EQ(estimate.firstFile->pngStarts != nullptr, c.drawn.size() == 2);
    }
}

// PNG, JPEG 90 and "PNG, smaller"; inline and with encoder threads.
INSTANTIATE_TEST_SUITE_P(Formats, EstimatedFirstFileTest,
                         ::testing::Combine(::testing::Values(std::int64_t{0}, std::int64_t{3}, SmallPngFormat),
                                            ::testing::Values(0, 2)));

}  // namespace
}  // namespace core
