#pragma once
// Writes an RGB picture as a JPEG file with the JPEG library's defaults and quality
// 10 × level, level clamped to 0 … 10, baseline not forced: a sequential JFIF file in
// YCbCr, 2 × 2 luminance sampling, standard Huffman tables, no restart markers.
// The same image and level always give the same bytes.
//
// `rgb` must be a non-empty 3-channel image (else EINVAL). Both return an empty error
// code on success, else the reason. EncodeJpeg writes the file's bytes into `file`; WriteJpeg
// writes and publishes the file under `path`, replacing what stood there (see
// publish/output_file.h), and on failure leaves nothing behind. Safe to call from several
// threads at once for different files. An exception from the file's writing (an
// allocation, a ByteWriter) never unwinds through the JPEG library: it is carried past it
// and thrown again from EncodeJpeg. A file whose writing is abandoned
// (publish::OutputFile::Abandoned) ends the encode at the next row with ECANCELED.

#include <string>
#include <system_error>

#include "gfx/image.h"
#include "publish/output_file.h"

namespace codec {

[[nodiscard]] std::error_code EncodeJpeg(const gfx::Image& rgb, int level, publish::OutputFile& file);
[[nodiscard]] std::error_code WriteJpeg(const gfx::Image& rgb, const std::string& path, int level);

}  // namespace codec
