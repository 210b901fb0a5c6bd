#include "io/settings_file.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "core/output_names.h"
#include "core/path_extension.h"
#include "gfx/font.h"
#include "io/ini_text.h"
#include "io/read_file.h"
#include "io/replace_file.h"

namespace io {
namespace {

// A settings file is a few hundred bytes; a larger one is not read (its lines would each
// cost memory to index).
constexpr std::size_t kSettingsReadLimit = std::size_t{1} << 20;

// The most characters a text field keeps when read: what the window's text fields can
// hold. It also keeps every file this program saves within kSettingsReadLimit (four
// texts of at most four UTF-8 bytes a character), so a file read once reads again.
constexpr std::size_t kTextReadLimit = 32767;
constexpr std::size_t kTextByteLimit = 4 * kTextReadLimit;

// `utf8` cut after kTextReadLimit characters, never inside one. Stray continuation bytes
// start no character; the byte limit bounds a text made of them.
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

// The values that would make drawing hang or fail, or name files beyond five digits.
std::int64_t ClampedOnReading(std::int64_t core::Settings::*member, std::int64_t value) {
    if (member == &core::Settings::Border) return std::clamp(value, core::BorderMin, core::BorderMax);
    if (member == &core::Settings::Alpha) return std::clamp(value, core::AlphaMin, core::AlphaMax);
    if (member == &core::Settings::RangeStart || member == &core::Settings::RangeStop) {
        return std::clamp(value, core::MinFileNumber, core::MaxFileNumber);
    }
    if (member == &core::Settings::FontSize) return std::min(value, gfx::MaxFontPoints);
    return value;
}

void AppendSingleLine(std::string& out, const std::string& text) {
    for (const char c : text) out.push_back(c == '\r' || c == '\n' ? ' ' : c);
}

}  // namespace

bool SaveSettings(const std::string& path, const core::Settings& settings) {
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
    return ReplaceFileContents(path, std::span(reinterpret_cast<const std::uint8_t*>(out.data()), out.size()));
}

bool LoadSettings(const std::string& path, core::Settings& settings) {
    const auto bytes = ReadWholeFile(path, kSettingsReadLimit);
    if (!bytes) return false;
    const IniText ini(*bytes);
    for (const Field& field : kFields) {
        const auto value = ini.Find(field.key);
        if (!value) continue;
        if (field.integer) {
            settings.*field.integer = ClampedOnReading(field.integer, ReadIniInteger(*value));
        } else {
            settings.*field.text = std::string(CutText(*value));
        }
    }
    return true;
}

std::string SettingsFileNameForSave(std::string_view chosen) {
    std::string name(chosen);
    if (core::PathExtension(chosen).empty()) name += ".ini";
    return name;
}

}  // namespace io
