#pragma once
// What a settings file holds that the program will not use as written, said to the user:
// keys it does not know (with the nearest known key), keys it never reaches (below the
// first group line), keys written twice, values that are no number or not all number,
// values outside what is drawn (and what is drawn instead), a design size that is no size,
// and a font name no installed face has (and the face drawn instead; the default name,
// which every file the window writes holds until a font is chosen, is not said). The values are
// still read and kept as they are (settings_file.h); this only tells.
//
// One sentence per note, worded here for the window and the command line alike, in the
// order of the file's lines, then the font. Only keys the file holds are judged: a value
// the record held before is not the file's mistake.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/look/settings.h"

namespace io {

// The face family the label is drawn with for a face name (gfx::MatchedFontFamily); empty
// when there is none.
using FontFamilyMatch = std::function<std::string(std::string_view faceName)>;

// How much of a file is looked at: a settings file is a few hundred bytes.
inline constexpr std::size_t SettingsReportLimit = std::size_t{1} << 20;

// The notes on `text`, a settings file's bytes (at most SettingsReportLimit are looked at),
// given `read`, the record as reading the file left it. Empty when nothing is to be said.
std::vector<std::string> SettingsNotes(std::string_view text, const core::Settings& read, const FontFamilyMatch& font);

// SettingsNotes on the file at `path`, with the installed fonts. Empty when the file cannot
// be read (that is said elsewhere).
std::vector<std::string> SettingsFileNotes(const std::string& path, const core::Settings& read);

// The short line for the window's status line: "Settings read with 3 mistakes".
std::string SettingsNotesSummary(const std::vector<std::string>& notes);
// Every note, one a line, under the file's name: what the details view shows.
std::string SettingsNotesDetails(const std::string& path, const std::vector<std::string>& notes);

// The known key nearest `key` by edit distance, letters compared without regard to case,
// when it is near enough to be a slip (at most a third of the longer name's letters, at
// least 2, apart), or when one holds the other; else empty.
std::string NearestSettingsKey(std::string_view key);

}  // namespace io
