/*
 * Writes the look to the default settings file, creating its folder first. When that write fails
 * at a close, it keeps asking the user until the look is saved elsewhere, the user closes without
 * saving, or the user cancels.
 */
#include "ui/save_at_close.h"

#include <string>
#include <vector>

#include "io/settings_file.h"
#include "io/settings_location.h"
#include "ui/settings_choosers.h"

namespace ui {

std::error_code SaveToDefaultSettings(const Studio& studio) {
    // The configuration folder of a desktop start is made at the first save.
    if (const std::error_code folder = io::MakeSettingsFolder(studio.defaultSettingsPath)) return folder;
    return base::ErrorOf(io::SaveSettings(studio.defaultSettingsPath, studio.settings));
}

bool SaveAtClose(const Studio& studio, io::FileChooser& files, core::UserMessages& messages) {
    std::string path = studio.defaultSettingsPath;
    std::error_code failure = SaveToDefaultSettings(studio);
    const std::vector<std::string> choices = {SaveElsewhereChoice, CloseWithoutSavingChoice, KeepWindowChoice};
    while (failure) {
        const std::string question =
            io::SettingsSaveFailureText(path, failure) + "\n\nSave the look to another file, or close without saving it?";
        const std::size_t choice = messages.choose(question, choices);
        // Indices follow the order of `choices`: 0 is Save As, 1 closes without saving, and 2
        // (also what Escape returns) keeps the window.
        if (choice == 1) return true;
        if (choice != 0) return false;
        const std::string chosen = files.chooseSaveFile(SettingsChooserTitle, std::string(), SettingsChooserFilters);
        // A cancelled chooser asks again with the same path and reason.
        if (chosen.empty()) continue;
        path = io::SettingsFileNameForSave(chosen);
        failure = base::ErrorOf(io::SaveSettings(path, studio.settings));
    }
    return true;
}

}  // namespace ui
