#pragma once
// The list of installed fonts offered in the font box, from fontconfig: every family name
// fontconfig knows for a face (second names such as "DejaVu Sans Condensed" included), and
// every other face of a family as "Family Style" ("DejaVu Sans Bold"); see font_faces.h. The
// label font is later looked up by this same name.
//
// Names are UTF-8. A name is at most 63 characters, counted in UTF-16 code units; a longer
// one is cut there (one unit shorter when the cut would split a surrogate pair). Each name
// appears once under exact comparison. The list is sorted case-insensitively: the letters
// A–Z compare as a–z, every other character by its UTF-16 code unit; the sort is stable, so
// names that differ only in case keep the order in which they were found.

#include <string>
#include <string_view>
#include <vector>

namespace gfx {

inline constexpr std::size_t MaxFontNameUnits = 63;

// Every family and face name fontconfig knows, face by face in its list order; duplicates
// included. Empty when fontconfig cannot be initialised.
std::vector<std::string> EnumerateFontNames();

// `name` cut to MaxFontNameUnits UTF-16 code units. Invalid UTF-8 is kept byte for byte, each
// bad byte counting as one unit.
std::string TruncateFontName(std::string_view name);

// Appends `name`, truncated, unless an equal name (exact, case-sensitive) is already listed.
void AddFontName(std::vector<std::string>& list, std::string_view name);

// The ordering of the font list: true when `a` sorts before `b`.
bool FontNameLess(std::string_view a, std::string_view b);

// Stable sort by FontNameLess.
void SortFontList(std::vector<std::string>& list);

// The font list from names in the order they were found: truncated, each once, sorted.
std::vector<std::string> BuildFontList(const std::vector<std::string>& found);

// BuildFontList over EnumerateFontNames.
std::vector<std::string> InstalledFontList();

// What the label font is drawn with for `faceName`: an installed family named so, as the
// family spells itself; else the face with that "Family Style" name, as it spells it; else the
// family of fontconfig's match for the name (regular, upright, scalable), a substitute such as
// "Liberation Sans" for "Arial" on many systems. Empty when fontconfig finds none.
std::string MatchedFontFamily(std::string_view faceName);

}  // namespace gfx
