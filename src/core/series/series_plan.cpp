/*
 * Answers questions about a series from its settings alone: whether any file would be written and
 * why not, and which numbers get files. It also tells whether the last-text frame is drawn and why
 * its file might be skipped. It lists which of the series' paths already exist on disk.
 */
#include "core/series/series_plan.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/series/batch_writer.h"
#include "core/series/output_format.h"
#include "core/series/output_names.h"
#include "core/words/printable_name.h"

namespace core {

std::optional<std::string> WhyNothingToWrite(const Settings& settings) {
    // Whether a file is written does not depend on the folder or the picture's name.
    if (!SeriesFilePaths(settings, "picture.").empty()) return std::nullopt;
    // A format with no writer is the reason, whatever the range.
    if (!OutputFormatFor(settings.Format))
        return "the format (number " + std::to_string(settings.Format) + ") has no writer";
    const std::string range = std::to_string(settings.RangeStart) + " to " + std::to_string(settings.RangeStop);
    // RangeStart > RangeStop + 1, without computing RangeStop + 1, which can overflow.
    if (settings.RangeStart > settings.RangeStop && settings.RangeStart - 1 != settings.RangeStop)
        return "the range " + range + " is empty (its start may be at most one above its end)";
    // Reaching here, the range is valid, yet neither a numbered file nor the last text's file gets
    // a name.
    return "the range " + range + " holds no number from " + std::to_string(MinFileNumber) + " to " +
           std::to_string(MaxFileNumber) + ", and the last text " + Quoted(settings.LastText) +
           " cannot be part of a file name";
}

NumberSpan WrittenNumbers(const Settings& settings) {
    // Clamps the range to the allowed file numbers; the result has first above last when the range
    // lies wholly outside them.
    return {std::max(settings.RangeStart, MinFileNumber), std::min(settings.RangeStop, MaxFileNumber)};
}

bool DrawsLastFrame(const Settings& settings) {
    // RangeStart ≤ RangeStop + 1 without computing RangeStop + 1, which can overflow.
    return settings.RangeStart <= settings.RangeStop || settings.RangeStart - 1 == settings.RangeStop;
}

std::optional<std::string> WhyLastTextIsNotWritten(const Settings& settings) {
    // No reason is given when the format has no writer or no last-text frame is drawn.
    if (!OutputFormatFor(settings.Format) || !DrawsLastFrame(settings)) return std::nullopt;
    const std::string& text = settings.LastText;
    const std::string start = "No file for the last text " + Quoted(text) + ": ";
    if (!CanStandInFileName(text))
        return start + (text.find('/') != std::string::npos ? "it holds a \"/\", which would put its file in another folder"
                                                             : "it holds a NUL character, which no file name can");
    const NumberSpan numbers = WrittenNumbers(settings);
    // A last text that names a numbered file of this series would take that file's name, so it
    // gets no file of its own.
    if (NamesNumberedFile(text, numbers.first, numbers.last))
        return start + "that name belongs to the file of number " + std::to_string(std::stoll(text)) +
               " of this series";
    return std::nullopt;
}

ExistingFiles ExistingSeriesFiles(const std::vector<std::string>& paths) {
    ExistingFiles existing;
    for (const std::string& path : paths) {
        std::error_code unknown;
        // symlink_status does not follow links, so a link counts by itself. A path whose status
        // cannot be read is treated as absent and skipped.
        const std::filesystem::file_status status = std::filesystem::symlink_status(path, unknown);
        // Folders under a series name are not counted as files in the way.
        if (!std::filesystem::exists(status) || std::filesystem::is_directory(status)) continue;
        // count ends as the total, and first is the first existing path in the order of `paths`.
        if (existing.count++ == 0) existing.first = path;
    }
    return existing;
}

}  // namespace core
