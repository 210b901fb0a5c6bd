#include "io/base_picture_loader.h"

#include <string>
#include <utility>

#include "codec/decode_picture.h"
#include "io/read_file.h"

namespace io {

void LoadBasePicture(core::BasePicture& picture, FileChooser& chooser) {
    std::string chosen = chooser.chooseOpenFile(PictureChooserTitle, picture.path, PictureChooserFilters);
    if (!chosen.empty()) LoadBasePictureFile(picture, std::move(chosen));
}

void LoadBasePictureFile(core::BasePicture& picture, std::string path) {
    picture.path = std::move(path);
    picture.image = gfx::Image();  // at most one picture in memory at a time
    ++picture.identity;
    if (const auto bytes = ReadWholeFile(picture.path)) picture.image = codec::DecodePicture(*bytes);
}

}  // namespace io
