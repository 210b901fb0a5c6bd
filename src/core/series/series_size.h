#pragma once
// How large a series will be, told before it is written, and how large its files came
// out, told after. The estimate is the first written frame's file, encoded in memory,
// times the number of files; frames of one look differ only in their label, so their
// files differ little in size. The series then writes that file as it stands.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/look/settings.h"
#include "core/series/batch_writer.h"

namespace core {

struct SeriesEstimate {
    std::int64_t files = 0;
    std::int64_t bytes = 0;  // about; saturates
    std::int64_t fileBytes = 0;  // the first written frame's file, exactly
    // That file, for the series to write (SeriesHooks::firstFile); null when none was made.
    std::shared_ptr<const EncodedFrameFile> firstFile = nullptr;
};

// Draws the series' first written frame with `render` and encodes its file. Files 0 when
// the settings write none; bytes 0 when the frame cannot be encoded.
SeriesEstimate EstimateSeries(const Settings& settings, const RenderForOutput& render);

// A series of more files than this asks before it is written in the window.
inline constexpr std::int64_t FilesAskedAbout = 1000;

// "This series writes 100,000 files, about 270 GB. Write them?"
std::string ManyFilesQuestion(const SeriesEstimate& estimate);

// Why the series does not fit the free space of `folder`, as a sentence ("The series
// needs about 270 GB, but only 12 GB are free in /clips."); nothing when it fits or the
// free space cannot be told.
std::optional<std::string> WhySeriesDoesNotFit(const SeriesEstimate& estimate, const std::string& folder);

// The largest file a video site commonly takes as a thumbnail.
inline constexpr std::int64_t ThumbnailLimitBytes = 2000000;

// "the largest file is 2.7 MB" and, above ThumbnailLimitBytes, "(more than the 2 MB video
// sites commonly take for a thumbnail; "PNG, smaller" or JPEG makes smaller files)".
std::string LargestFileWords(std::int64_t largestBytes);

// A byte count in decimal units, two figures at least: "850 bytes", "2.7 MB", "270 GB".
std::string SizeWords(std::int64_t bytes);

// 100000 → "100,000".
std::string GroupedNumber(std::int64_t value);

}  // namespace core
