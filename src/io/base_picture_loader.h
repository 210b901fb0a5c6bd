#pragma once
// Asks for a picture file and loads it as the base picture.
//
// The open-file chooser is titled "Stampello", preset to the current picture path (so it
// opens in that picture's folder with its name filled in) and offers the filters "Pics"
// (*.jpg;*.png;*.tga;*.tif;*.bmp, preselected) and "all" (*.*).
//   - Cancel (empty answer): `picture` is left exactly as it was.
//   - Otherwise the file is read whole and decoded by content (codec/decode_picture.h)
//     before the current picture is let go. On success the picture takes the chosen path,
//     the new pixels and a new identity (the previous one + 1), so a renderer redraws even
//     a same-sized new picture. On failure — the file cannot be opened or read, holds no
//     format this program reads (TGA and TIFF included), or is damaged — `picture` is left
//     exactly as it was and the result says why.

#include <string>

#include "codec/decode_picture.h"
#include "core/base_picture.h"
#include "io/file_chooser.h"

namespace io {

inline constexpr const char* PictureChooserTitle = "Stampello";
inline constexpr const char* PictureChooserFilters = "Pics|*.jpg;*.jpeg;*.jpe;*.png;*.tga;*.tif;*.bmp;*.ico|all|*.*";

struct PictureLoad {
    enum class Result { Cancelled, Loaded, CannotOpen, NotAPicture, Damaged };
    Result result = Result::Cancelled;
    std::string path;  // the chosen file; empty when cancelled
    int error = 0;     // CannotOpen: the system's error number
    codec::PictureFormat format = codec::PictureFormat::Unknown;  // Damaged: the format its signature names

    bool failed() const { return result != Result::Cancelled && result != Result::Loaded; }
};

PictureLoad LoadBasePicture(core::BasePicture& picture, FileChooser& chooser);

// What to tell the user about a failed load: the file's path and why, for example
// Cannot open "/clips/ep.jpg": Permission denied.
std::string PictureLoadFailureText(const PictureLoad& load);

// Loads the picture at `path` as LoadBasePicture loads a chosen file, without asking.
PictureLoad LoadBasePictureFile(core::BasePicture& picture, std::string path);

}  // namespace io
