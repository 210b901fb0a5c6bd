/*
 * Tracks the picture size a label look was designed for, and rescales its position, font size and
 * border to another picture size. A look adopts a usable picture size when it has none, and a hand
 * edit of a scaled field resets it to the current picture. DesignScaling remembers its last step,
 * so repeated scaling starts again from the same origin.
 */
#include "core/look/look_design.h"

namespace core {
namespace {

bool Usable(PictureSize size) {
    return size.width > 0 && size.height > 0 && size.width <= MaxDesignSide && size.height <= MaxDesignSide;
}

}  // namespace

std::optional<PictureSize> DesignSizeOf(const Settings& look) {
    const PictureSize size{look.DesignWidth, look.DesignHeight};
    if (!Usable(size)) return std::nullopt;
    return size;
}

void SetDesignSize(Settings& look, PictureSize size) {
    look.DesignWidth = size.width;
    look.DesignHeight = size.height;
}

bool ScaledFieldsDiffer(const Settings& a, const Settings& b) {
    return a.xText != b.xText || a.yText != b.yText || a.FontSize != b.FontSize || a.Border != b.Border;
}

void AdoptDesignSize(Settings& look, PictureSize picture) {
    // A design size that the look already holds is never replaced here.
    if (!DesignSizeOf(look) && Usable(picture)) SetDesignSize(look, picture);
}

void NoteHandChange(const Settings& before, Settings& after, PictureSize picture) {
    // The edited values now belong to the current picture, so it becomes their design size.
    if (ScaledFieldsDiffer(before, after) && Usable(picture)) SetDesignSize(after, picture);
}

std::string ScaleOffer(const Settings& look, PictureSize picture) {
    const std::optional<PictureSize> design = DesignSizeOf(look);
    // No offer is made without a usable design size, when the sizes already match, or when the
    // picture itself is unusable.
    if (!design || *design == picture || !Usable(picture)) return {};
    return "Scale the label to " + std::to_string(picture.width) + " × " + std::to_string(picture.height);
}

Settings DesignScaling::ScaledTo(const Settings& look, PictureSize picture) {
    Settings origin = look;
    // If the look is still exactly the previous result, it is scaled from that step's origin, so
    // that going A→B→C scales A directly instead of rescaling B's rounded values.
    if (last_ && !ScaledFieldsDiffer(look, last_->result) && DesignSizeOf(look) == DesignSizeOf(last_->result))
        origin = last_->origin;
    const std::optional<PictureSize> design = DesignSizeOf(origin);
    if (!design || !Usable(picture)) return look;
    // Only the scaled fields come from the origin; everything else is the look as it is now.
    Settings result = ScaledLook(origin, *design, picture);
    Settings scaled = look;
    scaled.xText = result.xText;
    scaled.yText = result.yText;
    scaled.FontSize = result.FontSize;
    scaled.Border = result.Border;
    SetDesignSize(scaled, picture);
    last_ = Step{origin, scaled};
    return scaled;
}

}  // namespace core
