#pragma once
// Writes an RGB picture as the smallest PNG file we make at a practical speed, with the
// very pixels the plain PNG writer (png_writer.h) stores: the most compact layout that
// holds its colours (png_small_pixels.h), each row with the filter that suits it best
// (png_row_filter.h), and the image data compressed by libdeflate at a high level; or,
// where that comes out larger, the plain writer's own image data, so the file is never
// larger than the plain PNG's. The file holds IHDR, PLTE for a palette, IDAT and IEND; no
// ancillary chunk.
//
// `rgb` must be a non-empty 3-channel image (else EINVAL). Returns an empty error code on
// success, else the reason (ENOMEM when the compressor could not be made). Safe to call
// from several threads at once for different files.

#include <cstdint>
#include <span>
#include <system_error>

#include "codec/png_small_pixels.h"
#include "gfx/image.h"
#include "publish/output_file.h"

namespace codec {

[[nodiscard]] std::error_code EncodeSmallPng(const gfx::Image& rgb, publish::OutputFile& file);

// Writes the file of a width × height picture whose image data in `layout` is the zlib
// stream `stream`: IHDR, PLTE for a palette, IDAT chunks of up to 1 MB, and IEND.
[[nodiscard]] std::error_code WriteSmallPngFile(int width, int height, const PngPixelLayout& layout,
                                                std::span<const std::uint8_t> stream, publish::OutputFile& file);

}  // namespace codec
