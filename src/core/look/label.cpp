/*
 * Builds a frame's label text from a given text, from the example slider, or from LastText, then
 * pads or cuts its number and adds the prefix and suffix.
 */
#include "core/look/label.h"

#include <algorithm>

namespace core {
namespace {

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The last `count` code points of a UTF-8 string, or all of it when it has fewer.
std::string LastCodePoints(const std::string& text, std::int64_t count) {
    std::size_t start = text.size();
    // Each step moves back over one lead byte and any continuation bytes before it, so the cut
    // never splits a multi-byte character.
    for (std::int64_t taken = 0; taken < count && start > 0; ++taken) {
        --start;
        while (start > 0 && IsContinuationByte(text[start])) --start;
    }
    return text.substr(start);
}

}  // namespace

std::string BuildLabel(const std::optional<std::string>& text, bool raw, int exampleSlider,
                       const Settings& settings) {
    std::string source;
    if (text) {
        source = *text;
    } else if (exampleSlider >= ExampleSliderLast) {
        source = settings.LastText;
        // LastText is shown as it stands, without padding, prefix or suffix.
        raw = true;
    } else {
        source = std::to_string(std::max(exampleSlider, 0));
    }
    if (raw) return source;
    // With zero = 3, "7" becomes "007" and "12345" becomes "345".
    if (settings.zero > 0) source = LastCodePoints(std::string(ZeroReservoir) + source, settings.zero);
    return settings.PreText + source + settings.SufText;
}

}  // namespace core
