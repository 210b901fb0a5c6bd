#pragma once
// The state of one run of the program: the settings record, the base picture and the
// frame renderer that draws them, plus where the default settings file lives. Created once
// by the program's start-up and handed by reference to the window; tests make their own.
// Qt-free; one thread only.

#include <string>
#include <utility>

#include "core/look/settings.h"
#include "core/render/base_picture.h"
#include "core/render/frame_renderer.h"
#include "io/base_picture_loader.h"

namespace ui {

struct Studio {
    // `defaultSettingsPath` is the default settings file, already resolved against the
    // working folder of start-up so that no later change of folder can move it.
    explicit Studio(std::string defaultSettingsPath)
        : defaultSettingsPath(std::move(defaultSettingsPath)) {}
    Studio(const Studio&) = delete;
    Studio& operator=(const Studio&) = delete;

    const std::string defaultSettingsPath;
    core::Settings settings;
    core::BasePicture picture;
    core::FrameRenderer renderer{settings, picture};
    // Empty but in tests, which stand in there for another program changing a picture
    // file while the window reads it.
    io::PictureReadWatch pictureReadWatch;
};

}  // namespace ui
