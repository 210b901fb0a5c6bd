/*
 * Turns a settings file's bytes into one-sentence notes for the user, judged against the record
 * that reading the file produced. SettingsFileNotes reads at most SettingsReportLimit bytes and
 * hands them, with the installed-font matcher, to SettingsNotes. SettingsNotes converts the bytes
 * to UTF-8 as the reader would take them and walks the lines up to the first group line. It
 * matches each key against KnownKeys without regard to case and keeps the first line of each key
 * in `found`; NumberNote judges that line's text and RangeNote the value in `read`. The group,
 * size and font notes follow the walk, and SettingsNotesSummary and SettingsNotesDetails word the
 * list for display.
 */
#include "io/settings_report.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>

#include "core/look/anchor.h"
#include "core/look/look_design.h"
#include "core/series/output_names.h"
#include "core/series/output_size.h"
#include "core/words/printable_name.h"
#include "gfx/font.h"
#include "gfx/font_families.h"
#include "io/ini_reader.h"
#include "io/read_file.h"
#include "io/settings_file.h"

namespace io {
namespace {

// How many characters of a value a note quotes.
constexpr std::size_t QuotedValueLimit = 40;

// ASCII letters only; every byte of 0x80 and above, and so every byte of a multi-byte character,
// stays as it is.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // Byte counts must agree first, so names of different lengths never match.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

// An empty `part` gives false, so an empty key never counts as held in every known key; otherwise
// a window of part's length slides over the text.
bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
    if (part.empty() || part.size() > text.size()) return false;
    for (std::size_t at = 0; at + part.size() <= text.size(); ++at)
        if (SameIgnoringCase(text.substr(at, part.size()), part)) return true;
    return false;
}

// Levenshtein distance over bytes, keeping one row: row[j] is the distance from a's first i bytes
// to b's first j, and `diagonal` keeps the previous row's row[j-1] before it is overwritten.
// Example: "Alfa" to "Alpha" is 2, one substitution (f to p) and one insertion (h).
std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            // Deletion comes from the row above and insertion from the left; substitution comes
            // from the diagonal, at no cost when the letters agree without regard to case.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// SettingsKeys come first, then OwnKeys; the order decides which entry the lookup in SettingsNotes
// finds first and which of two equally near keys NearestSettingsKey offers.
std::vector<std::string_view> KnownKeys() {
    std::vector<std::string_view> keys = SettingsKeys();
    const std::vector<std::string_view> own = OwnKeys();
    keys.insert(keys.end(), own.begin(), own.end());
    return keys;
}

// These keys hold text, so they get neither a number note nor a range note.
bool IsTextKey(std::string_view key) {
    return key == "FontName" || key == "PreText" || key == "SufText" || key == "LastText";
}

// Quotes at most QuotedValueLimit bytes, and the loop backs the cut up past continuation bytes so
// that it falls before a lead byte. Example: a 41-byte value with one two-byte character at
// offsets 39 and 40 shows 39 bytes and an ellipsis.
std::string Quoted(std::string_view value) {
    std::string shown(value.substr(0, QuotedValueLimit));
    // Never cut inside a character.
    while (!shown.empty() && shown.size() < value.size() && (static_cast<unsigned char>(value[shown.size()]) & 0xC0) == 0x80)
        shown.pop_back();
    return "\"" + core::PrintableName(shown) + (shown.size() < value.size() ? "…" : "") + "\"";
}

std::string OnLine(std::size_t line) { return " (line " + std::to_string(line) + ")"; }

// The bytes as the reader takes them: UTF-8 after a byte-order mark, else ISO 8859-1.
std::string AsUtf8(std::string_view text) {
    constexpr std::string_view Bom = "\xEF\xBB\xBF";
    // The rest is passed on as it is, unchecked.
    if (text.starts_with(Bom)) return std::string(text.substr(Bom.size()));
    std::string utf8;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8 += c;
        } else {
            // Bytes of 0x80 and above become two bytes: 0xE9 gives 0xC3 (0xC0 | 3) and 0xA9 (0x80
            // | 0x29).
            utf8 += static_cast<char>(0xC0 | (byte >> 6));
            utf8 += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return utf8;
}

// One kept key line: `key` holds the known spelling rather than the file's, so notes and duplicate
// checks use one spelling; `line` counts from 1.
struct KeyLine {
    std::string_view key;  // as known
    std::string value;
    std::size_t line = 0;
};

// Why an integer's text is not read as written; nothing when it is.
std::optional<std::string> NumberNote(const KeyLine& found) {
    // Takes an optional sign, then the run of digits. `value` still holds any trailing spaces,
    // which is why the rest may be spaces and tabs.
    std::string_view text = found.value;
    const std::string_view head = text;
    std::size_t at = 0;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const std::size_t digitsStart = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    const std::string where = std::string(found.key) + OnLine(found.line);
    // No digits at all: an empty value, or text such as "abc" or "-".
    if (at == digitsStart) {
        if (text.empty()) return where + " has no value: 0 is used.";
        return std::string(found.key) + " = " + Quoted(head) + OnLine(found.line) + " is not a number: 0 is used.";
    }
    const std::int64_t value = ReadIniInteger(text);
    // Leading zeros and a plus sign are dropped and "-0" becomes "0", so "+007" compares as "7";
    // any other difference from ReadIniInteger's result is worded as an overflow.
    std::string_view digits = text.substr(digitsStart, at - digitsStart);
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    const std::string written = (negative && digits != "0" ? "-" : "") + std::string(digits);
    if (written != std::to_string(value))
        return std::string(found.key) + " = " + Quoted(head) + OnLine(found.line) +
               " is beyond the 64-bit range: " + std::to_string(value) + " is used.";
    // Trailing text after the digits, such as "12px", is reported together with the number that
    // was kept.
    const std::string_view rest = text.substr(at);
    if (rest.find_first_not_of(" \t") != std::string_view::npos)
        return std::string(found.key) + " = " + Quoted(head) + OnLine(found.line) + ": only the number " +
               std::to_string(value) + " is read.";
    return std::nullopt;
}

std::string Range(std::int64_t low, std::int64_t high) { return std::to_string(low) + " … " + std::to_string(high); }

// The low 24 bits are masked after a cast to unsigned, so a negative value keeps its
// two's-complement bits. Example: -1 gives 16777215.
std::string Colour(std::int64_t value) { return std::to_string(static_cast<std::uint64_t>(value) & 0xFFFFFF); }

// What is drawn instead of a value outside what the program draws; nothing when it is drawn
// as read.
std::optional<std::string> RangeNote(std::string_view key, const core::Settings& s) {
    const auto outside = [&](std::int64_t value, std::int64_t low, std::int64_t high, const std::string& instead) {
        if (value >= low && value <= high) return std::optional<std::string>();
        return std::optional<std::string>(std::string(key) + " " + std::to_string(value) + " is outside " +
                                          Range(low, high) + ": " + instead);
    };
    if (key == "cText") return outside(s.cText, 0, 0xFFFFFF, "the colour " + Colour(s.cText) + " is drawn.");
    // NoBackdrop is never reported. Above the range the note names a box in the colour of the low
    // 24 bits, below it an outline in the complement's colour. Example: -0x1000001 has complement
    // 0x1000000, whose colour is 0.
    if (key == "bText" && s.bText != core::NoBackdrop) {
        if (s.bText > 0xFFFFFF) return outside(s.bText, -0x1000000, 0xFFFFFF, "a box of the colour " + Colour(s.bText) + " is drawn.");
        return outside(s.bText, -0x1000000, 0xFFFFFF, "an outline of the colour " + Colour(~s.bText) + " is drawn.");
    }
    if (key == "FontSize") {
        // Checked before `outside` so that a size of 0 or less is not worded as drawn at
        // MaxFontPoints.
        if (s.FontSize <= 0) return "FontSize " + std::to_string(s.FontSize) + " is below 1 point: no label is drawn.";
        return outside(s.FontSize, 1, gfx::MaxFontPoints, std::to_string(gfx::MaxFontPoints) + " points are drawn.");
    }
    // std::clamp names the nearest end of the range as the value drawn.
    if (key == "Border")
        return outside(s.Border, core::BorderMin, core::BorderMax,
                       std::to_string(std::clamp(s.Border, core::BorderMin, core::BorderMax)) + " is drawn.");
    if (key == "Alpha")
        return outside(s.Alpha, core::AlphaMin, core::AlphaMax,
                       std::to_string(std::clamp(s.Alpha, core::AlphaMin, core::AlphaMax)) + " is drawn.");
    // Both ends of the series share one range.
    if (key == "RangeStart" || key == "RangeStop")
        return outside(key == "RangeStart" ? s.RangeStart : s.RangeStop, core::MinFileNumber, core::MaxFileNumber,
                       "only the numbers within it get a file.");
    // Only a negative count is reported; there is no upper bound here.
    if (key == "zero" && s.zero < 0) return "zero " + std::to_string(s.zero) + " is below 0: no zeros are added.";
    if (key == "Anchor") {
        // Column and row each fall back to 0 outside 0…2, and the placing index is column + 3 ×
        // row: column 1 and row 2 give 7.
        const auto inGrid = [](std::int64_t index) { return index >= 0 && index <= 2 ? index : 0; };
        const std::int64_t placed = inGrid(core::AnchorColumn(s.Anchor)) + 3 * inGrid(core::AnchorRow(s.Anchor));
        return outside(s.Anchor, 0, 8, "the label is placed as with Anchor " + std::to_string(placed) + ".");
    }
    if (key == "Format") return outside(s.Format, 0, 5, "no file is written.");
    if (key == "Hud") return outside(s.Hud, 0, 1, "the overlay is shown, as with 1.");
    return std::nullopt;
}

}  // namespace

// Keeps the first known key of least distance that is near. A key is near when it lies within
// `slip`, max(2, longer length / 3), or when it holds the key or is held by it. Example:
// "FontSise" is 1 from "FontSize", within a slip of 2, so "FontSize" is offered.
std::string NearestSettingsKey(std::string_view key) {
    std::string nearest;
    std::size_t best = 0;
    for (const std::string_view known : KnownKeys()) {
        const std::size_t distance = EditDistance(key, known);
        // Integer division: names of up to 8 letters get 2, those of 9 to 11 get 3.
        const std::size_t slip = std::max<std::size_t>(2, std::max(key.size(), known.size()) / 3);
        const bool near = distance <= slip || ContainsIgnoringCase(known, key) || ContainsIgnoringCase(key, known);
        // `nearest.empty()` marks that nothing has been found yet, so the starting `best` is never
        // compared; the strict < keeps the earlier of two equally near keys.
        if (near && (nearest.empty() || distance < best)) {
            nearest = known;
            best = distance;
        }
    }
    return nearest;
}

std::vector<std::string> SettingsNotes(std::string_view text, const core::Settings& read, const FontFamilyMatch& font) {
    // The text is cut to the limit before conversion, so the UTF-8 text may be up to twice as
    // long.
    const std::string utf8 = AsUtf8(text.substr(0, SettingsReportLimit));
    const std::vector<std::string_view> known = KnownKeys();
    std::vector<std::string> notes;
    std::vector<KeyLine> found;
    // Holds the first group line's text, up to and including its ']', and its line number; once it
    // is set, later lines are only counted.
    std::optional<std::pair<std::string, std::size_t>> group;
    std::size_t keysBelowGroup = 0;

    std::size_t lineNumber = 0;
    for (std::size_t start = 0; start < utf8.size();) {
        std::size_t end = utf8.find_first_of("\r\n", start);
        if (end == std::string::npos) end = utf8.size();
        ++lineNumber;
        std::string_view line = std::string_view(utf8).substr(start, end - start);
        // CR LF is one line end; any other CR or LF ends a line of its own.
        start = end + (utf8.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
        // Blank lines and ';' comment lines are skipped and never count as keys below a group.
        if (line.empty() || line.front() == ';') continue;
        if (group) {
            // Further group lines are not counted.
            if (line.front() != '[') ++keysBelowGroup;
            continue;
        }
        if (line.front() == '[') {
            group = {std::string(line.substr(0, line.find(']') == std::string_view::npos ? line.size() : line.find(']') + 1)),
                     lineNumber};
            continue;
        }
        // A line without '=' is all key, with an empty value. Trailing spaces and tabs are trimmed
        // from the key and leading ones from the value, whose trailing ones stay.
        const std::size_t equals = line.find('=');
        std::string_view key = line.substr(0, equals);
        key.remove_suffix(key.size() - (key.find_last_not_of(" \t") + 1));
        std::string_view value = equals == std::string_view::npos ? std::string_view() : line.substr(equals + 1);
        value.remove_prefix(std::min(value.find_first_not_of(" \t"), value.size()));
        // Keys match without regard to case; *match is the known spelling, used in every note from
        // here on.
        const auto match = std::find_if(known.begin(), known.end(), [key](std::string_view k) { return SameIgnoringCase(k, key); });
        if (match == known.end()) {
            std::string note = Quoted(key) + OnLine(lineNumber) + " is not a key of the settings file, so it is not read";
            const std::string nearest = NearestSettingsKey(key);
            note += nearest.empty() ? "." : "; did you mean \"" + nearest + "\"?";
            notes.push_back(note);
            continue;
        }
        // Duplicates are found by the known spelling, so "alpha" after "Alpha" counts as the same
        // key; a later line adds only this note.
        const auto earlier = std::find_if(found.begin(), found.end(), [&](const KeyLine& k) { return k.key == *match; });
        if (earlier != found.end()) {
            notes.push_back(std::string(*match) + " stands on line " + std::to_string(earlier->line) + " and again on line " +
                            std::to_string(lineNumber) + ": the first is read.");
            continue;
        }
        found.push_back({*match, std::string(value), lineNumber});
        // Text keys are still kept in `found` so that holds("FontName") sees them.
        if (IsTextKey(*match)) continue;
        if (const std::optional<std::string> note = NumberNote(found.back())) notes.push_back(*note);
        // RangeNote reads the record, so it runs only once per key, on the key's first line.
        if (const std::optional<std::string> note = RangeNote(*match, read)) notes.push_back(*note);
    }
    // Said only when a non-comment line stands below the group line.
    if (group && keysBelowGroup > 0)
        notes.push_back("Nothing below the group line " + Quoted(group->first) + OnLine(group->second) +
                        " is read: settings stand above the first group line (" +
                        (keysBelowGroup == 1 ? "1 line" : std::to_string(keysBelowGroup) + " lines") + " not read).");

    const auto holds = [&found](std::string_view key) {
        return std::any_of(found.begin(), found.end(), [key](const KeyLine& k) { return k.key == key; });
    };
    // Only when the file holds one of the two sides; a DesignSizeOf that gives nothing means no
    // valid size.
    if ((holds("DesignWidth") || holds("DesignHeight")) && !core::DesignSizeOf(read))
        notes.push_back("DesignWidth × DesignHeight " + std::to_string(read.DesignWidth) + " × " +
                        std::to_string(read.DesignHeight) + " is no picture size (each side " +
                        Range(1, core::MaxDesignSide) + "): the look is not scaled.");
    // A 0 × 0 frame size is not reported.
    if ((holds("OutputWidth") || holds("OutputHeight")) && !core::RequestedOutputSize(read) &&
        (read.OutputWidth != 0 || read.OutputHeight != 0))
        notes.push_back("OutputWidth × OutputHeight " + std::to_string(read.OutputWidth) + " × " +
                        std::to_string(read.OutputHeight) + " is no frame size (each side " +
                        Range(1, core::MaxOutputSide) + "): the frames keep the picture's size.");
    // The default name stands in every file the window writes before a font is chosen.
    if (holds("FontName") && font && read.FontName != core::Settings().FontName) {
        // An empty answer means no face matches; an answer that differs from the name only in case
        // gives no note.
        const std::string drawn = font(read.FontName);
        if (drawn.empty())
            notes.push_back("No installed face matches FontName " + Quoted(read.FontName) +
                            ": the label is drawn in the default font.");
        else if (!SameIgnoringCase(drawn, read.FontName))
            notes.push_back("No installed face is named " + Quoted(read.FontName) + ": \"" + core::PrintableName(drawn) +
                            "\" is drawn instead.");
    }
    return notes;
}

// One note reads "1 mistake"; any other count, 0 too, takes the plural.
std::string SettingsNotesSummary(const std::vector<std::string>& notes) {
    return "Settings read with " + std::to_string(notes.size()) + (notes.size() == 1 ? " mistake" : " mistakes");
}

std::string SettingsNotesDetails(const std::string& path, const std::vector<std::string>& notes) {
    // The name's line ends in "\n" and each note starts with one, so a blank line stands between
    // the name and the notes.
    std::string details = "In the settings file \"" + core::PrintableName(path) + "\":\n";
    for (const std::string& note : notes) details += "\n" + note;
    return details;
}

std::vector<std::string> SettingsFileNotes(const std::string& path, const core::Settings& read) {
    std::string text;
    // Appends each block up to the limit and stops the reading once the limit is reached.
    const std::error_code error = ReadFileInBlocks(path, [&text](std::span<const std::uint8_t> block) {
        text.append(reinterpret_cast<const char*>(block.data()), std::min(block.size(), SettingsReportLimit - text.size()));
        return text.size() < SettingsReportLimit;
    });
    // A read failure gives no notes.
    if (error) return {};
    return SettingsNotes(text, read, [](std::string_view name) { return gfx::MatchedFontFamily(name); });
}

}  // namespace io
