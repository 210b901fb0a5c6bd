#pragma once
// Asks for a picture file and loads it as the base picture.
//
// The open-file chooser is titled "Stampello", preset to the current picture path (so it
// opens in that picture's folder with its name filled in) and offers the filters "Pics"
// (*.jpg;*.png;*.tga;*.tif;*.bmp, preselected) and "all" (*.*).
//   - Cancel (empty answer): `picture` is left exactly as it was.
//   - Otherwise the path becomes the chosen name, the old pixels are released, and the
//     file is read whole and decoded by content (codec/decode_picture.h). On failure —
//     missing or unreadable file, unknown format (TGA and TIFF included), damaged data —
//     the picture is left empty; callers test `picture.present()`.
// Every load that is not cancelled, successful or not, gives the picture a new identity
// (the previous one + 1), so a renderer redraws even a same-sized new picture.

#include <string>

#include "core/base_picture.h"
#include "io/file_chooser.h"

namespace io {

inline constexpr const char* PictureChooserTitle = "Stampello";
inline constexpr const char* PictureChooserFilters = "Pics|*.jpg;*.png;*.tga;*.tif;*.bmp|all|*.*";

void LoadBasePicture(core::BasePicture& picture, FileChooser& chooser);

// Loads the picture at `path` as LoadBasePicture loads a chosen file, without asking.
void LoadBasePictureFile(core::BasePicture& picture, std::string path);

}  // namespace io
