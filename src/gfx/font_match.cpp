/*
 * Builds fontconfig query patterns and reads answers out of matched patterns. Both match functions
 * fill a fresh pattern, run it through MatchSubstituted and hand the caller the match as an owning
 * FontconfigPattern. LocationOf, FamilyOf and FamilyNamed then read the file, index and family
 * names from such a match through a borrowed pointer.
 */
#include "gfx/font_match.h"

#include <string>

namespace gfx {
namespace {

// fontconfig wants the configuration's substitutions and then the defaults applied before
// matching. Without them, aliases would not be expanded and unset properties would stay empty.
handles::FontconfigPattern MatchSubstituted(FcConfig* config, FcPattern* pattern) {
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // FcFontMatch returns a new pattern that the caller owns, or null; `result` is not read, so
    // null alone signals failure.
    return handles::FontconfigPattern(FcFontMatch(config, pattern, &result));
}

}  // namespace

handles::FontconfigPattern MatchLabelFace(FcConfig* config, std::string_view faceName) {
    handles::FontconfigPattern pattern(FcPatternCreate());
    if (!pattern) return nullptr;
    const std::string name(faceName);
    // The name is copied into a std::string because fontconfig takes a NUL-terminated string, and
    // a string_view need not end in one.
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    return MatchSubstituted(config, pattern.get());
}

handles::FontconfigPattern MatchFallbackFace(FcConfig* config, std::string_view family, const FaceLook& look,
                                             char32_t character) {
    handles::FontconfigPattern pattern(FcPatternCreate());
    FcCharSet* wanted = FcCharSetCreate();
    // Short-circuits at the first failure, so `built` is true only when the pattern and the set
    // exist and both additions succeeded.
    const bool built = pattern && wanted && FcCharSetAddChar(wanted, character) &&
                       FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted);
    if (wanted) FcCharSetDestroy(wanted);  // the pattern holds its own reference
    if (!built) return nullptr;
    const std::string name(family);
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, look.weight);
    FcPatternAddInteger(pattern.get(), FC_SLANT, look.slant);
    FcPatternAddInteger(pattern.get(), FC_WIDTH, look.width);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    handles::FontconfigPattern match = MatchSubstituted(config, pattern.get());
    // Coverage ranks first in fontconfig's match, yet it still answers when nothing covers.
    FcCharSet* covered = nullptr;
    // The charset is read in place from the match and belongs to it, so it is not destroyed here.
    if (!match || FcPatternGetCharSet(match.get(), FC_CHARSET, 0, &covered) != FcResultMatch ||
        !FcCharSetHasChar(covered, character))
        return nullptr;
    return match;
}

std::optional<FaceLocation> LocationOf(FcPattern* match) {
    FcChar8* file = nullptr;
    if (match == nullptr || FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch || file == nullptr)
        return std::nullopt;
    FaceLocation location{reinterpret_cast<const char*>(file), 0};
    FcPatternGetInteger(match, FC_INDEX, 0, &location.index);
    return location;
}

std::string FamilyOf(FcPattern* match) {
    FcChar8* family = nullptr;
    if (match == nullptr || FcPatternGetString(match, FC_FAMILY, 0, &family) != FcResultMatch || family == nullptr)
        return std::string();
    return reinterpret_cast<const char*>(family);
}

// A face can list several family names. They are read at k = 0, 1, … until fontconfig reports no
// more, and the first one SameFamilyName accepts is returned.
std::optional<std::string> FamilyNamed(FcPattern* match, std::string_view family) {
    FcChar8* name = nullptr;
    for (int k = 0; match != nullptr && FcPatternGetString(match, FC_FAMILY, k, &name) == FcResultMatch; ++k)
        if (name != nullptr && SameFamilyName(reinterpret_cast<const char*>(name), family))
            return reinterpret_cast<const char*>(name);
    return std::nullopt;
}

}  // namespace gfx
