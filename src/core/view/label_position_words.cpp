/*
 * Builds one sentence about the label's place. PointOfLabel names the anchor-grid point from
 * Settings.Anchor. LabelPositionWords adds xText and yText, then the picture size, and either "on"
 * or the sides the point lies beyond, joined with " and ".
 */
#include "core/view/label_position_words.h"

#include "core/look/anchor.h"

namespace core {
namespace {

// The anchor grid's points, by row then column. A column or row outside 0 … 2 puts the
// label's left or top edge on the anchor point (core/look/anchor.h).
std::string PointOfLabel(std::int64_t anchor) {
    std::int64_t column = AnchorColumn(anchor);
    std::int64_t row = AnchorRow(anchor);
    // A column or row outside the grid counts as 0: column 5 with row 1 gives "left middle".
    if (column < 0 || column > 2) column = 0;
    if (row < 0 || row > 2) row = 0;
    static const char* const kPoints[3][3] = {
        {"top left corner", "top centre", "top right corner"},
        {"left middle", "centre", "right middle"},
        {"bottom left corner", "bottom centre", "bottom right corner"},
    };
    return kPoints[row][column];
}

}  // namespace

std::string LabelPositionWords(const Settings& settings, std::int64_t pictureWidth, std::int64_t pictureHeight) {
    std::string outside;
    // The first side stands alone and each later one follows " and ", e.g. "right of and above".
    const auto add = [&outside](const char* side) { outside += outside.empty() ? std::string(side) : " and " + std::string(side); };
    if (settings.xText < 0) add("left of");
    // Width itself is already outside: x = 640 on a 640-wide picture reads "right of".
    if (settings.xText >= pictureWidth) add("right of");
    if (settings.yText < 0) add("above");
    if (settings.yText >= pictureHeight) add("below");
    const std::string size = std::to_string(pictureWidth) + " \u00d7 " + std::to_string(pictureHeight);
    return "The label's " + PointOfLabel(settings.Anchor) + " stands at " + std::to_string(settings.xText) + ", " +
           std::to_string(settings.yText) + (outside.empty() ? " on" : ", " + outside) + " the " + size + " picture.";
}

}  // namespace core
