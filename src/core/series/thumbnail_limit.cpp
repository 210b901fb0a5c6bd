/*
 * Decides what to say and ask when a series' estimated file passes ThumbnailLimitBytes.
 * ThumbnailLimitSentence words the excess, and AskAboutThumbnailLimit builds a question on it
 * whose offered formats depend on the current one.
 */
#include "core/series/thumbnail_limit.h"

#include <vector>

#include "core/series/output_format.h"

namespace core {
namespace {

constexpr std::int64_t kPngFormat = 0;
constexpr std::int64_t kJpeg90Format = 3;

}  // namespace

std::optional<std::string> ThumbnailLimitSentence(const SeriesEstimate& estimate) {
    if (estimate.files == 0 || estimate.fileBytes <= ThumbnailLimitBytes) return std::nullopt;
    return "Each file will be about " + SizeWords(estimate.fileBytes) +
           ", more than the 2 MB video sites commonly take for a thumbnail.";
}

ThumbnailLimitAnswer AskAboutThumbnailLimit(UserMessages& messages, const SeriesEstimate& estimate, std::int64_t format) {
    const std::optional<std::string> sentence = ThumbnailLimitSentence(estimate);
    if (!sentence) return {};
    // choices and formats run in step, one format per button, with no entry for Cancel. From PNG
    // the buttons are PNG smaller, JPEG 90%, Write Anyway and Cancel, with three formats, so
    // answer 3 falls past the end.
    std::vector<std::string> choices;
    std::vector<std::optional<std::int64_t>> formats;
    if (format == kPngFormat) {
        choices.push_back("PNG, &Smaller");
        formats.push_back(SmallPngFormat);
    }
    if (format != kJpeg90Format) {
        choices.push_back("&JPEG 90%");
        formats.push_back(kJpeg90Format);
    }
    choices.push_back("&Write Anyway");
    formats.push_back(std::nullopt);
    choices.push_back("Cancel");
    std::string question = *sentence + " Write them";
    if (format == kPngFormat) question += " as \"PNG, smaller\" (every pixel kept),";
    if (format != kJpeg90Format) question += " as JPEG 90% (far smaller),";
    question += " or as they are?";
    const std::size_t answer = messages.choose(question, choices);
    // Any index past formats, whether Cancel or an unexpected answer, means write nothing.
    if (answer >= formats.size()) return {false, std::nullopt};
    return {true, formats[answer]};
}

}  // namespace core
