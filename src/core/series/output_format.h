#pragma once
// The picture formats a series can be written in, chosen by the settings' Format:
//   0 PNG (.png)   1 … 4 JPEG at quality level 7 … 10 (.jpg)   5 PNG, smaller (.png):
//   the same pixels as 0 in a smaller file   anything else: no file.

#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

#include "gfx/image.h"
#include "publish/output_file.h"

namespace core {

struct OutputFormat {
    enum class Encoding { Png, Jpeg, SmallPng };
    Encoding encoding = Encoding::Png;
    int jpegLevel = 0;      // 0 … 10, quality = 10 × level; JPEG only
    const char* extension;  // with its dot
};

// The Format that writes the smaller PNG files.
inline constexpr std::int64_t SmallPngFormat = 5;

// Empty for a Format that writes no file.
std::optional<OutputFormat> OutputFormatFor(std::int64_t format);

// Writes a 3-channel frame's file in the given format into `file` (not yet published).
// Returns an empty error code, else the reason (ENOSPC on a full disk …).
[[nodiscard]] std::error_code EncodeFrame(const gfx::Image& frame, const OutputFormat& format, publish::OutputFile& file);

// Writes a 3-channel frame to path in the given format and publishes it. Returns an empty
// error code when the file stands whole under path, else the reason; then nothing is left
// behind and an existing file of that name is untouched. Thread-safe for distinct paths.
[[nodiscard]] std::error_code WriteFrame(const gfx::Image& frame, const std::string& path, const OutputFormat& format);

}  // namespace core
