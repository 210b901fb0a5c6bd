/*
 * Turns core::Settings into the settings file and back, driven by the field table from
 * core::SettingsFields. Each entry gives a key, either an integer or a text member, and an
 * optional predicate that decides whether the field is written. Saving builds the whole file in
 * memory and hands it to publish::ReplaceFileContents. Loading streams the file through an
 * IniReader and copies the values it found back, field by field.
 */
#include "io/settings_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <vector>

#include "core/look/look_design.h"
#include "core/look/settings_fields.h"
#include "core/series/path_extension.h"
#include "core/words/message_words.h"
#include "core/words/printable_name.h"
#include "io/ini_reader.h"
#include "io/read_file.h"
#include "publish/replace_contents.h"

namespace io {
namespace {

// The most characters a text field keeps when read: what the window's text fields can
// hold. Stray continuation bytes start no character; the byte limit bounds a text made
// of them, and bounds what the reader holds of a text's line.
constexpr std::size_t kTextReadLimit = 32767;
// A UTF-8 character takes at most four bytes, so 131068 bytes always hold 32767 well-formed
// characters. The byte limit only cuts texts that contain stray continuation bytes.
constexpr std::size_t kTextByteLimit = 4 * kTextReadLimit;

// `utf8` cut after kTextReadLimit characters, never inside one.
std::string_view CutText(std::string_view utf8) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const bool startsCharacter = (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80;
        // The byte limit is checked before counting. For 32768 ASCII characters, the count passes
        // 32767 at i = 32767, and the result is the first 32767 bytes. Because the cut falls at a
        // starting byte, it never splits a character.
        if (i == kTextByteLimit || (startsCharacter && ++characters > kTextReadLimit)) return utf8.substr(0, i);
    }
    return utf8;
}

void AppendSingleLine(std::string& out, const std::string& text) {
    for (const char c : text) out.push_back(c == '\r' || c == '\n' ? ' ' : c);
}

}  // namespace

base::Result<void> SaveSettings(const std::string& path, const core::Settings& settings) {
    std::string out = "\xEF\xBB\xBF\r\n";
    for (const core::SettingsField& field : core::SettingsFields()) {
        // A field whose predicate says no is left out entirely, not written empty.
        if (field.written != nullptr && !field.written(settings)) continue;
        out += field.key;
        out += " = ";
        if (field.integer) {
            out += std::to_string(settings.*field.integer);
        } else {
            AppendSingleLine(out, settings.*field.text);
        }
        out += "\r\n";
    }
    return publish::ReplaceFileContents(path, std::span(reinterpret_cast<const std::uint8_t*>(out.data()), out.size()));
}

std::string SettingsSaveFailureText(const std::string& path, const std::error_code& reason) {
    return "The settings could not be saved to " + core::Quoted(path) + ": " + core::FileReason(reason) + ".";
}

std::string SettingsLoadFailureText(const std::string& path, const std::error_code& reason) {
    return "The settings could not be read from \"" + core::PrintableName(path) + "\": " + core::SystemReason(reason) + ".";
}

void RemoveSaveLeftovers(const std::string& path) { publish::RemoveLeftoversBeside(path); }

base::Result<void> LoadSettings(const std::string& path, core::Settings& settings) {
    const std::span<const core::SettingsField> fields = core::SettingsFields();
    std::vector<IniKey> keys;
    // keys[i] is built from fields[i], so index i of the reader answers fields[i] below.
    for (const core::SettingsField& field : fields)
        keys.push_back({field.key, field.integer ? IniValueKind::Integer : IniValueKind::Text});
    IniReader reader(keys, kTextByteLimit);
    const std::error_code error =
        ReadFileInBlocks(path, [&reader](std::span<const std::uint8_t> block) { return reader.Feed(block); });
    // A read failure returns before any field is set, so settings stays as it was. When Feed
    // returns false, reading ends without an error, and what was gathered is still applied.
    if (error) return error;
    reader.Finish();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::optional<IniValue>& value = reader.Value(i);
        if (!value) continue;
        if (fields[i].integer) {
            settings.*fields[i].integer = value->integer;
        } else {
            settings.*fields[i].text = std::string(CutText(value->text));
        }
    }
    return {};
}

std::vector<std::string_view> SettingsKeys() {
    std::vector<std::string_view> keys;
    for (const core::SettingsField& field : core::SettingsFields())
        if (field.written == nullptr) keys.emplace_back(field.key);
    return keys;
}

std::vector<std::string_view> OwnKeys() {
    std::vector<std::string_view> keys;
    for (const core::SettingsField& field : core::SettingsFields())
        if (field.written != nullptr) keys.emplace_back(field.key);
    return keys;
}

std::string SettingsFileNameForSave(std::string_view chosen) {
    std::string name(chosen);
    if (core::PathExtension(chosen).empty()) name += ".ini";
    return name;
}

}  // namespace io
