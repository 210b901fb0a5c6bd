/*
 * Keeps the help rows of the main window's controls in one constant table and builds from them,
 * and from the settings fields' descriptions, the texts each control shows and tells assistive
 * technology. HelpFor finds a row by its exact name. ToolTipFor and AccessibleNameFor prefer the
 * row and otherwise fall back to the field that core::FieldByControl returns. ApplyControlHelp
 * goes through the table's names, then through the field controls that have no row, finds each by
 * objectName in the window, and sets its texts, a tooltip filter for drop-down lists and shortcuts
 * for buttons.
 */
#include "ui/control_help.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QHelpEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QToolTip>
#include <QWidget>

#include <cstring>
#include <vector>

#include "core/look/settings_fields.h"

namespace ui {
namespace {

// Controls of plain settings fields have no row unless the window adds something to the
// field's own description (core/look/settings_fields.h).
const ControlHelp Table[] = {
    {"LoadImageButton", nullptr, "Loads another picture; the look stays as it is", {"Ctrl+O", nullptr}},
    {"FontSizeSlider", nullptr, "The font size in points; the wheel over the picture changes it too", {nullptr, nullptr}},
    {"TextColorButton", "Text colour", "Chooses the text colour; Shift+click on the picture picks one from it",
     {nullptr, nullptr}},
    {"BackNoneOption", "No backdrop", "No backdrop behind the label", {nullptr, nullptr}},
    {"BackBoxOption", "Box backdrop",
     "A box of one colour behind the label; Ctrl+click on the picture, or its right-click menu, picks the colour",
     {nullptr, nullptr}},
    {"BackOutlineOption", "Outline backdrop",
     "An outline of one colour around the letters; Alt+click on the picture, or its right-click menu, picks the "
     "colour",
     {nullptr, nullptr}},
    {"BorderSlider", nullptr,
     "The box's margin or the outline's width, 0 to 10 pixels; Ctrl+wheel over the picture changes it",
     {nullptr, nullptr}},
    {"ExampleSlider", "Example", "Which label of the series the picture shows as the example", {nullptr, nullptr}},
    {"SizeCombo", "Frame size",
     "The size the files are written at: the picture's own, 1280 × 720, 1920 × 1080, or a size typed as "
     "1600x900 of the picture's shape; the picture is resampled and the label scaled to it, as the picture here shows",
     {nullptr, nullptr}},
    {"SettingsLoadButton", "Load settings", "Reads the look from a settings file", {"Ctrl+Shift+O", nullptr}},
    {"SettingsSaveButton", "Save settings", "Writes the look to a settings file", {"Ctrl+S", nullptr}},
    {"PreviewCanvas", "Preview", "The example as a list of pictures shows it, reduced", {nullptr, nullptr}},
    {"CreateButton", nullptr,
     "Writes the series into the folder \"Write into\" shows; while it runs, stops it (so does Escape)",
     {"Ctrl+Return", "Ctrl+Enter"}},
    {"OutputFolderField", "Write into",
     "Where the series is written: beside the picture, or the folder chosen for this session", {nullptr, nullptr}},
    {"OutputFolderButton", "Change where the series is written",
     "Writes the series beside the picture again, or into another folder", {nullptr, nullptr}},
    {"ColumnScrollBar", "Scroll the controls",
     "Scrolls the controls where the window is too short for them; so does the wheel over them", {nullptr, nullptr}},
    {"AboutButton", "About Stampello", "About this program", {"F1", nullptr}},
    {"MainCanvas", "Picture",
     "Click or drag: place the label. Shift, Ctrl or Alt+click: pick the text, box or outline colour. "
     "Right-drag: move the label. Right-click: positions and colour picks. Wheel: font size; Ctrl+wheel: "
     "border. Arrow keys: move the label one pixel, with Shift ten",
     {nullptr, nullptr}},
    {"Undo", nullptr, "Takes back the last change to the look", {"Ctrl+Z", nullptr}},
    {"Redo", nullptr, "Does again the change last taken back", {"Ctrl+Shift+Z", "Ctrl+Y"}},
};

}  // namespace

// The span takes its length from the array's type, so it covers every row.
std::span<const ControlHelp> ControlHelpTable() { return Table; }

const ControlHelp* HelpFor(const char* name) {
    // A linear search with strcmp: names must match exactly, case included, and `name` must not be
    // null.
    for (const ControlHelp& row : Table)
        if (std::strcmp(row.name, name) == 0) return &row;
    return nullptr;
}

QString KeysText(const ControlHelp& help) {
    QStringList keys;
    // Null key slots are skipped. Each key is parsed from the portable text and written in the
    // platform's native wording.
    for (const char* key : help.keys)
        if (key != nullptr) keys << QKeySequence(QString::fromLatin1(key)).toString(QKeySequence::NativeText);
    // Example: Redo's row gives "Ctrl+Shift+Z or Ctrl+Y" in native wording; a row with no keys
    // gives an empty string.
    return keys.join(QStringLiteral(" or "));
}

QString ToolTipOf(const ControlHelp& help) {
    QString tip = QString::fromUtf8(help.does);
    const QString keys = KeysText(help);
    // Example: the Create button's tooltip ends with " (Ctrl+Return or Ctrl+Enter)"; rows without
    // keys get no brackets.
    if (!keys.isEmpty()) tip += QStringLiteral(" (%1)").arg(keys);
    return tip;
}

QString ToolTipFor(const char* name) {
    const ControlHelp* help = HelpFor(name);
    // The field is looked up even when a row exists, because the settings-file line below is added
    // in both cases.
    const core::SettingsField* field = core::FieldByControl(name);
    QString tip;
    if (help != nullptr) {
        tip = ToolTipOf(*help);
    } else if (field != nullptr) {
        tip = QString::fromUtf8(field->description);
        // Only the first character is raised to upper case, which turns the field's description
        // into a tooltip sentence.
        if (!tip.isEmpty()) tip[0] = tip[0].toUpper();
    }
    // Runs after either branch: a field's control with its own row shows the row's text and then
    // its key.
    if (field != nullptr) tip += QStringLiteral("\nSettings file: %1").arg(QString::fromLatin1(field->key));
    return tip;
}

QString AccessibleNameFor(const char* name) {
    if (const ControlHelp* help = HelpFor(name); help != nullptr && help->title != nullptr)
        return QString::fromUtf8(help->title);
    // A field lends its title only when its controlName equals `name`. A row with a null title and
    // no such field gives an empty name, so the control keeps its own text.
    if (const core::SettingsField* field = core::FieldByControl(name); field != nullptr && field->controlName != nullptr &&
                                                                       std::strcmp(field->controlName, name) == 0)
        return QString::fromUtf8(field->title);
    return QString();
}

namespace {

// Shows a list's tooltip with the entry shown in full, as it is when the tooltip opens: the
// box may be too narrow for the entry, and the window sets entries without any signal.
class CurrentEntryTip : public QObject {
public:
    // Parented to the list, so it is deleted along with it.
    explicit CurrentEntryTip(QComboBox& list) : QObject(&list), list_(list) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only tooltip events of this list are taken; every other event passes through.
        if (watched != &list_ || event->type() != QEvent::ToolTip) return false;
        // The text is built when the tooltip opens, so it shows the entry that is current at that
        // moment, even one set without a signal. Returning true stops the list's own tooltip.
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), ToolTipWithEntry(list_), &list_);
        return true;
    }

private:
    QComboBox& list_;
};

}  // namespace

QString ToolTipWithEntry(const QComboBox& list) {
    // With no entry selected (index −1), only the list's own tooltip is shown.
    if (list.currentIndex() < 0) return list.toolTip();
    // Example: the frame size list showing "1920 × 1080" gives its row's tooltip, a line break,
    // then "1920 × 1080".
    return list.toolTip() + QStringLiteral("\n") + list.currentText();
}

void ApplyControlHelp(QWidget& window) {
    std::vector<const char*> names;
    for (const ControlHelp& row : Table) names.push_back(row.name);
    for (const core::SettingsField& field : core::SettingsFields())
        if (field.controlName != nullptr && HelpFor(field.controlName) == nullptr) names.push_back(field.controlName);
    for (const char* name : names) {
        // findChild searches all descendants by objectName; a name with no such child gets no
        // tooltip, name or shortcut.
        auto* control = window.findChild<QWidget*>(QString::fromLatin1(name));
        if (control == nullptr) continue;
        const QString tip = ToolTipFor(name);
        control->setToolTip(tip);
        // The accessible description turns each line break into ". ", so the text reads as
        // sentences on one line.
        control->setAccessibleDescription(QString(tip).replace(QLatin1Char('\n'), QStringLiteral(". ")));
        if (const QString title = AccessibleNameFor(name); !title.isEmpty()) control->setAccessibleName(title);
        if (auto* list = qobject_cast<QComboBox*>(control)) list->installEventFilter(new CurrentEntryTip(*list));
        const ControlHelp* row = HelpFor(name);
        auto* button = qobject_cast<QAbstractButton*>(control);
        // Shortcuts go only to controls that are buttons and have a row; field-only controls and
        // other widgets get none.
        if (button == nullptr || row == nullptr) continue;
        for (const char* key : row->keys) {
            if (key == nullptr) continue;
            // Each shortcut belongs to the window, so it fires wherever the focus is within the
            // window and clicks the button as a mouse click would.
            auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(key)), &window);
            QObject::connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
        }
    }
}

}  // namespace ui
