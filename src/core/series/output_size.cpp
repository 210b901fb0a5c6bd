/*
 * Reads, checks and applies the size a series is written at. Typed or listed sizes go through
 * ParseOutputSize, and ReadOutputSizeChoice adds the shape test of WhyOutputSizeIsRefused. The
 * settings hold the choice as two sides, where 0 × 0 is the picture's own. SizedForOutput then
 * resamples the picture and scales the look for writing. The list entries and their reader share
 * OwnSizeEntryEnd, so the own entry reads back as the own size.
 */
#include "core/series/output_size.h"

#include <charconv>

#include "core/words/printable_name.h"
#include "gfx/lanczos_resample.h"

namespace core {
namespace {

// Only spaces and tabs are cut; any other blank is left in place, and then Side refuses the text.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

std::optional<std::int64_t> Side(std::string_view text) {
    text = Trimmed(text);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars takes a leading minus but no plus sign or inner blank. Any character left unread
    // refuses the side, as in "720x3".
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < 1 || value > MaxOutputSide) return std::nullopt;
    return value;
}

bool Usable(PictureSize size) {
    return size.width >= 1 && size.height >= 1 && size.width <= MaxOutputSide && size.height <= MaxOutputSide;
}

std::string SizeWords(PictureSize size) { return std::to_string(size.width) + " × " + std::to_string(size.height); }

constexpr std::string_view OwnSizeEntryEnd = " (own)";

}  // namespace

std::optional<PictureSize> ParseOutputSize(std::string_view text) {
    static constexpr std::string_view kTimes[] = {"×", "x", "X"};
    // The first separator found decides. Its sides are parsed, and if either fails no other
    // separator is tried. size() skips the multibyte "×" whole. "1280 x 720" has no "×", so it
    // splits at "x" into "1280 " and " 720".
    for (const std::string_view times : kTimes) {
        const std::size_t at = text.find(times);
        if (at == std::string_view::npos) continue;
        const std::optional<std::int64_t> width = Side(text.substr(0, at));
        const std::optional<std::int64_t> height = Side(text.substr(at + times.size()));
        if (width && height) return PictureSize{*width, *height};
        return std::nullopt;
    }
    return std::nullopt;
}

std::string OutputSizeText(PictureSize size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

std::optional<PictureSize> RequestedOutputSize(const Settings& settings) {
    const PictureSize size{settings.OutputWidth, settings.OutputHeight};
    if (!Usable(size)) return std::nullopt;
    return size;
}

void SetRequestedOutputSize(Settings& settings, std::optional<PictureSize> size) {
    settings.OutputWidth = size ? size->width : 0;
    settings.OutputHeight = size ? size->height : 0;
}

std::optional<std::string> WhyOutputSizeIsRefused(PictureSize picture, PictureSize output) {
    if (!Usable(picture) || !Usable(output)) return "A frame size has each side within 1-" + std::to_string(MaxOutputSide) + ".";
    // The height the output's width gives at the picture's shape, and the width its height gives.
    const std::int64_t heightForWidth = ScaleRounded(output.width, picture.height, picture.width);
    const std::int64_t widthForHeight = ScaleRounded(output.height, picture.width, picture.height);
    // Either side may miss its shape-true value by one pixel, and one match is enough. With a 1920
    // × 1080 picture and 1280 × 700, the width asks for height 720 and the height for width about
    // 1244, so the size is refused.
    const auto near = [](std::int64_t a, std::int64_t b) { return a - b <= 1 && b - a <= 1; };
    if (near(heightForWidth, output.height) || near(widthForHeight, output.width)) return std::nullopt;
    // A suggested side that rounds to 0, as on a very wide picture, is raised to 1.
    return "Frames of " + SizeWords(output) + " would change the shape of the picture (" + SizeWords(picture) +
           "). A size of its shape is " + SizeWords({output.width, std::max<std::int64_t>(1, heightForWidth)}) + " or " +
           SizeWords({std::max<std::int64_t>(1, widthForHeight), output.height}) + ".";
}

SizedSeries SizedForOutput(const gfx::Image& picture, const Settings& look, PictureSize lookSize, PictureSize output) {
    const PictureSize own{picture.width(), picture.height()};
    // An unusable output, 0 × 0 included, keeps the picture's own size and the look as given.
    if (!Usable(output)) return {picture, look};
    gfx::Image frame = output == own ? picture
                                     : gfx::ResampleLanczos3(picture, static_cast<int>(output.width),
                                                             static_cast<int>(output.height));
    // The look is scaled whenever lookSize is usable and differs from the output, even when the
    // picture is not resampled.
    return {std::move(frame), Usable(lookSize) && lookSize != output ? ScaledLook(look, lookSize, output) : look};
}

std::vector<std::string> OutputSizeEntries(PictureSize own) {
    std::vector<std::string> entries = {OutputSizeEntry(std::nullopt, own)};
    for (const OutputSizePreset& preset : OutputSizePresets)
        if (preset.size != own) entries.emplace_back(preset.name);
    return entries;
}

std::string OutputSizeEntry(std::optional<PictureSize> size, PictureSize own) {
    if (!size || *size == own) return SizeWords(own) + std::string(OwnSizeEntryEnd);
    return SizeWords(*size);
}

base::Result<std::optional<PictureSize>, std::string> ReadOutputSizeChoice(std::string_view text, PictureSize own) {
    const std::optional<PictureSize> size =
        ParseOutputSize(text.ends_with(OwnSizeEntryEnd) ? text.substr(0, text.size() - OwnSizeEntryEnd.size()) : text);
    if (!size)
        return "\"" + PrintableName(text) + "\" is no frame size: type the width and the height, such as 1280x720, each 1 to " +
               std::to_string(MaxOutputSide) + ".";
    if (*size == own) return std::optional<PictureSize>();
    if (const std::optional<std::string> why = WhyOutputSizeIsRefused(own, *size)) return *why;
    return std::optional<PictureSize>(*size);
}

}  // namespace core
