/*
 * Maps the settings' Format number to an encoding, a JPEG level and an extension, then writes a
 * frame with the matching codec writer. WriteFrame reports failure as an errno-style code.
 */
#include "core/output_format.h"

#include <cerrno>

#include "codec/jpeg_writer.h"
#include "codec/png_writer.h"

namespace core {

std::optional<OutputFormat> OutputFormatFor(std::int64_t format) {
    if (format == 0) return OutputFormat{OutputFormat::Encoding::Png, 0, ".png"};
    // Formats 1 to 4 give levels 7 to 10; for example, 2 gives 8. Any other number, 5 included,
    // gives no format.
    if (format >= 1 && format <= 4)
        return OutputFormat{OutputFormat::Encoding::Jpeg, static_cast<int>(format) + 6, ".jpg"};
    return std::nullopt;
}

int WriteFrame(const gfx::Image& frame, const std::string& path, const OutputFormat& format) {
    // errno is cleared first so a value left by earlier calls is not reported. If a writer fails
    // without setting errno, EIO is returned.
    errno = 0;
    const bool written = format.encoding == OutputFormat::Encoding::Png ? codec::WritePng(frame, path)
                                                                        : codec::WriteJpeg(frame, path, format.jpegLevel);
    if (written) return 0;
    return errno != 0 ? errno : EIO;
}

}  // namespace core
