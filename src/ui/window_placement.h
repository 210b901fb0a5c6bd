#pragma once
// Fitting the main window to the screen it is on: the screen's facts read from Qt, the rule
// in core::FitWindow, and its answer applied to the window, the main canvas, the scale
// caption and the two bottom buttons. Where the layout's window fits the screen this places
// it exactly as the layout says.

#include "core/view/window_fit.h"

class QLabel;
class QWidget;

namespace ui {

class CanvasWidget;
class ColumnScroll;

// The layout's opening place for a W × H picture: inner size (W + 280) × (H + 20), centred on
// the screen, fitted to it.
core::WindowFit OpeningFit(const QWidget& window, int pictureWidth, int pictureHeight);

// The layout's refit for a W × H picture: inner size (W + 280) × max(H + 20, 760), keeping the
// window's centre, fitted to the screen the window is on.
core::WindowFit Refit(const QWidget& window, int pictureWidth, int pictureHeight);

// The controls a fit moves. Not owned.
struct FittedControls {
    QWidget& window;
    CanvasWidget& mainCanvas;
    QLabel& scaleCaption;
    QWidget& createButton;
    QWidget& aboutButton;
    ColumnScroll& column;
};

// Places and sizes the window, sizes the canvas and sets how it shows the picture, shows the
// scale caption where the picture is scaled (hides it elsewhere), and puts the bottom buttons
// at the fit's height (their x, width and height stay), and gives the control column its room.
void ApplyFit(const core::WindowFit& fit, const FittedControls& controls);

}  // namespace ui
