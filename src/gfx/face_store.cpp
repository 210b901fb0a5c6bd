/*
 * Opens font faces and hands out shared entries for them. openNamed resolves a name through
 * fontconfig and remembers the answer in byName_. open loads a file and index into FreeType and
 * HarfBuzz and keeps each success in byFile_, so every later request gets the same entry. standIn
 * asks fontconfig for a face holding a missing character and caches the answer per chosen entry
 * and character. Each entry holds the shared libraries, so the FreeType library lives as long as
 * any face.
 */
#include "gfx/face_store.h"

#include <hb-ft.h>

#include "gfx/font_match.h"

namespace gfx {

FaceStore::FaceStore() : libraries_(std::make_shared<FontLibraries>()) {
    FT_Library library = nullptr;
    // If FreeType cannot be initialised, freetype stays empty and open returns null for every
    // face.
    if (FT_Init_FreeType(&library) == 0) libraries_->freetype.reset(library);
    libraries_->fontconfig.reset(FcConfigReference(nullptr));
}

std::shared_ptr<FaceEntry> FaceStore::open(const FaceLocation& location, std::string family, const FaceLook& look) {
    if (!libraries_->freetype) return nullptr;
    std::pair<std::string, int> key{location.file, location.index};
    if (const auto known = byFile_.find(key); known != byFile_.end()) return known->second;
    FT_Face face = nullptr;
    // A failed open is not cached, so the next request for the same file tries again.
    if (FT_New_Face(libraries_->freetype.get(), key.first.c_str(), key.second, &face) != 0) return nullptr;
    auto entry = std::make_shared<FaceEntry>();
    entry->libraries = libraries_;
    entry->face.reset(face);
    // A face that cannot be scaled, or has zero units per EM, is refused and never enters byFile_.
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) return nullptr;
    entry->shapingFace.reset(hb_ft_face_create_referenced(face));
    entry->family = std::move(family);
    entry->look = look;
    byFile_.emplace(std::move(key), entry);
    return entry;
}

std::shared_ptr<FaceEntry> FaceStore::openNamed(std::string_view faceName) {
    // The std::less<> comparator lets the lookup take the string_view without building a string.
    if (const auto known = byName_.find(faceName); known != byName_.end()) return known->second;
    if (!libraries_->freetype || !libraries_->fontconfig) return nullptr;
    FcConfig* config = libraries_->fontconfig.get();

    const handles::FontconfigPattern match = MatchLabelFace(config, faceName);
    const std::optional<FaceLocation> location = LocationOf(match.get());
    if (!location) return nullptr;
    std::shared_ptr<FaceEntry> entry;
    // A name that is not the family fontconfig drew may name one face of a family.
    if (!FamilyNamed(match.get(), faceName)) {
        // The catalogue is listed the first time a name is not fontconfig's family, then reused
        // for later names.
        if (!catalogue_) catalogue_.emplace(EnumerateFaces(config));
        if (const InstalledFace* face = catalogue_->exactFace(faceName))
            entry = open(face->location, face->families.front(), face->look);
    }
    // Falls back to fontconfig's own match when no installed face has exactly this name or opening
    // it failed.
    if (!entry) entry = open(*location, FamilyOf(match.get()), LookOf(match.get()));
    // Only successes are cached by name, so a name that failed is resolved again next time.
    if (entry) byName_.emplace(std::string(faceName), entry);
    return entry;
}

std::shared_ptr<FaceEntry> FaceStore::standIn(const FaceEntry& chosen, char32_t character) {
    const std::pair<const FaceEntry*, char32_t> key{&chosen, character};
    if (const auto known = standIns_.find(key); known != standIns_.end()) return known->second;
    std::shared_ptr<FaceEntry> entry;
    const handles::FontconfigPattern match =
        MatchFallbackFace(libraries_->fontconfig.get(), chosen.family, chosen.look, character);
    if (const std::optional<FaceLocation> location = LocationOf(match.get()))
        entry = open(*location, FamilyOf(match.get()), LookOf(match.get()));
    // A null result is cached too, so fontconfig is asked about a character no installed face has
    // only once per chosen face.
    standIns_.emplace(key, entry);
    return entry;
}

}  // namespace gfx
