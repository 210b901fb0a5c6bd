#pragma once
// The settings file: the fields of core::Settings (core/look/settings_fields.h) as "key = value"
// lines.
//
// Written form, byte for byte: a first line holding only the UTF-8 byte-order mark
// (EF BB BF 0D 0A), then one line per field in the order of the record, each
// key " = " value CR LF; integers in signed decimal, texts in UTF-8 without quotes.
// Reading takes much more (see io/ini_reader.h).

#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/result.h"
#include "core/look/settings.h"

namespace io {

// The settings file read at start-up and written at exit, relative to the working folder.
inline constexpr char DefaultSettingsFile[] = "Stampello.ini";

// Writes `settings` to `path` (see publish/replace_contents.h): the old file stays whole
// until the new one is complete on disk, a file without write permission is not written,
// and a hard-linked file or one in a folder that forbids new files is written in place.
// A symbolic link under the name is followed only where the kernel would follow it, and
// only to a file that exists. A CR or LF inside a text would end its line early and
// cannot be stored: each one is written as a blank. Fails with the reason the file was
// not written.
[[nodiscard]] base::Result<void> SaveSettings(const std::string& path, const core::Settings& settings);
// What to tell the user about a save that failed, for example
// The settings could not be saved to "/clips/night.ini": Permission denied.
std::string SettingsSaveFailureText(const std::string& path, const std::error_code& reason);
// Removes what saves to `path` that were killed midway left beside the file: temporary
// files no living save holds. Called at start, before the file is read.
void RemoveSaveLeftovers(const std::string& path);

// Reads `path` and sets each field whose key it finds, in the order of the record;
// fields whose key is missing keep their value. Every value is taken as read, also
// outside the window's ranges: drawing and the series keep themselves safe. Integers
// beyond the 64-bit range saturate. Texts keep at most 32767 characters, as many as the
// window's text fields hold. A file of any size is read in blocks; memory stays bounded
// whatever its lines hold. A missing or unreadable file changes nothing and fails with the
// system's reason (no such file, permission denied, is a directory for a folder, no such
// device for another file that is not regular). Only the record changes; showing the
// values and redrawing are the caller's.
[[nodiscard]] base::Result<void> LoadSettings(const std::string& path, core::Settings& settings);
// What to tell the user about a load that failed, for example
// The settings could not be read from "/clips/night.ini": Permission denied.
std::string SettingsLoadFailureText(const std::string& path, const std::error_code& reason);

// The 17 keys of the file, in the order they are written.
std::vector<std::string_view> SettingsKeys();
// The keys of this program's own that follow them: "DesignWidth" and "DesignHeight", the
// size of the picture the look was made on (core/look/look_design.h), and "OutputWidth" and
// "OutputHeight", the frames' size (core/series/output_size.h). Each pair is written only
// when it says something; read like the others, and a file without them changes neither.
std::vector<std::string_view> OwnKeys();

// The name the "Save" button writes to: `chosen` with ".ini" appended when it has no
// extension (core::PathExtension). night → night.ini, night.cfg stays, night. → night..ini.
std::string SettingsFileNameForSave(std::string_view chosen);

}  // namespace io
