#include "core/series/output_size.h"

#include <charconv>

#include "gfx/lanczos_resample.h"

namespace core {
namespace {

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

std::optional<std::int64_t> Side(std::string_view text) {
    text = Trimmed(text);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < 1 || value > MaxOutputSide) return std::nullopt;
    return value;
}

bool Usable(PictureSize size) {
    return size.width >= 1 && size.height >= 1 && size.width <= MaxOutputSide && size.height <= MaxOutputSide;
}

std::string SizeWords(PictureSize size) { return std::to_string(size.width) + " × " + std::to_string(size.height); }

}  // namespace

std::optional<PictureSize> ParseOutputSize(std::string_view text) {
    static constexpr std::string_view kTimes[] = {"×", "x", "X"};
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
    const auto near = [](std::int64_t a, std::int64_t b) { return a - b <= 1 && b - a <= 1; };
    if (near(heightForWidth, output.height) || near(widthForHeight, output.width)) return std::nullopt;
    return "Frames of " + SizeWords(output) + " would change the shape of the picture (" + SizeWords(picture) +
           "). A size of its shape is " + SizeWords({output.width, std::max<std::int64_t>(1, heightForWidth)}) + " or " +
           SizeWords({std::max<std::int64_t>(1, widthForHeight), output.height}) + ".";
}

SizedSeries SizedForOutput(const gfx::Image& picture, const Settings& look, PictureSize output) {
    const PictureSize own{picture.width(), picture.height()};
    if (output == own || !Usable(output)) return {picture, look};
    return {gfx::ResampleLanczos3(picture, static_cast<int>(output.width), static_cast<int>(output.height)),
            ScaledLook(look, own, output)};
}

}  // namespace core
