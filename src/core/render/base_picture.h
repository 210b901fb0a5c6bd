#pragma once
// The loaded source picture. `image` is empty when no picture is held.
// `identity` changes with every load, so the renderer redraws a new picture
// even when its size equals the old one's.

#include <cstdint>
#include <string>

#include "gfx/image.h"

namespace core {

struct BasePicture {
    std::string path;       // as the file chooser returned it; empty before the first choice
    gfx::Image image;       // 3 channels, or 4 when the picture has transparency
    std::uint64_t identity = 0;  // 0 = never loaded

    bool present() const { return !image.empty(); }
    int width() const { return image.width(); }
    int height() const { return image.height(); }
};

}  // namespace core
