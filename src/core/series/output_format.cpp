/*
 * Maps the settings' Format number to an encoding and an extension, and writes a frame through the
 * chosen codec into a publish output file.
 */
#include "core/series/output_format.h"

#include "codec/jpeg_writer.h"
#include "codec/png_small_writer.h"
#include "codec/png_writer.h"

namespace core {

std::optional<OutputFormat> OutputFormatFor(std::int64_t format) {
    if (format == 0) return OutputFormat{OutputFormat::Encoding::Png, 0, ".png"};
    if (format >= 1 && format <= 4)
        return OutputFormat{OutputFormat::Encoding::Jpeg, static_cast<int>(format) + 6, ".jpg"};
    if (format == SmallPngFormat) return OutputFormat{OutputFormat::Encoding::SmallPng, 0, ".png"};
    return std::nullopt;
}

std::error_code EncodeFrame(const gfx::Image& frame, const OutputFormat& format, publish::OutputFile& file) {
    switch (format.encoding) {
        case OutputFormat::Encoding::Png: return codec::EncodePng(frame, file);
        case OutputFormat::Encoding::SmallPng: return codec::EncodeSmallPng(frame, file);
        // JPEG leaves the switch for the call below, which also needs the quality level that the
        // other encodings do not.
        case OutputFormat::Encoding::Jpeg: break;
    }
    return codec::EncodeJpeg(frame, format.jpegLevel, file);
}

std::error_code WriteFrame(const gfx::Image& frame, const std::string& path, const OutputFormat& format) {
    return publish::WriteOutputFile(path, [&](publish::OutputFile& file) { return EncodeFrame(frame, format, file); });
}

}  // namespace core
