#pragma once
// Writes an RGB picture as a PNG file: IHDR, IDAT and IEND only; 8 bits per channel,
// colour type 2, no interlacing; filter type None on every row; zlib level 9. The bytes
// are those libpng 1.6 writes with these settings (png_container.h), and pictures that
// share their first rows can share their compression too (png_prefix_encoder.h).
//
// `rgb` must be a non-empty 3-channel image (else EINVAL). Both return an empty error
// code on success, else the reason. EncodePng writes the file's bytes into `file`; WritePng
// writes and publishes the file under `path`, replacing what stood there (see
// publish/output_file.h), and on failure leaves nothing behind. Safe to call from several
// threads at once for different files. A file whose writing is abandoned
// (publish::OutputFile::Abandoned) ends the encode at the next row with ECANCELED.

#include <string>
#include <system_error>

#include "gfx/image.h"
#include "publish/output_file.h"

namespace codec {

[[nodiscard]] std::error_code EncodePng(const gfx::Image& rgb, publish::OutputFile& file);
[[nodiscard]] std::error_code WritePng(const gfx::Image& rgb, const std::string& path);

}  // namespace codec
