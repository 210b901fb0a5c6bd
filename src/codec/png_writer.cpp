/*
 * Refuses anything but a non-empty 3-channel image, then has a PngPrefix of the picture's size
 * Finish the file from all stride × height bytes of rows; WritePng runs EncodePng inside
 * publish::WriteOutputFile.
 */
#include "codec/png_writer.h"

#include <cerrno>

#include "base/result.h"
#include "codec/png_prefix_encoder.h"

namespace codec {

std::error_code EncodePng(const gfx::Image& rgb, publish::OutputFile& file) {
    if (rgb.empty() || rgb.channels() != 3) return base::ErrnoCode(EINVAL);
    const PngPrefix start(rgb.width(), rgb.height(), {});
    return start.Finish({rgb.data(), rgb.stride() * static_cast<std::size_t>(rgb.height())}, file);
}

std::error_code WritePng(const gfx::Image& rgb, const std::string& path) {
    return publish::WriteOutputFile(path, [&rgb](publish::OutputFile& file) { return EncodePng(rgb, file); });
}

}  // namespace codec
