#pragma once
// The installed faces as fontconfig lists them, and the names they are offered and found by.
//
// A face carries one or more family names (fontconfig's FC_FAMILY values: "DejaVu Sans" and
// "DejaVu Sans Condensed" for one file) and as many style names, paired by position ("Condensed
// Bold" with "DejaVu Sans", "Bold" with "DejaVu Sans Condensed"); a family name beyond the last
// style name takes the last one. A face is named "Family Style" under each of its family names,
// so both pairs above give "DejaVu Sans Condensed Bold".
//
// A family name by itself draws the face fontconfig matches for it (regular, upright; see
// font_match.h). Every other face of the family is offered under its "Family Style" name. The
// label is drawn from an exact face only for a name that is no family: a family name keeps
// drawing fontconfig's match, whatever face names coincide with it.
//
// Names are UTF-8 as fontconfig gives them. Internal to gfx.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fontconfig/fontconfig.h>

namespace gfx {

// Where a face is: its file and its index there (the named instance of a variable font in
// the upper 16 bits, as fontconfig and FreeType count them).
struct FaceLocation {
    std::string file;
    int index = 0;
    bool operator==(const FaceLocation&) const = default;
};

// How a face looks, in fontconfig's units: what a stand-in face for a missing character is
// asked to resemble.
struct FaceLook {
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    int width = FC_WIDTH_NORMAL;
    bool operator==(const FaceLook&) const = default;
};

// The look fontconfig gives for `pattern`; the regular upright look for what it does not say.
FaceLook LookOf(FcPattern* pattern);

struct InstalledFace {
    std::vector<std::string> families;
    std::vector<std::string> styles;
    FaceLocation location;
    FaceLook look;
    bool scalable = false;
    bool variable = false;  // a variable font's whole design space; its instances are faces of their own

    // "Family Style" for each family name, in family order; empty without a style.
    std::vector<std::string> styledNames() const;
    // Whether the label can be drawn from this face by its own name.
    bool drawable() const { return scalable && !variable; }
};

// Every face `config` (null: the process's current configuration) knows, in fontconfig's list
// order. Empty when fontconfig fails.
std::vector<InstalledFace> EnumerateFaces(FcConfig* config);

// True when `a` and `b` name the same family to fontconfig: case and blanks do not count.
bool SameFamilyName(std::string_view a, std::string_view b);

// The face a family name draws by itself; nothing when there is none.
using DrawnFaceOf = std::function<std::optional<FaceLocation>(const std::string& family)>;

// The names the font box offers, in the order they were found: for each face, every family
// name, then the "Family Style" names under which it is not what the family name alone draws
// (drawable faces only). A family of one drawable face draws that face; `drawnFace` is asked
// only about families of several, once each.
std::vector<std::string> OfferedFaceNames(const std::vector<InstalledFace>& faces, const DrawnFaceOf& drawnFace);

// The faces by the names they are found by. Built once from an enumeration; the catalogue does
// not notice fonts installed later.
class FaceCatalogue {
public:
    explicit FaceCatalogue(std::vector<InstalledFace> faces) : faces_(std::move(faces)) {}

    // True when some face has `name` among its family names (compared as fontconfig does).
    bool isFamily(std::string_view name) const;

    // The drawable face `name` stands for when it is no family name: the first face, in list
    // order, with a "Family Style" name equal to it ignoring case; a name longer than a font
    // list entry is compared as the entry, cut. Null for a family name and any other name.
    const InstalledFace* exactFace(std::string_view name) const;
    // The "Family Style" name of that face that `name` equals, as the face spells it.
    std::optional<std::string> exactFaceName(std::string_view name) const;

private:
    std::pair<const InstalledFace*, std::string> find(std::string_view name) const;

    std::vector<InstalledFace> faces_;
};

}  // namespace gfx
