#pragma once
// What the user is asked before a series whose labels are not all whole (label_check.h),
// and what the window and the command line say about such labels: one wording for both.
//
// A label that draws nothing and a label an edge cuts are both asked about: "Write
// Anyway", "Move It Inside" where one move of the anchor makes every label whole
// (LabelReport::wholeAt), and "Cancel", the careful last choice.

#include <string>
#include <vector>

#include "core/series/label_check.h"

namespace core {

inline constexpr char WriteAnywayChoice[] = "&Write Anyway";
inline constexpr char MoveInsideChoice[] = "&Move It Inside";
inline constexpr char CancelChoice[] = "Cancel";

// The question for a report that is not whole: what is wrong (NoLabelSentence, then
// CutLabelsSentence), then where "Move It Inside" would put the anchor when it is offered,
// then "Write them anyway?".
std::string LabelQuestion(const LabelReport& report);

// WriteAnywayChoice, MoveInsideChoice when report.wholeAt is set, CancelChoice.
std::vector<std::string> LabelChoices(const LabelReport& report);

// "25 labels of this series are cut by an edge, the first, \"EP 01\", at the right
// edge." Only with a firstCut; a bound report says "may be cut".
std::string CutLabelsSentence(const LabelReport& report);

// What the end of a series written anyway repeats: "25 labels are cut by an edge." and,
// or, "1 frame carries no label."; empty when the labels are whole.
std::string LabelsWrittenAnywaySentence(const LabelReport& report);

}  // namespace core
