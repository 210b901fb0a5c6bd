#pragma once
// The settings file: the 17 fields of core::Settings as "key = value" lines.
//
// Written form, byte for byte: a first line holding only the UTF-8 byte-order mark
// (EF BB BF 0D 0A), then one line per field in the order of the record, each
// key " = " value CR LF; integers in signed decimal, texts in UTF-8 without quotes.
// Reading takes much more (see io/ini_text.h).

#include <string>
#include <string_view>

#include "core/settings.h"

namespace io {

// The settings file read at start-up and written at exit, relative to the working folder.
inline constexpr char DefaultSettingsFile[] = "Stampello.ini";

// Writes `settings` to `path`. The old file at `path` stays whole until the new one is
// complete on disk (see io/replace_file.h). A CR or LF inside a text would end its line
// early and cannot be stored: each one is written as a blank. False when the file could
// not be written; nothing is reported otherwise.
bool SaveSettings(const std::string& path, const core::Settings& settings);

// Reads `path` and sets each field whose key it finds, in the order of the record;
// fields whose key is missing keep their value. A missing or unreadable file, or one
// larger than 1 MiB, changes nothing and gives false. Integers beyond the 64-bit range
// saturate. Values that would make drawing hang or fail are clamped: Border to 0…10,
// Alpha to 0…255, RangeStart and RangeStop to 0…99999, FontSize to at most 1000 (a
// FontSize of 0 or less is kept: it draws no label). Texts keep at most 32767
// characters, as many as the window's text fields hold, so that what is saved again
// stays readable. Everything else is taken as read.
// Only the record changes; showing the values and redrawing are the caller's.
bool LoadSettings(const std::string& path, core::Settings& settings);

// The name the "Save" button writes to: `chosen` with ".ini" appended when it has no
// extension (core::PathExtension). night → night.ini, night.cfg stays, night. → night..ini.
std::string SettingsFileNameForSave(std::string_view chosen);

}  // namespace io
