/*
 * Lists the installed faces through fontconfig and works out the names they are offered and found
 * by. EnumerateFaces copies each listed pattern's families, styles, file, index, flags and look
 * into an InstalledFace, and skips patterns without a family. Both OfferedFaceNames and
 * FaceCatalogue build on styledNames, which pairs family and style names by position. The offer
 * list asks the caller which face a family name draws, while the catalogue looks a non-family name
 * up among drawable faces after cutting both sides to a font list entry.
 */
#include "gfx/font_faces.h"

#include <algorithm>
#include <map>

#include "gfx/font_families.h"
#include "gfx/font_handles.h"

namespace gfx {
namespace {

// Every value of `object`, in index order: the loop stops at the first index without a match, so
// an absent object gives an empty vector. The strings belong to the pattern and are copied out.
std::vector<std::string> Strings(FcPattern* pattern, const char* object) {
    std::vector<std::string> values;
    FcChar8* value = nullptr;
    for (int k = 0; FcPatternGetString(pattern, object, k, &value) == FcResultMatch; ++k)
        if (value != nullptr) values.emplace_back(reinterpret_cast<const char*>(value));
    return values;
}

// A missing value, or one that is not FcTrue (FcDontCare included), counts as false.
bool Flag(FcPattern* pattern, const char* object) {
    FcBool value = FcFalse;
    return FcPatternGetBool(pattern, object, 0, &value) == FcResultMatch && value == FcTrue;
}

const FcChar8* Fc(const std::string& text) { return reinterpret_cast<const FcChar8*>(text.c_str()); }

}  // namespace

// FcPatternGetInteger writes its field only on a match, so a missing or non-integer value leaves
// the FaceLook default in place.
FaceLook LookOf(FcPattern* pattern) {
    FaceLook look;
    FcPatternGetInteger(pattern, FC_WEIGHT, 0, &look.weight);
    FcPatternGetInteger(pattern, FC_SLANT, 0, &look.slant);
    FcPatternGetInteger(pattern, FC_WIDTH, 0, &look.width);
    return look;
}

std::vector<std::string> InstalledFace::styledNames() const {
    std::vector<std::string> names;
    // Returning early here also keeps `styles.size() - 1` below from wrapping round on an empty
    // vector.
    if (styles.empty()) return names;
    for (std::size_t k = 0; k < families.size(); ++k)
        names.push_back(families[k] + ' ' + styles[std::min(k, styles.size() - 1)]);
    return names;
}

std::vector<InstalledFace> EnumerateFaces(FcConfig* config) {
    std::vector<InstalledFace> faces;
    // No family, no language, no style asked for: every font the configuration knows.
    handles::FontconfigPattern pattern(FcPatternCreate());
    handles::FontconfigObjectSet objects(FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FILE, FC_INDEX, FC_SCALABLE,
                                                          FC_VARIABLE, FC_WEIGHT, FC_SLANT, FC_WIDTH,
                                                          static_cast<char*>(nullptr)));
    // A null handle means fontconfig could not allocate; the result is then empty, as it is for a
    // failed list.
    if (!pattern || !objects) return faces;
    handles::FontconfigFontSet fonts(FcFontList(config, pattern.get(), objects.get()));
    if (!fonts) return faces;
    // nfont is clamped at 0 before the cast, so a negative count cannot become a huge reservation.
    faces.reserve(static_cast<std::size_t>(std::max(fonts->nfont, 0)));
    for (int k = 0; k < fonts->nfont; ++k) {
        FcPattern* font = fonts->fonts[k];
        InstalledFace face;
        face.families = Strings(font, FC_FAMILY);
        // A pattern with no family name can be neither offered nor found.
        if (face.families.empty()) continue;
        face.styles = Strings(font, FC_STYLE);
        const std::vector<std::string> file = Strings(font, FC_FILE);
        // Only the first file value is kept; without one, the file stays empty and the index stays
        // 0.
        if (!file.empty()) face.location.file = file.front();
        FcPatternGetInteger(font, FC_INDEX, 0, &face.location.index);
        face.scalable = Flag(font, FC_SCALABLE);
        face.variable = Flag(font, FC_VARIABLE);
        face.look = LookOf(font);
        faces.push_back(std::move(face));
    }
    return faces;
}

bool SameFamilyName(std::string_view a, std::string_view b) {
    // fontconfig skips blanks and folds case the same way when it matches a family.
    const auto withoutBlanks = [](std::string_view name) {
        std::string kept;
        // Only the ASCII space is dropped. Tabs and other blanks stay, and case folding is left to
        // FcStrCmpIgnoreCase.
        for (const char c : name)
            if (c != ' ') kept.push_back(c);
        return kept;
    };
    return FcStrCmpIgnoreCase(Fc(withoutBlanks(a)), Fc(withoutBlanks(b))) == 0;
}

std::vector<std::string> OfferedFaceNames(const std::vector<InstalledFace>& faces, const DrawnFaceOf& drawnFace) {
    // The drawable faces of each family, by its exact name.
    std::map<std::string, std::vector<const InstalledFace*>, std::less<>> members;
    // A face with several family names is listed under each of them.
    for (const InstalledFace& face : faces)
        if (face.drawable())
            for (const std::string& family : face.families) members[family].push_back(&face);

    std::map<std::string, std::optional<FaceLocation>, std::less<>> drawn;
    // Memoised, so drawnFace is asked at most once per family. The returned reference stays valid
    // because std::map nodes do not move when later entries are inserted.
    const auto drawnBy = [&](const std::string& family) -> const std::optional<FaceLocation>& {
        auto known = drawn.find(family);
        if (known == drawn.end()) {
            const std::vector<const InstalledFace*>& ofFamily = members[family];
            known = drawn.emplace(family, ofFamily.size() == 1 ? std::optional(ofFamily.front()->location)
                                                               : drawnFace(family))
                        .first;
        }
        return known->second;
    };

    std::vector<std::string> names;
    for (const InstalledFace& face : faces) {
        // Every family name goes in, whether drawable or not, and repeats across faces are kept;
        // BuildFontList removes duplicates later.
        names.insert(names.end(), face.families.begin(), face.families.end());
        if (!face.drawable()) continue;
        const std::vector<std::string> styled = face.styledNames();
        // With styles present, styledNames has one entry per family, so styled[k] was made under
        // families[k].
        for (std::size_t k = 0; k < styled.size(); ++k)
            if (drawnBy(face.families[k]) != face.location) names.push_back(styled[k]);
    }
    return names;
}

// Scans every face, including undrawable ones, so a family made only of variable or bitmap faces
// still counts as a family.
bool FaceCatalogue::isFamily(std::string_view name) const {
    for (const InstalledFace& face : faces_)
        for (const std::string& family : face.families)
            if (SameFamilyName(family, name)) return true;
    return false;
}

std::pair<const InstalledFace*, std::string> FaceCatalogue::find(std::string_view name) const {
    if (isFamily(name)) return {};
    const std::string wanted = TruncateFontName(name);
    for (const InstalledFace& face : faces_) {
        if (!face.drawable()) continue;
        // styledNames returns a fresh vector, so the match is moved out of it with the face's own
        // spelling, not the spelling of `name`.
        for (std::string& styled : face.styledNames())
            if (FcStrCmpIgnoreCase(Fc(TruncateFontName(styled)), Fc(wanted)) == 0) return {&face, std::move(styled)};
    }
    return {};
}

const InstalledFace* FaceCatalogue::exactFace(std::string_view name) const { return find(name).first; }

// Example: "dejavu sans bold" gives the face's own spelling, such as "DejaVu Sans Bold".
std::optional<std::string> FaceCatalogue::exactFaceName(std::string_view name) const {
    auto [face, spelt] = find(name);
    if (face == nullptr) return std::nullopt;
    return std::move(spelt);
}

}  // namespace gfx
