#pragma once
// fontconfig's choice of a face: for a name, as the label font asks for it (regular weight,
// upright, scalable, after the configuration's substitutions, so "Arial" finds a
// metric-compatible face where Arial itself is missing); and for a character the label's face
// lacks. Internal to gfx.

#include <optional>
#include <string>
#include <string_view>

#include "gfx/font_faces.h"
#include "gfx/font_handles.h"

namespace gfx {

// The best match for `faceName` in `config` (null: the process's current configuration);
// null when there is none or fontconfig fails. fontconfig rejects no name: while any face
// is installed, every request matches one.
handles::FontconfigPattern MatchLabelFace(FcConfig* config, std::string_view faceName);

// The face fontconfig names as the best stand-in for `character` in a label drawn with a face
// of `family` and `look`: its match for that family and look among the scalable faces that
// have the character. Null when no installed face has it.
handles::FontconfigPattern MatchFallbackFace(FcConfig* config, std::string_view family, const FaceLook& look,
                                             char32_t character);

// The file and index of a matched face; nothing when the pattern names no file.
std::optional<FaceLocation> LocationOf(FcPattern* match);

// The first family name of a matched face; empty when it has none.
std::string FamilyOf(FcPattern* match);

// The matched face's family name that `family` names (see SameFamilyName), as the face spells
// it; nothing when the face is of no such family.
std::optional<std::string> FamilyNamed(FcPattern* match, std::string_view family);

}  // namespace gfx
