#pragma once
// Writes an RGB picture as a PNG file: IHDR, IDAT and IEND only; 8 bits per channel,
// colour type 2, no interlacing; filter type None on every row; zlib level 9. The bytes
// are those libpng 1.6 writes with these settings (png_container.h), and pictures that
// share their first rows can share their compression too (png_prefix_encoder.h).
//
// `rgb` must be a non-empty 3-channel image (else EINVAL). Both return 0 on success, else
// the system's error number. EncodePng writes the file's bytes into `file`; WritePng
// writes and publishes the file under `path`, replacing what stood there (see
// output_file.h), and on failure leaves nothing behind. Safe to call from several
// threads at once for different files.

#include <string>

#include "codec/output_file.h"
#include "gfx/image.h"

namespace codec {

int EncodePng(const gfx::Image& rgb, OutputFile& file);
int WritePng(const gfx::Image& rgb, const std::string& path);

}  // namespace codec
