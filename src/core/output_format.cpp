#include "core/output_format.h"

#include "codec/jpeg_writer.h"
#include "codec/png_writer.h"

namespace core {

std::optional<OutputFormat> OutputFormatFor(std::int64_t format) {
    if (format == 0) return OutputFormat{OutputFormat::Encoding::Png, 0, ".png"};
    if (format >= 1 && format <= 4)
        return OutputFormat{OutputFormat::Encoding::Jpeg, static_cast<int>(format) + 6, ".jpg"};
    return std::nullopt;
}

bool WriteFrame(const gfx::Image& frame, const std::string& path, const OutputFormat& format) {
    switch (format.encoding) {
        case OutputFormat::Encoding::Png: return codec::WritePng(frame, path);
        case OutputFormat::Encoding::Jpeg: return codec::WriteJpeg(frame, path, format.jpegLevel);
    }
    return false;
}

}  // namespace core
