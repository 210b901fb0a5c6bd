#pragma once
// The faces a font engine has opened, shared by every font made from them, and which
// installed face stands in for a character another face lacks. Internal to gfx.
//
// A face is opened once per file and index, and found again by the name it was asked for.
// Entries live as long as the store; every font keeps the store alive, and every entry
// keeps the FreeType library alive, so fonts may outlive the engine that made them. Not
// thread-safe: one thread draws with a store's faces at a time (see `owner`).

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "gfx/font_faces.h"
#include "gfx/font_handles.h"
#include "gfx/owning_thread.h"

namespace gfx {

// The FreeType library and fontconfig configuration every face depends on.
struct FontLibraries {
    handles::FreeTypeLibrary freetype;
    handles::FontconfigConfig fontconfig;
};

// One opened face file. Sizes are set per font (see sized_face.h).
struct FaceEntry {
    std::shared_ptr<const FontLibraries> libraries;  // keeps the FreeType library alive; destroyed last
    handles::FreeTypeFace face;
    handles::HarfBuzzFace shapingFace;
    std::string family;  // what stand-ins for it are asked to resemble
    FaceLook look;
};

class FaceStore {
public:
    // Opens the FreeType library and takes the process's fontconfig configuration (the one
    // the font list reads: loading a second would scan every installed font again). A store
    // whose library cannot be opened opens no face.
    FaceStore();

    // The face `faceName` draws (see FontEngine::makeFont); null when none can be opened.
    std::shared_ptr<FaceEntry> openNamed(std::string_view faceName);

    // The face fontconfig names as the best stand-in for `character` in a label drawn with
    // `chosen` (see font_match.h); null when no installed face has it. Asked once per face
    // and character.
    std::shared_ptr<FaceEntry> standIn(const FaceEntry& chosen, char32_t character);

    // The thread drawing with this store's faces.
    OwningThread owner;

private:
    std::shared_ptr<FaceEntry> open(const FaceLocation& location, std::string family, const FaceLook& look);

    std::shared_ptr<FontLibraries> libraries_;
    std::map<std::string, std::shared_ptr<FaceEntry>, std::less<>> byName_;
    std::map<std::pair<std::string, int>, std::shared_ptr<FaceEntry>> byFile_;
    std::optional<FaceCatalogue> catalogue_;  // listed at the first name that needs it
    // By the chosen entry's address, which names it while the store lives; null: none.
    std::map<std::pair<const FaceEntry*, char32_t>, std::shared_ptr<FaceEntry>> standIns_;
};

}  // namespace gfx
