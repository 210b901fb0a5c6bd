#pragma once
// The save that ends the window: the look goes to the default settings file (its folder
// made first, as a desktop start needs).
//
// When the user closes the window and that save fails (a full disk, a folder or a pipe
// under the name, a refused link), the look is not given up silently: the user is told
// why and chooses "Save As…" (another file, through the save chooser, ".ini" added to a
// name without extension), "Close Without Saving", or "Cancel", the default (Return and
// Escape), which keeps the window. A Save As that is cancelled or fails asks again, with
// the new reason.
//
// The Studio, the chooser and the messages are not owned.

#include <system_error>

#include "core/words/user_messages.h"
#include "io/file_chooser.h"
#include "ui/studio.h"

namespace ui {

inline constexpr char SaveElsewhereChoice[] = "Save As…";
inline constexpr char CloseWithoutSavingChoice[] = "Close Without Saving";
inline constexpr char KeepWindowChoice[] = "Cancel";

// Saves the look to the default settings file; empty when it was written, else why not.
[[nodiscard]] std::error_code SaveToDefaultSettings(const Studio& studio);

// Saves at a close the user asked for, asking as above when the save fails. True when
// the window may close: the look was saved (here or elsewhere) or the user chose to close
// without saving; false when the user keeps the window.
[[nodiscard]] bool SaveAtClose(const Studio& studio, io::FileChooser& files, core::UserMessages& messages);

}  // namespace ui
