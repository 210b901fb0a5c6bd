#pragma once
// Asks for a picture file and loads it as the base picture.
//
// The open-file chooser is titled "Stampello", preset to the current picture path (so it
// opens in that picture's folder with its name filled in) and offers the filters "Pics"
// (every extension of a format read, preselected) and "all" (*.*).
//   - Cancel (empty answer): `picture` is left exactly as it was.
//   - Otherwise the file is decoded by content (codec/decode_picture.h), read only as far
//     as its decoder needs, before the current picture is let go. On success the picture
//     takes the chosen path, the new pixels and a new identity (the previous one + 1), so a
//     renderer redraws even a same-sized new picture. On failure — the file cannot be
//     opened or read, there is no memory for the picture, or the decoder refuses it (no
//     format this program reads; damaged; too large; a variant not
//     read), or another program shortened or rewrote the file while it was read —
//     `picture` is left exactly as it was and the result says why.
//   - The file is read into memory whole before it is decoded (io/read_file.h), so another
//     program changing it meanwhile cannot end this one.

#include <cstdint>
#include <functional>
#include <string>
#include <system_error>

#include "codec/decode_picture.h"
#include "core/render/base_picture.h"
#include "io/file_chooser.h"
#include "io/read_file.h"

namespace io {

inline constexpr const char* PictureChooserTitle = "Stampello";
inline constexpr const char* PictureChooserFilters =
    "Pics|*.jpg;*.jpeg;*.jpe;*.png;*.tga;*.tif;*.bmp;*.ico;*.tiff;*.webp;*.gif;*.avif|all|*.*";

struct PictureLoad {
    enum class Result { Cancelled, Loaded, CannotOpen, Refused, ChangedWhileRead };
    Result result = Result::Cancelled;
    std::string path;        // the chosen file; empty when cancelled
    std::error_code error;   // CannotOpen: the system's reason
    codec::PictureFormat format = codec::PictureFormat::Unknown;  // Refused: the format its content names
    codec::DecodeError refusal;                                   // Refused: the decoder's reason
    FileBytes::Change change = FileBytes::Change::None;           // ChangedWhileRead: how

    bool failed() const { return result != Result::Cancelled && result != Result::Loaded; }
};

// Called before each block of the picture file is read, with the bytes read so far; empty
// but in tests, which stand in there for another program changing the file.
using PictureReadWatch = std::function<void(const std::string& path, std::uint64_t bytesRead)>;

[[nodiscard]] PictureLoad LoadBasePicture(core::BasePicture& picture, FileChooser& chooser,
                                          const PictureReadWatch& watch = {});

// What to tell the user about a failed load: the file's path and why, for example
// Cannot open "/clips/ep.jpg": Permission denied. A refused picture is worded by
// core/words/picture_refusal_words.h; one changed while it was read says so: Cannot read
// "/clips/ep.jpg": it was cut short while it was read (another program changed it).
std::string PictureLoadFailureText(const PictureLoad& load);

// Loads the picture at `path` as LoadBasePicture loads a chosen file, without asking.
[[nodiscard]] PictureLoad LoadBasePictureFile(core::BasePicture& picture, std::string path,
                                              const PictureReadWatch& watch = {});

}  // namespace io
