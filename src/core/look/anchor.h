#pragma once
// The anchor grid is 3 × 3: column = Anchor mod 3 (0 left, 1 centre, 2 right edge of the
// line box), row = Anchor div 3 (0 top, 1 middle, 2 bottom), both truncating toward zero,
// so negative anchors from a settings file give negative columns and rows.

#include <cstdint>

namespace core {

std::int64_t AnchorColumn(std::int64_t anchor);
std::int64_t AnchorRow(std::int64_t anchor);

// How far the line box's top-left lies left of and above the anchor point, for a label of
// width × height pixels: 0, size div 2 or size for grid index 0, 1 or 2; 0 for an index
// outside 0 … 2.
struct AnchorOffset {
    std::int64_t dx = 0;
    std::int64_t dy = 0;
    bool operator==(const AnchorOffset&) const = default;
};
AnchorOffset OffsetForAnchor(std::int64_t anchor, std::int64_t width, std::int64_t height);

}  // namespace core
