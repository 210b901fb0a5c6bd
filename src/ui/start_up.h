#pragma once
// The program's start-up from the first picture to the window that is ready to show.

#include <memory>
#include <optional>
#include <string>

#include "core/look/colour_chooser.h"
#include "core/words/user_messages.h"
#include "io/file_chooser.h"
#include "ui/main_window.h"
#include "ui/studio.h"

namespace ui {

// Loads `firstPicture` when given, else asks for the first picture; a file that cannot be
// read as one is reported and the chooser asked, opening where that file is (again after
// each such file). Once the chooser is cancelled, returns nullptr:
// no window has been shown and nothing written. With a picture, in this order: puts the
// label's anchor at the picture's centre, builds the main window, fills the font list
// (installed fonts) and the format and anchor lists, fits the window to the picture, reads
// the default settings file — whose values win over the centre — and redraws. The window
// is not yet shown.
std::unique_ptr<MainWindow> OpenMainWindow(Studio& studio, io::FileChooser& files,
                                           core::ColourChooser& colours, core::UserMessages& messages,
                                           const std::optional<std::string>& firstPicture = std::nullopt);

}  // namespace ui
