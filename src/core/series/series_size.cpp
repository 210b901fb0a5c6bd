#include "core/series/series_size.h"

#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>
#include <thread>
#include <vector>

#include "base/wide_arithmetic.h"
#include "core/series/output_format.h"
#include "core/series/series_plan.h"
#include "core/words/printable_name.h"
#include "publish/output_file.h"

namespace core {
namespace {

// The starts of a PNG series whose first written frame is `first`, once the next written
// frame, drawn here, has told which rows they share; null when the series writes no
// other file.
std::shared_ptr<PngSeriesStarts> PngStartsAfterTwoFrames(const std::shared_ptr<const gfx::Image>& first,
                                                         const Settings& settings, const RenderForOutput& render) {
    const NumberSpan numbers = WrittenNumbers(settings);
    const bool lastTextWritten = DrawsLastFrame(settings) && !WhyLastTextIsNotWritten(settings);
    if (numbers.count() + (lastTextWritten ? 1 : 0) < 2) return nullptr;
    auto starts = std::make_shared<PngSeriesStarts>();
    starts->ForFrame(*first, first);
    const gfx::Image& second =
        numbers.count() >= 2 ? render(std::to_string(numbers.first + 1), false) : render(settings.LastText, true);
    if (second.empty()) return nullptr;
    starts->ForFrame(second);
    return starts;
}

// The file of `frame` in the settings' format, encoded in memory; null when it cannot be.
std::shared_ptr<const EncodedFrameFile> EncodedFile(std::shared_ptr<const gfx::Image> frame, std::int64_t formatNumber,
                                                    const OutputFormat& format,
                                                    std::shared_ptr<const PngSeriesStarts> pngStarts) {
    auto encoded = std::make_shared<EncodedFrameFile>();
    encoded->frame = std::move(frame);
    encoded->format = formatNumber;
    const publish::ByteWriter keep = [&encoded](const std::string&, int, std::span<const std::uint8_t> chunk) {
        encoded->bytes.insert(encoded->bytes.end(), chunk.begin(), chunk.end());
        return std::error_code();
    };
    std::error_code error;
    const std::filesystem::path scratch = std::filesystem::temp_directory_path(error);
    publish::OutputFile file((error ? std::string("/tmp") : scratch.string()) + "/stampello-size-estimate", keep);
    if (file.error()) return nullptr;
    if (format.encoding == OutputFormat::Encoding::SmallPng) {
        encoded->smallPng = std::make_shared<codec::SmallPngSeries>(encoded->frame);
        // Every band is compressed at the strongest level here, and the caller (the window,
        // before its questions) waits for it: the other processors help.
        std::vector<std::jthread> helpers;
        for (int i = 1; i < EncoderThreadsForThisMachine(); ++i) {
            try {
                helpers.emplace_back([series = encoded->smallPng] {
                    try {
                        series->CompressUnclaimedBands();
                    } catch (...) {
                        // The band is marked failed, and the encode below says so.
                    }
                });
            } catch (const std::system_error&) {
                break;  // no thread to be had: this one does it all
            }
        }
        if (encoded->smallPng->Encode(*encoded->frame, file)) return nullptr;
    } else if (pngStarts) {
        // The file a whole encode writes, and the series goes on from the same start.
        const PngFrameStart start = pngStarts->ForFirstFrame();
        if (start.start->prefix().Finish(start.rows, OwnRows(*encoded->frame, start.rows), file)) return nullptr;
        encoded->pngStarts = std::move(pngStarts);
    } else if (EncodeFrame(*encoded->frame, format, file)) {
        return nullptr;
    }
    if (file.Finish()) return nullptr;
    return encoded;  // the file is never published: its temporary file goes with it
}

}  // namespace

SeriesEstimate EstimateSeries(const Settings& settings, const RenderForOutput& render) {
    SeriesEstimate estimate;
    const std::optional<OutputFormat> format = OutputFormatFor(settings.Format);
    estimate.files = static_cast<std::int64_t>(SeriesFilePaths(settings, "x.").size());
    if (!format || estimate.files == 0) return estimate;
    const NumberSpan numbers = WrittenNumbers(settings);
    const gfx::Image& drawn = numbers.count() > 0 ? render(std::to_string(numbers.first), false)
                                                  : render(settings.LastText, true);
    if (drawn.empty()) return estimate;
    auto frame = std::make_shared<const gfx::Image>(drawn);
    std::shared_ptr<const PngSeriesStarts> pngStarts;
    if (format->encoding == OutputFormat::Encoding::Png) pngStarts = PngStartsAfterTwoFrames(frame, settings, render);
    estimate.firstFile = EncodedFile(std::move(frame), settings.Format, *format, std::move(pngStarts));
    if (estimate.firstFile) estimate.fileBytes = static_cast<std::int64_t>(estimate.firstFile->bytes.size());
    estimate.bytes = base::SaturatingMul(estimate.fileBytes, estimate.files);
    return estimate;
}

std::string ManyFilesQuestion(const SeriesEstimate& estimate) {
    return "This series writes " + GroupedNumber(estimate.files) + " files, about " + SizeWords(estimate.bytes) +
           ". Write them?";
}

std::optional<std::string> WhySeriesDoesNotFit(const SeriesEstimate& estimate, const std::string& folder) {
    std::error_code error;
    const std::filesystem::space_info space = std::filesystem::space(folder, error);
    if (error || space.available == static_cast<std::uintmax_t>(-1)) return std::nullopt;
    const auto available = static_cast<std::int64_t>(
        std::min<std::uintmax_t>(space.available, static_cast<std::uintmax_t>(std::numeric_limits<std::int64_t>::max())));
    if (estimate.bytes <= available) return std::nullopt;
    return "The series needs about " + SizeWords(estimate.bytes) + ", but only " + SizeWords(available) +
           " are free in " + PrintableName(folder) + ".";
}

std::string LargestFileWords(std::int64_t largestBytes) {
    std::string words = "the largest file is " + SizeWords(largestBytes);
    if (largestBytes > ThumbnailLimitBytes)
        words += " (more than the 2 MB video sites commonly take for a thumbnail; \"PNG, smaller\" or JPEG makes smaller files)";
    return words;
}

std::string SizeWords(std::int64_t bytes) {
    if (bytes < 1000) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    const char* const units[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
    double value = static_cast<double>(bytes) / 1000.0;
    std::size_t unit = 0;
    while (value >= 999.5 && unit + 1 < std::size(units)) {
        value /= 1000.0;
        ++unit;
    }
    // Two figures below 10 ("2.7 MB"), whole numbers above ("270 GB").
    char text[32];
    if (value < 9.95)
        std::snprintf(text, sizeof text, "%.1f %s", value, units[unit]);
    else
        std::snprintf(text, sizeof text, "%.0f %s", value, units[unit]);
    return text;
}

std::string GroupedNumber(std::int64_t value) {
    const std::string digits = std::to_string(value);
    const std::size_t start = digits.front() == '-' ? 1 : 0;
    std::string grouped = digits.substr(0, start);
    for (std::size_t i = start; i < digits.size(); ++i) {
        if (i > start && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

}  // namespace core
