#pragma once
// Where to move the label's anchor so that every label of a series lies whole on its
// picture. All labels of a series share one anchor point and one height and differ only in
// width, so one shift of the anchor moves every line box alike: the labels can be made
// whole by one move exactly when the span they cover together fits the picture. The move
// chosen is the shortest one, in each direction on its own.

#include <cstdint>
#include <optional>

#include "core/look/settings.h"
#include "core/series/label_check.h"

namespace core {

// The anchor point nearest (xText, yText) at which the line box of every label in
// `labels` lies whole on a width × height picture. None when they are whole already,
// when no single move makes them whole (together wider or taller than the picture), when
// a label has no size (a font size ≤ 0), when the labels are only bounded (not exact) or
// when there are none. Any 64-bit settings are safe.
std::optional<AnchorPoint> WholeLabelsAnchor(const SeriesLabels& labels, const Settings& settings, std::int64_t width,
                                             std::int64_t height);

}  // namespace core
