/*
 * Checks how a series' labels are judged against the picture. MeasureSeriesLabels measures every
 * label through the renderer's measureLabel, and JudgeLabels compares those measurements with the
 * picture size. The resulting LabelReport holds how many frames get no label and why, the first
 * cut label and its edge, how many labels are cut, and an anchor position where every label would
 * be whole. NoLabelSentence, CutLabelWords and LiveLabelStatus turn a report into words.
 * BoundSeriesLabels is a cheaper measurement whose judgement must never miss a cut or an
 * unlabelled frame that the exact one finds.
 */
#include "core/series/label_check.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/render/base_picture.h"
#include "core/render/frame_renderer.h"

namespace core {
namespace {

constexpr int PictureWidth = 640;
constexpr int PictureHeight = 360;

// Settings for a small series on a 640 × 360 picture, measured by a renderer as the
// window and the command line measure: labels "001" … "003", then "End".
struct Stage {
    // The anchor starts at the picture's centre, 320, 180. With a series of 1 to 3 plus the last
    // text, four labels are judged, which is why every "outside" case below expects 4.
    Stage() {
        picture.image = gfx::Image(PictureWidth, PictureHeight, 3);
        picture.identity = 1;
        settings.xText = PictureWidth / 2;
        settings.yText = PictureHeight / 2;
        settings.FontSize = 20;
        settings.RangeStart = 1;
        settings.RangeStop = 3;
    }
    // The lambda captures this, so the returned measure is only usable while this Stage lives at
    // the same address; each test keeps its Stage in place.
    LabelMeasure measure() {
        return [this](std::string_view label) { return renderer.measureLabel(label); };
    }
    // The labels are measured afresh on every call, so changes made to settings between calls are
    // seen by the next judgement.
    LabelReport judge() { return JudgeLabels(MeasureSeriesLabels(settings, measure()), settings, PictureWidth, PictureHeight); }

    Settings settings;
    BasePicture picture;
    // The renderer is declared after settings and picture so that both exist when it is built from
    // them.
    FrameRenderer renderer{settings, picture};
};

TEST(LabelCheck, JudgesEveryWrittenLabelAgainstThePicture) {
    struct Case {
        const char* name;
        void (*change)(Settings&);
        std::int64_t unlabelled;
        // This is a prefix of the expected reason, checked with rfind(why, 0) == 0. An empty
        // prefix matches any reason, including none.
        const char* why;  // start of whyUnlabelled
        std::optional<std::string> cutLabel;
        // This is read only when cutLabel is set.
        Edge edge = Edge::Right;
    };
    // Cut cases still put a label on every frame, so unlabelled stays 0. A label wholly off the
    // picture, or with a size of 0 or less, counts all four frames as unlabelled and reports no
    // cut.
    const Case cases[] = {
        {"inside", [](Settings&) {}, 0, "", std::nullopt},
        {"cut at the left edge", [](Settings& s) { s.xText = 5; }, 0, "", "001", Edge::Left},
        {"cut at the right edge", [](Settings& s) { s.xText = 635; }, 0, "", "001", Edge::Right},
        {"cut at the top edge", [](Settings& s) { s.yText = 3; }, 0, "", "001", Edge::Top},
        {"cut at the bottom edge", [](Settings& s) { s.yText = 357; }, 0, "", "001", Edge::Bottom},
        {"outside to the left", [](Settings& s) { s.xText = -500; }, 4,
         "the label lies outside the picture (anchor at -500, 180; picture 640 × 360)", std::nullopt},
        {"outside to the right", [](Settings& s) { s.xText = 1650; s.yText = 900; }, 4,
         "the label lies outside the picture (anchor at 1650, 900; picture 640 × 360)", std::nullopt},
        {"outside above", [](Settings& s) { s.yText = -100; }, 4, "the label lies outside the picture", std::nullopt},
        {"outside below", [](Settings& s) { s.yText = 400; }, 4, "the label lies outside the picture", std::nullopt},
        {"font size 0", [](Settings& s) { s.FontSize = 0; }, 4, "the font size is 0 points", std::nullopt},
        {"font size -5", [](Settings& s) { s.FontSize = -5; }, 4, "the font size is -5 points", std::nullopt},
        {"last text wider than the numbers",
         [](Settings& s) {
             s.LastText = "The End of the Series";
             // At x 560 the numbers fit in the 80 pixels to the right edge, but the long last text
             // runs past it. That text is still partly on the picture, so it counts as cut and not
             // as unlabelled.
             s.Anchor = 3;  // left middle: the label grows to the right
             s.xText = 560;
         },
         0, "", "The End of the Series", Edge::Right},
        {"box backdrop past the edge, text inside",
         [](Settings& s) {
             // With a border of 10 around a top-left anchor at 2, 2, the backdrop reaches past the
             // edges while the text stays inside. This is judged whole, so only the text's bounds
             // are compared.
             s.bText = 0;
             s.Border = 10;
             s.Anchor = 0;
             s.xText = 2;
             s.yText = 2;
         },
         0, "", std::nullopt},
        {"outline past the edge, text inside",
         [](Settings& s) {
             s.bText = -1;
             s.Border = 10;
             // A bottom-right anchor at exactly 640, 360 ends the text on the picture's far edges,
             // and this still counts as inside.
             s.Anchor = 8;
             s.xText = PictureWidth;
             s.yText = PictureHeight;
         },
         0, "", std::nullopt},
        {"empty last text is meant", [](Settings& s) { s.LastText.clear(); }, 0, "", std::nullopt},
        {"a last text that gets no file is not judged",
         [](Settings& s) {
             // The label fits inside the picture, yet by the case name a last text with a slash
             // gets no file, so it is left out of the judgement.
             s.LastText = "sub/The End of the Series";
             s.Anchor = 3;
             s.xText = 560;
         },
         0, "", std::nullopt},
        {"numbers without a file are not judged",
         [](Settings& s) {
             // Numbers from -5 to -1 get no file by the case name, so only "End" is judged, and at
             // x 635 it is cut at the right edge.
             s.RangeStart = -5;
             s.RangeStop = -1;
             s.xText = 635;
         },
         0, "", "End", Edge::Right},
    };
    for (const Case& c : cases) {
        // A fresh Stage per case keeps one case's changes from reaching the next.
        Stage stage;
        c.change(stage.settings);
        const LabelReport report = stage.judge();
        EXPECT_EQ(report.unlabelled, c.unlabelled) << c.name;
        EXPECT_EQ(report.whyUnlabelled.rfind(c.why, 0), 0u) << c.name << ": " << report.whyUnlabelled;
        ASSERT_EQ(report.firstCut.has_value(), c.cutLabel.has_value()) << c.name;
        if (c.cutLabel) {
            EXPECT_EQ(report.firstCut->label, *c.cutLabel) << c.name;
            EXPECT_EQ(report.firstCut->edge, c.edge) << c.name;
        }
        // whole() must be true exactly when nothing is unlabelled and nothing is cut.
        EXPECT_EQ(report.whole(), c.unlabelled == 0 && !c.cutLabel) << c.name;
    }
}

TEST(LabelCheck, CountsOnlyTheFramesWhoseLabelMissesThePicture) {
    // Anchor "Right Middle" at x = 3: the narrow "1" … "9" miss the picture, while
    // "10" … "12" reach onto it and are cut at the left edge.
    Stage stage;
    // With zero 0 there is no padding, so "1" … "9" have one digit and "10" … "12" two. Anchor 5
    // ends every label at xText.
    stage.settings.zero = 0;
    stage.settings.RangeStart = 1;
    stage.settings.RangeStop = 12;
    stage.settings.Anchor = 5;
    stage.settings.LastText.clear();
    // The width of "8" stands for the width of one digit.
    const std::int64_t digit = stage.renderer.measureLabel("8").width;
    // At x 0 every label ends on the left edge and none reaches in, so all 12 are unlabelled; the
    // last text is cleared, so nothing else counts.
    stage.settings.xText = 0;
    LabelReport report = stage.judge();
    EXPECT_EQ(report.unlabelled, 12);
    // One pixel past a digit's width, each one-digit label fits. The two-digit labels start left
    // of 0, so "10" is the first label cut.
    stage.settings.xText = digit + 1;
    report = stage.judge();
    EXPECT_EQ(report.unlabelled, 0);
    ASSERT_TRUE(report.firstCut.has_value());
    EXPECT_EQ(report.firstCut->label, "10");
    EXPECT_EQ(report.firstCut->edge, Edge::Left);
}

TEST(LabelCheck, WordsForTheWindowAndTheCommandLine) {
    Stage stage;
    stage.settings.xText = 1650;
    stage.settings.yText = 900;
    LabelReport report = stage.judge();
    EXPECT_EQ(NoLabelSentence(report), "4 frames of this series would carry no label: the label lies outside the "
                                       "picture (anchor at 1650, 900; picture 640 × 360).");
    EXPECT_EQ(LiveLabelStatus(report), "The label lies outside the picture");

    Stage cut;
    cut.settings.LastText = "The End";
    // At 96 points, "The End" starting at x 300 with a left-middle anchor runs past the right edge
    // at 640.
    cut.settings.FontSize = 96;
    cut.settings.Anchor = 3;
    cut.settings.xText = 300;
    report = cut.judge();
    EXPECT_EQ(CutLabelWords(report), "\"The End\" is cut at the right edge");
    EXPECT_EQ(LiveLabelStatus(report), "\"The End\" is cut at the right edge");

    Stage whole;
    // A default Stage is whole, and a whole report has an empty live status.
    EXPECT_EQ(LiveLabelStatus(whole.judge()), "");
}

// A label that is not whole is moved inside by the shortest move of the anchor that makes
// every label of the series whole at once, where one exists; the move is judged again.
TEST(LabelCheck, OneMoveOfTheAnchorMakesEveryLabelWholeWhereOneCan) {
    // This case checks that the move is found without overflowing at the extremes of int64_t.
    constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
    struct Case {
        const char* name;
        void (*change)(Settings&);
        std::int64_t cut;       // frames whose label an edge cuts
        bool movable;           // whether one move makes every label whole
        bool keepsX, keepsY;    // which coordinate the move leaves as it was
    };
    // Wholly outside labels count as unlabelled, not cut, yet a move still exists for them. No
    // move can help a label wider than the picture or one with font size 0, and a whole series
    // gets no move at all.
    const Case cases[] = {
        {"cut at the left edge", [](Settings& s) { s.xText = 5; }, 4, true, false, true},
        {"cut at the right edge", [](Settings& s) { s.xText = 635; }, 4, true, false, true},
        {"cut at the top edge", [](Settings& s) { s.yText = 3; }, 4, true, true, false},
        {"cut at the bottom edge", [](Settings& s) { s.yText = 357; }, 4, true, true, false},
        {"cut at a corner", [](Settings& s) { s.xText = 2; s.yText = 358; }, 4, true, false, false},
        {"only the last text is cut",
         [](Settings& s) {
             s.LastText = "The End of the Series";
             s.Anchor = 3;
             s.xText = 560;
         },
         1, true, false, true},
        {"only the prefix is cut",
         [](Settings& s) {
             s.PreText = "Episode ";
             s.Anchor = 5;  // right middle: the prefix reaches left past the edge
             s.xText = 60;
         },
         3, true, false, true},  // "End" has no prefix
        {"outside the picture", [](Settings& s) { s.xText = 1650; s.yText = 900; }, 0, true, false, false},
        {"at the 64-bit limits", [](Settings& s) { s.xText = Max; s.yText = -Max - 1; }, 0, true, false, false},
        {"wider than the picture", [](Settings& s) { s.FontSize = 400; }, 4, false, true, true},
        {"font size 0", [](Settings& s) { s.FontSize = 0; }, 0, false, true, true},
        {"whole already", [](Settings&) {}, 0, false, true, true},
    };
    for (const Case& c : cases) {
        Stage stage;
        c.change(stage.settings);
        const LabelReport report = stage.judge();
        EXPECT_EQ(report.cut, c.cut) << c.name;
        ASSERT_EQ(report.wholeAt.has_value(), c.movable) << c.name;
        if (!c.movable) continue;
        // keepsX is true when the move is purely vertical, so the x of wholeAt equals the old x.
        EXPECT_EQ(report.wholeAt->x == stage.settings.xText, c.keepsX) << c.name;
        EXPECT_EQ(report.wholeAt->y == stage.settings.yText, c.keepsY) << c.name;
        const Settings before = stage.settings;
        stage.settings.xText = report.wholeAt->x;
        stage.settings.yText = report.wholeAt->y;
        // The proposed position is checked by judging again, not trusted.
        const LabelReport moved = stage.judge();
        EXPECT_TRUE(moved.whole()) << c.name;
        // Shortness is only claimed for cut series; the unlabelled cases only need some whole
        // place.
        if (c.cut == 0) continue;
        // The shortest move: one pixel less and some label is cut again.
        Settings shorter = stage.settings;
        // This steps one pixel back toward the old position on the moved axis. In the corner case
        // both axes move, but only x is stepped back.
        if (!c.keepsX) shorter.xText += report.wholeAt->x > before.xText ? -1 : 1;
        else shorter.yText += report.wholeAt->y > before.yText ? -1 : 1;
        stage.settings = shorter;
        EXPECT_FALSE(stage.judge().whole()) << c.name;
    }
}

// The live check bounds long ranges; it must never call whole what the exact check finds
// cut or unlabelled. Each range is measured once and judged at many places.
TEST(LabelCheck, LiveBoundNeverMissesWhatTheExactCheckFinds) {
    struct Range {
        std::int64_t start, stop, zero;
        const char* pre;
        const char* suf;
    };
    const Range ranges[] = {
        {0, 99999, 5, "", ""},      {0, 99999, 0, "#", ""}, {0, 99999, 3, "", " px"},
        {95000, 99999, 0, "", ""},  {0, 999, 3, "Nr. ", ""}, {1, 50, 3, "", ""},
        {7, 1234, 2, "(", ")"},
    };
    for (const Range& range : ranges) {
        Stage stage;
        stage.settings.RangeStart = range.start;
        stage.settings.RangeStop = range.stop;
        stage.settings.zero = range.zero;
        stage.settings.PreText = range.pre;
        stage.settings.SufText = range.suf;
        stage.settings.FontSize = 40;
        const SeriesLabels exact = MeasureSeriesLabels(stage.settings, stage.measure());
        const SeriesLabels bound = BoundSeriesLabels(stage.settings, stage.measure());
        // Only a range of at most LiveExactLabels labels may be measured exactly; longer ranges
        // get a bound.
        EXPECT_EQ(bound.exact, range.stop - range.start + 1 <= LiveExactLabels);
        int cuts = 0;
        // There are nine anchors, x from 300 left to 300 right of the picture in steps of 3, and y
        // values outside, near and across both edges.
        for (std::int64_t anchor = 0; anchor < 9; ++anchor) {
            for (std::int64_t x = -300; x <= PictureWidth + 300; x += 3) {
                for (const std::int64_t y : {-40, 5, 180, 350, 400}) {
                    stage.settings.Anchor = anchor;
                    stage.settings.xText = x;
                    stage.settings.yText = y;
                    const LabelReport truth = JudgeLabels(exact, stage.settings, PictureWidth, PictureHeight);
                    const LabelReport live = JudgeLabels(bound, stage.settings, PictureWidth, PictureHeight);
                    const std::string where = std::to_string(range.start) + "-" + std::to_string(range.stop) +
                                              " anchor " + std::to_string(anchor) + " at " + std::to_string(x) + ", " +
                                              std::to_string(y);
                    // The bound may report cuts the exact check does not, so only the one
                    // direction is asserted.
                    if (truth.firstCut) {
                        ++cuts;
                        EXPECT_TRUE(live.firstCut) << where;
                    }
                    if (truth.unlabelled > 0) {
                        EXPECT_GT(live.unlabelled, 0) << where;
                    }
                }
            }
        }
        // Without at least one real cut, the loop would prove nothing about the bound.
        EXPECT_GT(cuts, 0) << "the table must reach the edges";
    }
}

TEST(LabelCheck, MeasuringDoesNotKeepTheNextFrameFromDrawingInTheNewFont) {
    Stage stage;
    // The canvas is fitted first so that both renders draw onto the same buffer size.
    stage.renderer.fitMainCanvas();
    stage.renderer.RenderFrame(std::nullopt, false, false);
    const gfx::Image before = stage.renderer.mainCanvas();
    stage.settings.FontSize = 60;
    (void)stage.renderer.measureLabel("000");
    stage.renderer.RenderFrame(std::nullopt, false, false);
    // stride * PictureHeight covers every byte of the canvas, any row padding included.
    EXPECT_FALSE(std::equal(before.data(), before.data() + before.stride() * PictureHeight,
                            stage.renderer.mainCanvas().data()));
}

}  // namespace
}  // namespace core
