#include "codec/png_writer.h"

#include <cerrno>

#include "codec/png_prefix_encoder.h"

namespace codec {

int EncodePng(const gfx::Image& rgb, OutputFile& file) {
    if (rgb.empty() || rgb.channels() != 3) return EINVAL;
    const PngPrefix start(rgb.width(), rgb.height(), {});
    return start.Finish({rgb.data(), rgb.stride() * static_cast<std::size_t>(rgb.height())}, file);
}

int WritePng(const gfx::Image& rgb, const std::string& path) {
    return WriteOutputFile(path, [&rgb](OutputFile& file) { return EncodePng(rgb, file); });
}

}  // namespace codec
