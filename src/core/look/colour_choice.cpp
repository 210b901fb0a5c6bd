/*
 * Applies the colour chooser's answer to the settings. A cancelled chooser yields the colour it
 * opened at. The backdrop options go through DecodeBackdrop and EncodeBackdrop, so the bText code
 * holds both the mode and the colour.
 */
#include "core/look/colour_choice.h"

#include "core/look/backdrop.h"

namespace core {
namespace {

void ChooseBackdrop(Settings& settings, ColourChooser& chooser, BackdropMode mode) {
    const std::int64_t start = DecodeBackdrop(settings.bText).colour;
    // The mode is set even when the chooser is cancelled.
    settings.bText = EncodeBackdrop(mode, chooser.chooseColour(start).value_or(start));
}

}  // namespace

void ChooseTextColour(Settings& settings, ColourChooser& chooser) {
    settings.cText = chooser.chooseColour(settings.cText).value_or(settings.cText);
}

void ChooseBoxBackdrop(Settings& settings, ColourChooser& chooser) {
    ChooseBackdrop(settings, chooser, BackdropMode::Box);
}

void ChooseOutlineBackdrop(Settings& settings, ColourChooser& chooser) {
    ChooseBackdrop(settings, chooser, BackdropMode::Outline);
}

}  // namespace core
