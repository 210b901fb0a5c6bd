#include "io/settings_file.h"

#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>

#include "core/path_extension.h"
#include "core/printable_name.h"
#include "io/ini_reader.h"
#include "io/read_file.h"
#include "core/message_words.h"
#include "publish/replace_contents.h"

namespace io {
namespace {

// The most characters a text field keeps when read: what the window's text fields can
// hold. Stray continuation bytes start no character; the byte limit bounds a text made
// of them, and bounds what the reader holds of a text's line.
constexpr std::size_t kTextReadLimit = 32767;
constexpr std::size_t kTextByteLimit = 4 * kTextReadLimit;

// `utf8` cut after kTextReadLimit characters, never inside one.
std::string_view CutText(std::string_view utf8) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const bool startsCharacter = (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80;
        if (i == kTextByteLimit || (startsCharacter && ++characters > kTextReadLimit)) return utf8.substr(0, i);
    }
    return utf8;
}

// The fields in file order, each with its key. One table serves saving and loading so
// that the two can never disagree on a name or the order.
struct Field {
    const char* key;
    std::int64_t core::Settings::*integer = nullptr;
    std::string core::Settings::*text = nullptr;
};

constexpr Field kFields[] = {
    {"xText", &core::Settings::xText},
    {"yText", &core::Settings::yText},
    {"cText", &core::Settings::cText},
    {"bText", &core::Settings::bText},
    {"FontName", nullptr, &core::Settings::FontName},
    {"FontSize", &core::Settings::FontSize},
    {"PreText", nullptr, &core::Settings::PreText},
    {"SufText", nullptr, &core::Settings::SufText},
    {"Border", &core::Settings::Border},
    {"RangeStart", &core::Settings::RangeStart},
    {"RangeStop", &core::Settings::RangeStop},
    {"zero", &core::Settings::zero},
    {"Anchor", &core::Settings::Anchor},
    {"LastText", nullptr, &core::Settings::LastText},
    {"Format", &core::Settings::Format},
    {"Hud", &core::Settings::Hud},
    {"Alpha", &core::Settings::Alpha},
};

void AppendSingleLine(std::string& out, const std::string& text) {
    for (const char c : text) out.push_back(c == '\r' || c == '\n' ? ' ' : c);
}

}  // namespace

std::error_code SaveSettingsWithReason(const std::string& path, const core::Settings& settings) {
    std::string out = "\xEF\xBB\xBF\r\n";
    for (const Field& field : kFields) {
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

bool SaveSettings(const std::string& path, const core::Settings& settings) {
    return !SaveSettingsWithReason(path, settings);
}

std::string SettingsSaveFailureText(const std::string& path, const std::error_code& reason) {
    return "The settings could not be saved to " + core::Quoted(path) + ": " + core::FileReason(reason) + ".";
}

void RemoveSaveLeftovers(const std::string& path) { publish::RemoveLeftoversBeside(path); }

int LoadSettingsWithReason(const std::string& path, core::Settings& settings) {
    std::array<IniKey, std::size(kFields)> keys;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        keys[i] = {kFields[i].key, kFields[i].integer ? IniValueKind::Integer : IniValueKind::Text};
    }
    IniReader reader(keys, kTextByteLimit);
    const std::error_code error =
        ReadFileInBlocks(path, [&reader](std::span<const std::uint8_t> block) { return reader.Feed(block); });
    if (error) return error.value();
    reader.Finish();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::optional<IniValue>& value = reader.Value(i);
        if (!value) continue;
        if (kFields[i].integer) {
            settings.*kFields[i].integer = value->integer;
        } else {
            settings.*kFields[i].text = std::string(CutText(value->text));
        }
    }
    return 0;
}

bool LoadSettings(const std::string& path, core::Settings& settings) {
    return LoadSettingsWithReason(path, settings) == 0;
}

std::span<const std::string_view> SettingsKeys() {
    static constexpr auto kKeys = [] {
        std::array<std::string_view, std::size(kFields)> keys;
        for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = kFields[i].key;
        return keys;
    }();
    return kKeys;
}

std::string SettingsFileNameForSave(std::string_view chosen) {
    std::string name(chosen);
    if (core::PathExtension(chosen).empty()) name += ".ini";
    return name;
}

}  // namespace io
