#pragma once
// The one table of what each control of the main window does, what assistive technology
// calls it and which keys reach it; controls of settings fields add their field's row. The
// tooltips, the accessible names and descriptions, the window's shortcuts and the README's
// list of keys are all read from it, so they say the same.
//
// A row names a control by its objectName, or a window-wide action ("Undo", "Redo") that
// has no control. Keys are in QKeySequence's portable text ("Ctrl+Shift+O"); a row has up
// to two key sequences, or none.

#include <QString>

#include <array>
#include <span>

class QComboBox;
class QWidget;

namespace ui {

struct ControlHelp {
    const char* name;
    // What assistive technology calls the control; nullptr: its settings field's title, else
    // its own text.
    const char* title;
    const char* does;  // one sentence, the tooltip's first line
    std::array<const char*, 2> keys;
};

// Every row: each control of the main window whose help is more than its settings field's
// description (core/look/settings_fields.h), then the window-wide actions.
std::span<const ControlHelp> ControlHelpTable();

// The row of `name`; nullptr when there is none.
const ControlHelp* HelpFor(const char* name);

// "Ctrl+Shift+Z or Ctrl+Y", in the platform's own wording for the keys; empty when none.
QString KeysText(const ControlHelp& help);

// A row's tooltip: what it does, and its keys in brackets when it has any.
QString ToolTipOf(const ControlHelp& help);

// The tooltip of the control named `name`: its row's tooltip, else its settings field's
// description; for a field's control, then a line naming the field's key in the settings file.
// Empty for a control with neither.
QString ToolTipFor(const char* name);

// The accessible name of the control named `name` (its row's title, else its field's title);
// empty where the control's own text names it.
QString AccessibleNameFor(const char* name);

// A list's tooltip as it shows: its row's text, then the entry shown, in full.
QString ToolTipWithEntry(const QComboBox& list);

// Gives each control of `window` its tooltip (ToolTipFor), the same text as its accessible
// description and its accessible name (AccessibleNameFor), and each row with a button and keys
// a window-wide shortcut that clicks the button (a disabled button ignores it). A drop-down
// list's tooltip, when it shows, also carries the entry shown, in full (ToolTipWithEntry).
void ApplyControlHelp(QWidget& window);

}  // namespace ui
