#pragma once
// The size of the picture a look was made on (Settings::DesignWidth × DesignHeight), how it
// follows the user's work, and scaling a look to another picture from it.
//
// The window keeps the size with the look: a look without one takes the size of the
// picture it is first shown on; a change of the label's place or size (xText, yText,
// FontSize, Border) made on a picture makes that picture's size the look's; a settings file
// read brings its own. The offer to scale the label then comes from the look itself,
// whatever brought the picture or the look. The command line scales each picture's look
// from the recorded size.
//
// Scaling rounds; to keep a look that goes through several sizes from drifting (1080 →
// 720 → 2160 gives what 1080 → 2160 gives), DesignScaling scales from the values at the
// size the look was made on for as long as the scaled fields stay as it last left them.

#include <optional>
#include <string>

#include "core/look/look_scale.h"
#include "core/look/settings.h"

namespace core {

// The recorded size, when both sides are usable (1 … MaxDesignSide); else none.
std::optional<PictureSize> DesignSizeOf(const Settings& look);

// Sets the recorded size.
void SetDesignSize(Settings& look, PictureSize size);

// True when xText, yText, FontSize or Border differ.
bool ScaledFieldsDiffer(const Settings& a, const Settings& b);

// A look without a usable recorded size takes `picture`'s (when that is usable); else
// nothing changes.
void AdoptDesignSize(Settings& look, PictureSize picture);

// After the window changed `before` into `after` on a picture of `picture` size, by the
// user's own hand (not by reading a file or scaling): when a scaled field changed, the look
// is now made on this picture.
void NoteHandChange(const Settings& before, Settings& after, PictureSize picture);

// "Scale the label to 640 × 360" when the look records a size that differs from
// `picture`'s; else empty.
std::string ScaleOffer(const Settings& look, PictureSize picture);

class DesignScaling {
public:
    // `look` scaled from its recorded size to `picture` (ScaledLook), recording `picture`'s
    // size. When `look`'s scaled fields are those this object last gave, the scaling starts
    // from the look it last scaled from instead, so no rounding piles up. Without a
    // recorded size, `look` unchanged.
    Settings ScaledTo(const Settings& look, PictureSize picture);

private:
    struct Step {
        Settings origin;  // as it was at its recorded size
        Settings result;
    };
    std::optional<Step> last_;
};

}  // namespace core
