/*
 * Turns a label report that is not whole into the question asked before writing, its buttons, and
 * the summary after writing anyway. LabelQuestion and LabelChoices both test wholeAt, so the
 * question names "Move It Inside" exactly when that button is offered.
 */
#include "core/series/label_question.h"

#include "core/words/message_words.h"

namespace core {

// Reads firstCut without a test, so callers pass only a report that has one. A bound report gets
// the "may" wording before any count is read, since its cut is no frame count.
std::string CutLabelsSentence(const LabelReport& report) {
    const std::string first = "\"" + report.firstCut->label + "\"";
    const std::string edge = EdgeName(report.firstCut->edge);
    if (!report.exact) return "Labels of this series, such as " + first + ", may be cut at the " + edge + " edge.";
    if (report.cut == 1) return "1 label of this series is cut by an edge: " + first + " at the " + edge + " edge.";
    return std::to_string(report.cut) + " labels of this series are cut by an edge, the first, " + first + ", at the " +
           edge + " edge.";
}

std::string LabelQuestion(const LabelReport& report) {
    std::string question;
    if (report.unlabelled > 0) question = NoLabelSentence(report);
    // The space goes in only after a first sentence, so a report with only a cut label starts
    // without one.
    if (report.firstCut) question += (question.empty() ? "" : " ") + CutLabelsSentence(report);
    if (report.wholeAt)
        question += " \"Move It Inside\" puts the anchor at " + std::to_string(report.wholeAt->x) + ", " +
                    std::to_string(report.wholeAt->y) + ", where every label is whole.";
    return question + " Write them anyway?";
}

std::vector<std::string> LabelChoices(const LabelReport& report) {
    if (report.wholeAt) return {WriteAnywayChoice, MoveInsideChoice, CancelChoice};
    return {WriteAnywayChoice, CancelChoice};
}

std::string LabelsWrittenAnywaySentence(const LabelReport& report) {
    std::string sentence;
    if (report.cut > 0)
        sentence = CountOf(report.cut, "label") + (report.cut == 1 ? " is" : " are") + " cut by an edge.";
    if (report.unlabelled > 0)
        sentence += (sentence.empty() ? "" : " ") + CountOf(report.unlabelled, "frame") +
                    (report.unlabelled == 1 ? " carries" : " carry") + " no label.";
    return sentence;
}

}  // namespace core
