#include "gfx/font_match.h"

#include <string>

namespace gfx {

handles::FontconfigPattern MatchLabelFace(FcConfig* config, std::string_view faceName) {
    handles::FontconfigPattern pattern(FcPatternCreate());
    if (!pattern) return nullptr;
    const std::string name(faceName);
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    return handles::FontconfigPattern(FcFontMatch(config, pattern.get(), &result));
}

}  // namespace gfx
