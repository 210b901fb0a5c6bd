#pragma once
// The program's start-up from the first picture to the window that is ready to show.

#include <memory>

#include "core/colour_chooser.h"
#include "io/file_chooser.h"
#include "ui/main_window.h"
#include "ui/studio.h"

namespace ui {

// Asks for the first picture. Without one (cancelled or unreadable) returns nullptr: nothing
// has been shown and nothing written. Otherwise, in this order: puts the label's anchor at
// the picture's centre, builds the main window, fills the font list (installed fonts) and
// the format and anchor lists, fits the window to the picture, reads the default settings
// file — whose values win over the centre — and redraws. The window is not yet shown.
std::unique_ptr<MainWindow> OpenMainWindow(Studio& studio, io::FileChooser& files,
                                           core::ColourChooser& colours);

}  // namespace ui
