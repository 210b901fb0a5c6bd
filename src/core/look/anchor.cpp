#include "core/look/anchor.h"

namespace core {
namespace {

std::int64_t OffsetAlong(std::int64_t gridIndex, std::int64_t size) {
    switch (gridIndex) {
        case 1: return size / 2;
        case 2: return size;
        default: return 0;  // 0, and any index a hand-edited file puts outside the grid
    }
}

}  // namespace

std::int64_t AnchorColumn(std::int64_t anchor) {
    return anchor % 3;
}

std::int64_t AnchorRow(std::int64_t anchor) {
    return anchor / 3;
}

AnchorOffset OffsetForAnchor(std::int64_t anchor, std::int64_t width, std::int64_t height) {
    return {OffsetAlong(AnchorColumn(anchor), width), OffsetAlong(AnchorRow(anchor), height)};
}

}  // namespace core
