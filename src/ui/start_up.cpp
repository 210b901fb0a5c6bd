#include "ui/start_up.h"

#include "gfx/font_families.h"
#include "io/base_picture_loader.h"

namespace ui {

std::unique_ptr<MainWindow> OpenMainWindow(Studio& studio, io::FileChooser& files,
                                           core::ColourChooser& colours) {
    io::LoadBasePicture(studio.picture, files);
    if (!studio.picture.present()) return nullptr;

    studio.settings.xText = studio.picture.width() / 2;
    studio.settings.yText = studio.picture.height() / 2;

    auto window = std::make_unique<MainWindow>(studio, files, colours);
    window->fillLists(gfx::InstalledFontList());
    window->RefitWindow();
    window->loadSettingsFile(studio.defaultSettingsPath);  // redraws
    return window;
}

}  // namespace ui
