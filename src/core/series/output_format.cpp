#include "core/series/output_format.h"

#include "codec/jpeg_writer.h"
#include "codec/png_writer.h"

namespace core {

std::optional<OutputFormat> OutputFormatFor(std::int64_t format) {
    if (format == 0) return OutputFormat{OutputFormat::Encoding::Png, 0, ".png"};
    if (format >= 1 && format <= 4)
        return OutputFormat{OutputFormat::Encoding::Jpeg, static_cast<int>(format) + 6, ".jpg"};
    return std::nullopt;
}

std::error_code EncodeFrame(const gfx::Image& frame, const OutputFormat& format, publish::OutputFile& file) {
    return format.encoding == OutputFormat::Encoding::Png ? codec::EncodePng(frame, file)
                                                          : codec::EncodeJpeg(frame, format.jpegLevel, file);
}

std::error_code WriteFrame(const gfx::Image& frame, const std::string& path, const OutputFormat& format) {
    return publish::WriteOutputFile(path, [&](publish::OutputFile& file) { return EncodeFrame(frame, format, file); });
}

}  // namespace core
