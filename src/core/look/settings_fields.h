#pragma once
// Every field of the settings record, declared once: its key in the settings file, how it
// is stored, the range the window's control gives it, the control that shows it, a short
// title and a one-line description. The settings file, the window's controls, the command
// line's help, the manual page, the tooltips and the README all read this table, so they
// can never disagree on a key, its order, its range or what it means.
//
// A new field is one more row (and one more member of core::Settings): the file then writes
// it after the rows above it, and a control named in the row binds to it by itself.
// Rows are in the order the settings file writes them. Pure data; no Qt.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "core/look/settings.h"

namespace core {

// The kind of control that shows a field; the window binds each kind the same way.
enum class FieldControl {
    None,      // no control of its own: the canvas places it (xText, yText)
    Custom,    // the window's own handlers: a colour button, the backdrop options
    FontList,  // a drop-down list of face names; the field is the name
    Slider,    // a slider with a value label beside it showing the field
    Spin,      // a numeric field
    TextField, // a single-line text field
    ItemList,  // a drop-down list of `items`; the field is the index of the entry shown
    CheckBox,  // 0 clear, 1 checked
};

struct SettingsField {
    const char* key;
    // Exactly one of the two is set: an integer or a UTF-8 text.
    std::int64_t Settings::*integer = nullptr;
    std::string Settings::*text = nullptr;
    // The range the control gives the field (a file may hold any value); none for texts
    // and for fields without a control of their own.
    std::optional<std::pair<std::int64_t, std::int64_t>> range = std::nullopt;
    FieldControl control = FieldControl::None;
    // The control's objectName in the main window, and that of a slider's value label.
    const char* controlName = nullptr;
    const char* valueLabelName = nullptr;
    // The entries of an ItemList, in index order.
    std::span<const char* const> items = {};
    // Whether the example frame shows the field: a change in the window then redraws it.
    bool drawn = true;
    // A few words naming the field as a person would ("Font size"): the control's
    // accessible name.
    const char* title = "";
    // One line, lower case first, no full stop: what the key means.
    const char* description = "";
    // How the default is said where the record's default is not it ("the picture's
    // centre"); nullptr: the record's default value.
    const char* defaultWords = nullptr;
    // For the program's own keys after the 17 of the file: whether a record says something
    // in this field, so that the file holds the key (a look that never met a picture writes
    // the 17 lines alone). nullptr for the 17, which are always written.
    bool (*written)(const Settings&) = nullptr;
};

// Every field, in file order: the 17 keys of the file, then the program's own.
std::span<const SettingsField> SettingsFields();

// The row of `key` (exact spelling); nullptr when there is none.
const SettingsField* FieldByKey(std::string_view key);

// The row whose control or value label is named `controlName`; nullptr when none.
const SettingsField* FieldByControl(std::string_view controlName);

// The default as the help says it: defaultWords, else the value of a default record in
// decimal, else "empty" for an empty text.
std::string DefaultWords(const SettingsField& field);

// What the help says of a key, in one line: the description, then in brackets the window's
// range where there is one and the default: "margin of the box, or width of the outline, in
// pixels (0 to 10 in the window; default 2)".
std::string KeyHelp(const SettingsField& field);

// The entries of the anchor and format lists, in index order.
std::span<const char* const> AnchorItems();
std::span<const char* const> FormatItems();

}  // namespace core
