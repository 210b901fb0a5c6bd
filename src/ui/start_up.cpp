#include "ui/start_up.h"

#include <utility>

#include "gfx/font_families.h"
#include "io/base_picture_loader.h"
#include "io/settings_file.h"

namespace ui {

std::unique_ptr<MainWindow> OpenMainWindow(Studio& studio, io::FileChooser& files,
                                           core::ColourChooser& colours, core::UserMessages& messages,
                                           const std::optional<std::string>& firstPicture) {
    std::optional<std::string> named = firstPicture;
    // Whatever becomes of this run, a save that an earlier one did not finish leaves nothing.
    io::RemoveSaveLeftovers(studio.defaultSettingsPath);
    for (;;) {
        const io::PictureLoad load =
            named ? io::LoadBasePictureFile(studio.picture, *std::exchange(named, std::nullopt), studio.pictureReadWatch)
                  : io::LoadBasePicture(studio.picture, files, studio.pictureReadWatch);
        if (load.result == io::PictureLoad::Result::Cancelled) return nullptr;
        if (load.result == io::PictureLoad::Result::Loaded) break;
        messages.showError(io::PictureLoadFailureText(load));
        // No picture is held yet, so its path only tells the next chooser where to open.
        studio.picture.path = load.path;
    }

    studio.settings.xText = studio.picture.width() / 2;
    studio.settings.yText = studio.picture.height() / 2;

    auto window = std::make_unique<MainWindow>(studio, files, colours, messages);
    window->fillLists(gfx::InstalledFontList());
    window->RefitWindow();
    // Before the first close there is no settings file to read: the defaults stand.
    static_cast<void>(window->loadSettingsFile(studio.defaultSettingsPath));  // redraws
    return window;
}

}  // namespace ui
