#pragma once
// How the window and the command line tell why a picture was refused: one sentence, the
// same from both. `file` is the file as it is to be shown (quoted by the caller);
// `format` is the format its content names (codec::RecognisePicture).
//
//   not a picture  "x" is not a picture this program reads. It reads ICO, BMP, PNG, JPEG, WebP, GIF, TIFF, TGA and AVIF pictures.
//   damaged        "x" looks like a PNG picture but cannot be read: it is damaged (PNG chunk IDAT).
//   too large      "x" is too large: 20000 × 100 pixels; the limit is 16384 pixels a side.
//   variant        "x" looks like a BMP picture but cannot be read: this program does not read BMP compression JPEG.

#include <string>
#include <string_view>

#include "codec/decode_error.h"
#include "codec/decode_picture.h"

namespace core {

// The formats the program reads, as the user is told them.
inline constexpr const char* ReadFormatsText = "ICO, BMP, PNG, JPEG, WebP, GIF, TIFF, TGA and AVIF";

std::string PictureRefusalText(std::string_view file, codec::PictureFormat format, const codec::DecodeError& error);

}  // namespace core
