/*
 * Finds whether the labels a series draws fit its picture, before any frame is drawn.
 * MeasureSeriesLabels measures each distinct number label and the LastText label exactly, while
 * BoundSeriesLabels, for ranges longer than LiveExactLabels, measures only the narrowest and
 * widest label of each digit count through DigitBound. Both collect the labels into SizeGroups,
 * one group per size in order of first appearance. JudgeLabels places each group's line box
 * against the picture and counts frames left unlabelled or cut. LiveLabelCheck keeps the measured
 * groups between calls, and the last three functions turn a LabelReport into sentences.
 */
#include "core/series/label_check.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <unordered_map>
#include <utility>

#include "core/look/label.h"
#include "core/look/label_place.h"
#include "core/series/label_move.h"
#include "core/series/output_format.h"
#include "core/series/series_plan.h"
#include "core/words/printable_name.h"

namespace core {
namespace {

// Collects labels into groups of one size, in writing order.
class SizeGroups {
public:
    // The map hands a new group the next index only the first time a size is seen, so the group
    // keeps its first label and frame; frames starts at 0 and every call adds one, including the
    // first. For example, "8" and "9" measuring alike make one group with frames 2 and firstLabel
    // "8".
    void Add(gfx::TextSize size, const std::string& label, std::int64_t frame) {
        const auto [at, added] = index_.try_emplace({size.width, size.height}, labels_.groups.size());
        if (added) labels_.groups.push_back({size, 0, label, frame});
        ++labels_.groups[at->second].frames;
    }
    // Moves the groups out, so each SizeGroups is meant to be taken once.
    SeriesLabels Take(bool exact) {
        labels_.exact = exact;
        return std::move(labels_);
    }

private:
    SeriesLabels labels_;
    std::map<std::pair<std::int64_t, std::int64_t>, std::size_t> index_;
};

std::string NumberLabel(std::int64_t n, const Settings& settings) {
    return BuildLabel(std::to_string(n), false, 0, settings);
}

bool WritesAnyFile(const Settings& settings) { return OutputFormatFor(settings.Format).has_value(); }

// The LastText file needs a Format that writes files, a drawn last frame and no reason against its
// name.
bool WritesLastTextFile(const Settings& settings) {
    return WritesAnyFile(settings) && DrawsLastFrame(settings) && !WhyLastTextIsNotWritten(settings);
}

// How many digits the number part of the labels of first … last can have: each decimal
// length of the range, cut or padded by `zero` as BuildLabel does.
std::vector<std::int64_t> DigitCounts(const NumberSpan& numbers, std::int64_t zero) {
    // Counts are gathered once per distinct value. With zero 0 and numbers 5 … 120, lengths 1, 2
    // and 3 give counts 1, 2 and 3; a positive zero caps each length at Reservoir + length.
    constexpr auto Reservoir = static_cast<std::int64_t>(ZeroReservoir.size());
    std::vector<std::int64_t> counts;
    const auto shortest = static_cast<std::int64_t>(std::to_string(numbers.first).size());
    const auto longest = static_cast<std::int64_t>(std::to_string(numbers.last).size());
    for (std::int64_t length = shortest; length <= longest; ++length) {
        const std::int64_t count = zero > 0 ? std::min(zero, Reservoir + length) : length;
        if (std::find(counts.begin(), counts.end(), count) == counts.end()) counts.push_back(count);
    }
    return counts;
}

// The narrowest and widest Pre + D + Suf over every string D of `count` digits, under the
// model that a shaped width is the glyph advances plus one adjustment per neighbouring
// pair: width = m(Pre d1) + Σ [m(d_i d_i+1) − m(d_i)] + m(d_k Suf) − m(d_k), with m the
// measured width. A dynamic programme over the last digit finds both extremes and a label
// reaching each.
class DigitBound {
public:
    // Every width is measured once here, so Extreme needs no further calls to measure. height_
    // keeps the height of the last Pre + digit measured, that of digit 9.
    DigitBound(const Settings& settings, const LabelMeasure& measure) {
        for (int d = 0; d < 10; ++d) {
            const std::string digit(1, static_cast<char>('0' + d));
            single_[d] = measure(digit).width;
            const gfx::TextSize withPre = measure(settings.PreText + digit);
            afterPre_[d] = withPre.width;
            height_ = withPre.height;
            beforeSuf_[d] = measure(digit + settings.SufText).width - single_[d];
            for (int e = 0; e < 10; ++e)
                pair_[d][e] = measure(digit + static_cast<char>('0' + e)).width - single_[d];
        }
        pre_ = settings.PreText;
        suf_ = settings.SufText;
    }

    // Adds the narrowest and widest label of `count` digits, with slack for rounding.
    void AddExtremes(std::int64_t count, SizeGroups& groups) const {
        // The slack grows with the digit count, one unit per digit plus one. The narrow width is
        // held at 1 or more, because JudgeLabels reads a width of 0 or less as a label that draws
        // nothing. Each group is given frame 0.
        const std::int64_t slack = count + 1;
        const auto [narrow, narrowDigits] = Extreme(count, false);
        const auto [wide, wideDigits] = Extreme(count, true);
        groups.Add({std::max<std::int64_t>(1, narrow - slack), height_}, pre_ + narrowDigits + suf_, 0);
        groups.Add({wide + slack, height_}, pre_ + wideDigits + suf_, 0);
    }

private:
    // best[d] holds the extreme width of Pre plus the digits so far ending in d. Each place
    // extends every ending e from the best predecessor, and the suffix term then picks the last
    // digit. With count 1 the loop is skipped and the digit maximising or minimising m(Pre d) +
    // beforeSuf_[d] wins.
    std::pair<std::int64_t, std::string> Extreme(std::int64_t count, bool widest) const {
        const auto better = [widest](std::int64_t a, std::int64_t b) { return widest ? a > b : a < b; };
        std::array<std::int64_t, 10> best = afterPre_;
        std::array<std::string, 10> digits;
        for (int d = 0; d < 10; ++d) digits[d] = std::string(1, static_cast<char>('0' + d));
        for (std::int64_t place = 1; place < count; ++place) {
            std::array<std::int64_t, 10> next{};
            std::array<std::string, 10> nextDigits;
            for (int e = 0; e < 10; ++e) {
                int from = 0;
                for (int d = 1; d < 10; ++d)
                    if (better(best[d] + pair_[d][e], best[from] + pair_[from][e])) from = d;
                next[e] = best[from] + pair_[from][e];
                nextDigits[e] = digits[from] + static_cast<char>('0' + e);
            }
            best = next;
            digits = std::move(nextDigits);
        }
        int last = 0;
        for (int d = 1; d < 10; ++d)
            if (better(best[d] + beforeSuf_[d], best[last] + beforeSuf_[last])) last = d;
        return {best[last] + beforeSuf_[last], digits[last]};
    }

    std::array<std::int64_t, 10> single_{};
    std::array<std::int64_t, 10> afterPre_{};   // m(Pre d)
    std::array<std::int64_t, 10> beforeSuf_{};  // m(d Suf) − m(d)
    std::int64_t pair_[10][10]{};               // m(d e) − m(d)
    std::int64_t height_ = 0;
    std::string pre_;
    std::string suf_;
};

// Which edge of a width × height picture the line box crosses first (left, right, top,
// bottom); none when it lies whole on the picture.
std::optional<Edge> CrossedEdge(const gfx::Rect& box, std::int64_t width, std::int64_t height) {
    if (box.x0 < 0) return Edge::Left;
    if (box.x1 > width) return Edge::Right;
    if (box.y0 < 0) return Edge::Top;
    if (box.y1 > height) return Edge::Bottom;
    return std::nullopt;
}

bool MissesPicture(const gfx::Rect& box, std::int64_t width, std::int64_t height) {
    return box.x1 <= 0 || box.x0 >= width || box.y1 <= 0 || box.y0 >= height;
}

}  // namespace

SeriesLabels MeasureSeriesLabels(const Settings& settings, const LabelMeasure& measure) {
    SizeGroups groups;
    // A Format that writes no file has no labels to judge, and its empty result counts as exact.
    if (!WritesAnyFile(settings)) return groups.Take(true);
    // Labels repeat when `zero` cuts the numbers short; each distinct one is measured once.
    std::unordered_map<std::string, gfx::TextSize> measured;
    const NumberSpan numbers = WrittenNumbers(settings);
    std::int64_t frame = 0;
    // frame advances even for numbers whose label is empty, so each group's firstFrame stays the
    // number's place in the series.
    for (std::int64_t n = numbers.first; n <= numbers.last; ++n, ++frame) {
        std::string label = NumberLabel(n, settings);
        if (label.empty()) continue;
        auto found = measured.find(label);
        if (found == measured.end()) found = measured.emplace(label, measure(label)).first;
        groups.Add(found->second, label, frame);
    }
    // The LastText label takes the frame after the last number, matching its place as the final
    // file.
    if (WritesLastTextFile(settings) && !settings.LastText.empty())
        groups.Add(measure(settings.LastText), settings.LastText, frame);
    return groups.Take(true);
}

SeriesLabels BoundSeriesLabels(const Settings& settings, const LabelMeasure& measure) {
    const NumberSpan numbers = WrittenNumbers(settings);
    // Short ranges, and series that write nothing, are measured label by label; only long ranges
    // fall back to bounds.
    if (numbers.count() <= LiveExactLabels || !WritesAnyFile(settings)) return MeasureSeriesLabels(settings, measure);
    SizeGroups groups;
    const DigitBound bound(settings, measure);
    for (const std::int64_t count : DigitCounts(numbers, settings.zero)) bound.AddExtremes(count, groups);
    if (WritesLastTextFile(settings) && !settings.LastText.empty())
        groups.Add(measure(settings.LastText), settings.LastText, numbers.count());
    return groups.Take(false);
}

std::string EdgeName(Edge edge) {
    switch (edge) {
        case Edge::Left: return "left";
        case Edge::Right: return "right";
        case Edge::Top: return "top";
        case Edge::Bottom: return "bottom";
    }
    // Reached only for a value outside the four named edges, which gives an empty name.
    return {};
}

LabelReport JudgeLabels(const SeriesLabels& labels, const Settings& settings, std::int64_t width,
                        std::int64_t height) {
    LabelReport report;
    report.exact = labels.exact;
    std::int64_t firstCutFrame = 0;
    for (const LabelSizeGroup& group : labels.groups) {
        // The reason is overwritten by each group without size, so one from the font always
        // replaces one saying the label lies outside the picture.
        if (group.size.width <= 0 || group.size.height <= 0) {
            report.unlabelled += group.frames;
            report.whyUnlabelled = settings.FontSize <= 0
                                       ? "the font size is " + std::to_string(settings.FontSize) + " points"
                                       : "the label font draws nothing at " + std::to_string(settings.FontSize) +
                                             " points";
            continue;
        }
        const gfx::Rect box = LabelLineBox(settings, group.size);
        // A box with no pixel on the picture leaves its frames unlabelled, and only the first such
        // reason is kept.
        if (MissesPicture(box, width, height)) {
            report.unlabelled += group.frames;
            if (report.whyUnlabelled.empty())
                report.whyUnlabelled = "the label lies outside the picture (anchor at " + std::to_string(settings.xText) +
                                       ", " + std::to_string(settings.yText) + "; picture " + std::to_string(width) +
                                       " × " + std::to_string(height) + ")";
            continue;
        }
        const std::optional<Edge> edge = CrossedEdge(box, width, height);
        if (edge) report.cut += group.frames;
        // The cut label reported is the one on the earliest frame. Bound groups all carry frame 0,
        // so the strict comparison keeps the first group that is cut.
        if (edge && (!report.firstCut || group.firstFrame < firstCutFrame)) {
            report.firstCut = CutLabel{group.firstLabel, *edge};
            firstCutFrame = group.firstFrame;
        }
    }
    // An anchor at which every label fits is searched for only when some label is cut or missing.
    if (!report.whole()) report.wholeAt = WholeLabelsAnchor(labels, settings, width, height);
    return report;
}

LabelReport LiveLabelCheck::Check(const Settings& settings, std::int64_t width, std::int64_t height,
                                  const LabelMeasure& measure) {
    Inputs inputs{settings.FontName, settings.PreText,  settings.SufText,   settings.LastText, settings.FontSize,
                  settings.zero,     settings.RangeStart, settings.RangeStop, settings.Format};
    // Only inputs that change the labels' text or size trigger a new measurement. The picture size
    // and anchor are absent, so moving the label reuses the stored groups and only JudgeLabels
    // runs again.
    if (!measured_ || !(*measured_ == inputs)) {
        labels_ = BoundSeriesLabels(settings, measure);
        measured_ = std::move(inputs);
    }
    return JudgeLabels(labels_, settings, width, height);
}

std::string NoLabelSentence(const LabelReport& report) {
    const std::string frames = report.unlabelled == 1 ? "1 frame" : std::to_string(report.unlabelled) + " frames";
    return frames + " of this series would carry no label: " + report.whyUnlabelled + ".";
}

std::string CutLabelWords(const LabelReport& report) {
    // Expects firstCut to be set.
    return Quoted(report.firstCut->label) + " is cut at the " + EdgeName(report.firstCut->edge) + " edge";
}

std::string LiveLabelStatus(const LabelReport& report) {
    if (report.unlabelled > 0) {
        std::string why = report.whyUnlabelled;
        // The picture's numbers are in view; the status line names the fault only.
        if (const std::size_t detail = why.find(" ("); detail != std::string::npos) why.erase(detail);
        if (!report.exact) return "Some labels may draw nothing: " + why;
        // why is not empty here: each path that counts unlabelled frames in JudgeLabels also sets
        // whyUnlabelled.
        why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
        return why;
    }
    if (report.firstCut) {
        const std::string label = Quoted(report.firstCut->label);
        const std::string edge = " the " + EdgeName(report.firstCut->edge) + " edge";
        // Bounds only estimate the extremes, so an inexact report says a cut may happen rather
        // than that it does.
        return report.exact ? label + " is cut at" + edge : "Labels such as " + label + " may be cut at" + edge;
    }
    // An empty status means every label fits whole.
    return {};
}

}  // namespace core
