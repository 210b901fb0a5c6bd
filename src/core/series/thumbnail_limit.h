#pragma once
// The 2 MB a video site commonly takes for a thumbnail, said before a series whose files
// would pass it: the window asks whether to write them in a smaller format, the command
// line warns. The words live here, once for both.

#include <cstdint>
#include <optional>
#include <string>

#include "core/series/series_size.h"
#include "core/words/user_messages.h"

namespace core {

// "Each file will be about 2.6 MB, more than the 2 MB video sites commonly take for a
// thumbnail." Nothing when the estimated file stays within ThumbnailLimitBytes.
std::optional<std::string> ThumbnailLimitSentence(const SeriesEstimate& estimate);

// The command line's warning after the sentence: the options that make the files smaller.
inline constexpr char ThumbnailLimitAdvice[] =
    "--format png-small keeps every pixel in smaller files; --format jpeg90 makes far smaller ones";

// What the user answered.
struct ThumbnailLimitAnswer {
    bool write = true;                  // false: Cancel
    std::optional<std::int64_t> format;  // the Format to write in instead, when one was chosen
};

// Asks, when the estimated files pass the limit, whether to write them as "PNG, smaller"
// (offered for the PNG format only: for JPEG it would be larger), as JPEG 90% (offered
// unless that is the format), as they are, or not at all. Within the limit, asks nothing
// and writes as they are.
ThumbnailLimitAnswer AskAboutThumbnailLimit(UserMessages& messages, const SeriesEstimate& estimate, std::int64_t format);

}  // namespace core
