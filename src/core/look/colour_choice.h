#pragma once
// What the colour buttons and backdrop options do with the modal colour chooser. A
// cancelled chooser counts as choosing the colour it opened at: the text colour stays,
// and a backdrop option still takes its mode, with the colour the chooser opened at.

#include "core/look/colour_chooser.h"
#include "core/look/settings.h"

namespace core {

// The "Color" button: the chooser opens at cText; cText becomes the chosen colour.
void ChooseTextColour(Settings& settings, ColourChooser& chooser);

// The box option: the chooser opens at the backdrop's current colour (black when there
// is none, the outline's own colour for an outline); bText becomes a box of the result.
void ChooseBoxBackdrop(Settings& settings, ColourChooser& chooser);

// The outline option: as the box option, but bText becomes an outline of the result.
void ChooseOutlineBackdrop(Settings& settings, ColourChooser& chooser);

}  // namespace core
