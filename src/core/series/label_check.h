#pragma once
// Whether every label a series writes lies whole on its picture, decided before any file
// is touched, with the renderer's own measure (FrameRenderer::measureLabel) and place
// rule (label_place.h). The labels are those of the frames that get a file: each number
// of WrittenNumbers and, when it gets a file, LastText (series_plan.h).
//
// The text's line box decides. A label draws nothing on the picture when that box lies
// wholly outside it, or when the font gives it no size (FontSize ≤ 0); it is cut when the
// box crosses an edge. A box or halo backdrop that reaches past an edge while the text
// stays whole is no fault: only the text carries the number. An empty label (an empty
// LastText) is the user's choice and never a fault.
//
// All labels of one font have one height, and whether a line box crosses an edge, or
// misses the picture, changes in one direction as its width grows, for every anchor; so
// the labels are judged by their sizes, and a range of 100,000 numbers costs one measure
// per distinct label (exact) or about 130 measures (bound, for the live check).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/look/settings.h"
#include "gfx/font.h"

namespace core {

// The size of a label in the label font, in pixels.
using LabelMeasure = std::function<gfx::TextSize(std::string_view label)>;

// Written frames whose labels have one size.
struct LabelSizeGroup {
    gfx::TextSize size;
    std::int64_t frames = 0;      // how many written frames carry a label of this size
    std::string firstLabel;       // the first of them, in writing order
    std::int64_t firstFrame = 0;  // its place in writing order, from 0
};

struct SeriesLabels {
    std::vector<LabelSizeGroup> groups;
    // False when the groups only bound the number labels' widths (the narrowest and widest
    // any of them may be): then every label fits between them, `frames` counts are not
    // frames, and a label a group names may lie outside the range.
    bool exact = true;
};

// Every written frame's label, measured. One measure per distinct label.
SeriesLabels MeasureSeriesLabels(const Settings& settings, const LabelMeasure& measure);

// Ranges with more distinct labels than this are bounded rather than measured by the live
// check.
inline constexpr std::int64_t LiveExactLabels = 400;

// For the check while the look is made: MeasureSeriesLabels when the series has at most
// LiveExactLabels distinct labels; else LastText measured and the number labels bounded
// by the narrowest and widest a label of their digit count can be. The bound takes a
// label's width as its glyphs' advances plus one adjustment per neighbouring pair (how
// text is shaped for digits), with a pixel of slack per glyph for rounding.
SeriesLabels BoundSeriesLabels(const Settings& settings, const LabelMeasure& measure);

enum class Edge { Left, Right, Top, Bottom };

// The edge's name in a sentence: "left", "right", "top", "bottom".
std::string EdgeName(Edge edge);

struct CutLabel {
    std::string label;
    Edge edge = Edge::Right;
};

// A point of the picture for the label's anchor, in pixels.
struct AnchorPoint {
    std::int64_t x = 0;
    std::int64_t y = 0;
    bool operator==(const AnchorPoint&) const = default;
};

struct LabelReport {
    bool exact = true;  // as SeriesLabels::exact
    // Written frames that would carry no label; with exact false, only whether any may.
    std::int64_t unlabelled = 0;
    // Why, as the end of a sentence: "the label lies outside the picture (anchor at 1650,
    // 900; picture 640 × 360)", "the font size is 0 points"; empty when none.
    std::string whyUnlabelled;
    // The first label in writing order whose text crosses an edge, and the first edge it
    // crosses (left, right, top, bottom); with exact false, one that may.
    std::optional<CutLabel> firstCut;
    // Written frames whose label text crosses an edge; with exact false, only whether any may.
    std::int64_t cut = 0;
    // When some label is not whole: the anchor point nearest the one set at which every
    // label would lie whole (label_move.h); none when no single move of the anchor does it.
    std::optional<AnchorPoint> wholeAt;

    bool whole() const { return unlabelled == 0 && !firstCut; }
};

// How the labels lie on a width × height picture.
LabelReport JudgeLabels(const SeriesLabels& labels, const Settings& settings, std::int64_t width,
                        std::int64_t height);

// The check while the look is made: BoundSeriesLabels, measured again only when a field
// that decides the labels' sizes changes (font, size, texts, zero, range, format), so
// moving the label or changing its colours costs no measure at all.
class LiveLabelCheck {
public:
    LabelReport Check(const Settings& settings, std::int64_t width, std::int64_t height, const LabelMeasure& measure);

private:
    struct Inputs {
        std::string fontName, preText, sufText, lastText;
        std::int64_t fontSize = 0, zero = 0, rangeStart = 0, rangeStop = 0, format = 0;
        bool operator==(const Inputs&) const = default;
    };
    std::optional<Inputs> measured_;
    SeriesLabels labels_;
};

// "26 frames of this series would carry no label: <why>." Only for unlabelled > 0.
std::string NoLabelSentence(const LabelReport& report);
// "\"The End\" is cut at the right edge" — no full stop. Only with a firstCut.
std::string CutLabelWords(const LabelReport& report);
// The first problem of the report, short, for the window's status line ("The label lies
// outside the picture", "\"The End\" is cut at the right edge"); empty when all labels
// are whole. A bound report says "may".
std::string LiveLabelStatus(const LabelReport& report);

}  // namespace core
