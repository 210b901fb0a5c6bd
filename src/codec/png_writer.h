#pragma once
// Writes an RGB picture as a PNG file: IHDR, IDAT and IEND only; 8 bits per channel,
// colour type 2, no interlacing; filter type None on every row; zlib level 9.
// The same image always gives the same bytes.
//
// `rgb` must be a non-empty 3-channel image. Returns true when the whole file was written.
// On failure returns false and leaves no file: a file that was opened is closed and
// removed; when it cannot be opened nothing is created. An existing file of that name
// is replaced. Safe to call from several threads at once for different paths.

#include <string>

#include "gfx/image.h"

namespace codec {

bool WritePng(const gfx::Image& rgb, const std::string& path);

}  // namespace codec
