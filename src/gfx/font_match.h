#pragma once
// fontconfig's choice of a face for a name, as the label font asks for it: regular weight,
// upright, scalable, after the configuration's substitutions (so "Arial" finds a
// metric-compatible face where Arial itself is missing). Internal to gfx.

#include <string_view>

#include "gfx/font_handles.h"

namespace gfx {

// The best match for `faceName` in `config` (null: the process's current configuration);
// null when there is none or fontconfig fails. fontconfig rejects no name: while any face
// is installed, every request matches one.
handles::FontconfigPattern MatchLabelFace(FcConfig* config, std::string_view faceName);

}  // namespace gfx
