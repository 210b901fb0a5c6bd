#pragma once
// Writes an RGB picture as a JPEG file with the JPEG library's defaults and quality
// 10 × level, level clamped to 0 … 10, baseline not forced: a sequential JFIF file in
// YCbCr, 2 × 2 luminance sampling, standard Huffman tables, no restart markers.
// The same image and level always give the same bytes.
//
// `rgb` must be a non-empty 3-channel image (else EINVAL). Both return 0 on success, else
// the system's error number. EncodeJpeg writes the file's bytes into `file`; WriteJpeg
// writes and publishes the file under `path`, replacing what stood there (see
// output_file.h), and on failure leaves nothing behind. Safe to call from several
// threads at once for different files.

#include <string>

#include "codec/output_file.h"
#include "gfx/image.h"

namespace codec {

int EncodeJpeg(const gfx::Image& rgb, int level, OutputFile& file);
int WriteJpeg(const gfx::Image& rgb, const std::string& path, int level);

}  // namespace codec
