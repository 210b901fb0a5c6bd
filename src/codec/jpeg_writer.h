#pragma once
// Writes an RGB picture as a JPEG file with the JPEG library's defaults and quality
// 10 × level, level clamped to 0 … 10, baseline not forced: a sequential JFIF file in
// YCbCr, 2 × 2 luminance sampling, standard Huffman tables, no restart markers.
// The same image and level always give the same bytes.
//
// `rgb` must be a non-empty 3-channel image. Returns true when the whole file was written.
// On failure returns false and leaves no file: a file that was opened is closed and
// removed; when it cannot be opened nothing is created. An existing file of that name
// is replaced. Safe to call from several threads at once for different paths.

#include <string>

#include "gfx/image.h"

namespace codec {

bool WriteJpeg(const gfx::Image& rgb, const std::string& path, int level);

}  // namespace codec
