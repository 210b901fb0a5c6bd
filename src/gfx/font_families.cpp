/*
 * Builds the sorted, de-duplicated list of font names offered to the user, and resolves a chosen
 * name back to a family or face name. Names are cut to MaxFontNameUnits UTF-16 code units and
 * sorted by a key of UTF-16 units with ASCII letters folded. Both the cut and the key come from a
 * local UTF-8 decoder that never reads past the string. InstalledFontList is the whole path:
 * enumerate, then truncate, drop exact duplicates and sort.
 */
#include "gfx/font_families.h"

#include <algorithm>

#include "gfx/font_faces.h"
#include "gfx/font_handles.h"
#include "gfx/font_match.h"

namespace gfx {
namespace {

constexpr char32_t Replacement = 0xFFFD;

// Decodes the code point starting at s[i] and advances i past it. A byte that does not start
// a well-formed sequence (stray continuation, overlong form, surrogate, beyond U+10FFFF,
// truncated) is consumed alone and gives U+FFFD.
char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
    // There is no bounds check here; callers keep i < s.size(), and the length check below guards
    // the continuation bytes.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return Replacement;
    }
    // If a lead byte announces three bytes but only two remain, only the lead is consumed and
    // gives U+FFFD. The next byte is then decoded on its own.
    if (s.size() - i < length) {
        ++i;
        return Replacement;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char next = byte(i + k);
        // A byte that is not a continuation is left to start the next decode.
        if ((next & 0xC0) != 0x80) {
            ++i;
            return Replacement;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    // `minimum` rejects overlong forms: a two-byte form that yields cp 0x2F is below 0x80 and so
    // gives U+FFFD.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return Replacement;
    }
    i += length;
    return cp;
}

std::size_t Utf16Units(char32_t cp) { return cp >= 0x10000 ? 2 : 1; }

// The key names are compared by: UTF-16 code units with A–Z folded to a–z.
std::u16string SortKey(std::string_view name) {
    std::u16string key;
    // A key never has more code units than the name has bytes, since four bytes give at most two
    // units.
    key.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        char32_t cp = DecodeUtf8(name, i);
        // Only ASCII letters are folded; others compare by code unit, so "É" (U+00C9) sorts after
        // "z".
        if (cp >= U'A' && cp <= U'Z') cp += U'a' - U'A';
        // Example: U+1F600 gives v = 0xF600, then 0xD83D and 0xDE00. Such characters therefore
        // sort below U+E000 to U+FFFF, unlike in code-point order.
        if (cp >= 0x10000) {
            const char32_t v = cp - 0x10000;
            key.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            key.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            key.push_back(static_cast<char16_t>(cp));
        }
    }
    return key;
}

}  // namespace

std::vector<std::string> EnumerateFontNames() {
    // The process's current configuration, which the label font uses too.
    return OfferedFaceNames(EnumerateFaces(nullptr), [](const std::string& family) {
        const handles::FontconfigPattern match = MatchLabelFace(nullptr, family);
        return LocationOf(match.get());
    });
}

std::string TruncateFontName(std::string_view name) {
    std::size_t units = 0;
    std::size_t end = 0;
    // Stops before the first character that would go past the limit, so neither a surrogate pair
    // nor a UTF-8 sequence is split. Invalid bytes count one unit each and are kept as they were.
    while (end < name.size()) {
        std::size_t next = end;
        const std::size_t width = Utf16Units(DecodeUtf8(name, next));
        if (units + width > MaxFontNameUnits) break;
        units += width;
        end = next;
    }
    return std::string(name.substr(0, end));
}

void AddFontName(std::vector<std::string>& list, std::string_view name) {
    std::string truncated = TruncateFontName(name);
    // Names are compared after the cut and exactly, so "Foo" and "foo" both stay.
    if (std::find(list.begin(), list.end(), truncated) == list.end()) {
        list.push_back(std::move(truncated));
    }
}

bool FontNameLess(std::string_view a, std::string_view b) { return SortKey(a) < SortKey(b); }

void SortFontList(std::vector<std::string>& list) {
    // Keys are made once per name, not once per comparison.
    std::vector<std::pair<std::u16string, std::string>> keyed;
    keyed.reserve(list.size());
    for (std::string& name : list) keyed.emplace_back(SortKey(name), std::move(name));
    // The stable sort keeps names with equal keys, such as "Arial" and "arial", in their found
    // order.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t k = 0; k < list.size(); ++k) list[k] = std::move(keyed[k].second);
}

std::vector<std::string> BuildFontList(const std::vector<std::string>& found) {
    std::vector<std::string> list;
    for (const std::string& name : found) AddFontName(list, name);
    SortFontList(list);
    return list;
}

std::vector<std::string> InstalledFontList() { return BuildFontList(EnumerateFontNames()); }

std::string MatchedFontFamily(std::string_view faceName) {
    const handles::FontconfigPattern match = MatchLabelFace(nullptr, faceName);
    // Tries the matched family first, then an exact "Family Style" face, then whatever family
    // fontconfig matched. The catalogue is enumerated afresh on each call that gets this far.
    if (std::optional<std::string> family = FamilyNamed(match.get(), faceName)) return std::move(*family);
    const FaceCatalogue catalogue(EnumerateFaces(nullptr));
    if (std::optional<std::string> face = catalogue.exactFaceName(faceName)) return std::move(*face);
    return FamilyOf(match.get());
}

}  // namespace gfx
