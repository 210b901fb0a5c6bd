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

namespace ui {
namespace {

const ControlHelp Table[] = {
    {"LoadImageButton", "Loads another picture; the look stays as it is", {"Ctrl+O", nullptr}},
    {"FontCombo", "The label's font", {nullptr, nullptr}},
    {"FontSizeSlider", "The font size in points; the wheel over the picture changes it too", {nullptr, nullptr}},
    {"TextColorButton", "Chooses the text colour; Shift+click on the picture picks one from it", {nullptr, nullptr}},
    {"BackNoneOption", "No backdrop behind the label", {nullptr, nullptr}},
    {"BackBoxOption",
     "A box of one colour behind the label; Ctrl+click on the picture, or its right-click menu, picks the colour",
     {nullptr, nullptr}},
    {"BackOutlineOption",
     "An outline of one colour around the letters; Alt+click on the picture, or its right-click menu, picks the "
     "colour",
     {nullptr, nullptr}},
    {"BorderSlider", "The box's margin or the outline's width, 0 to 10 pixels; Ctrl+wheel over the picture changes it",
     {nullptr, nullptr}},
    {"AlphaSlider", "How solid the label is, from 0 (not drawn) to 255 (solid)", {nullptr, nullptr}},
    {"AnchorCombo", "Which point of the label stands on the anchor point", {nullptr, nullptr}},
    {"RangeStartSpin", "The first number of the series", {nullptr, nullptr}},
    {"RangeStopSpin", "The last number of the series", {nullptr, nullptr}},
    {"ZeroSlider", "The fewest digits a number has; shorter ones get leading zeros", {nullptr, nullptr}},
    {"PreTextField", "Text before the number", {nullptr, nullptr}},
    {"SufTextField", "Text after the number", {nullptr, nullptr}},
    {"LastTextField", "The label of the series' last file, written after the numbers", {nullptr, nullptr}},
    {"ExampleSlider", "Which label of the series the picture shows as the example", {nullptr, nullptr}},
    {"FormatCombo", "The format of the files written", {nullptr, nullptr}},
    {"SettingsLoadButton", "Reads the look from a settings file", {"Ctrl+Shift+O", nullptr}},
    {"SettingsSaveButton", "Writes the look to a settings file", {"Ctrl+S", nullptr}},
    {"HudCheckBox", "Shows the watched label and the duration badge over the example", {nullptr, nullptr}},
    {"PreviewCanvas", "The example as a list of pictures shows it, reduced", {nullptr, nullptr}},
    {"CreateButton", "Writes the series into the picture's folder; while it runs, stops it (so does Escape)",
     {"Ctrl+Return", "Ctrl+Enter"}},
    {"AboutButton", "About this program", {"F1", nullptr}},
    {"MainCanvas",
     "Click or drag: place the label. Shift, Ctrl or Alt+click: pick the text, box or outline colour. "
     "Right-drag: move the label. Right-click: positions and colour picks. Wheel: font size; Ctrl+wheel: "
     "border. Arrow keys: move the label one pixel, with Shift ten",
     {nullptr, nullptr}},
    {"Undo", "Takes back the last change to the look", {"Ctrl+Z", nullptr}},
    {"Redo", "Does again the change last taken back", {"Ctrl+Shift+Z", "Ctrl+Y"}},
};

}  // namespace

std::span<const ControlHelp> ControlHelpTable() { return Table; }

const ControlHelp* HelpFor(const char* name) {
    for (const ControlHelp& row : Table)
        if (std::strcmp(row.name, name) == 0) return &row;
    return nullptr;
}

QString KeysText(const ControlHelp& help) {
    QStringList keys;
    for (const char* key : help.keys)
        if (key != nullptr) keys << QKeySequence(QString::fromLatin1(key)).toString(QKeySequence::NativeText);
    return keys.join(QStringLiteral(" or "));
}

QString ToolTipOf(const ControlHelp& help) {
    QString tip = QString::fromUtf8(help.does);
    const QString keys = KeysText(help);
    if (!keys.isEmpty()) tip += QStringLiteral(" (%1)").arg(keys);
    return tip;
}

namespace {

// Shows a list's tooltip with the entry shown in full, as it is when the tooltip opens: the
// box may be too narrow for the entry, and the window sets entries without any signal.
class CurrentEntryTip : public QObject {
public:
    explicit CurrentEntryTip(QComboBox& list) : QObject(&list), list_(list) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &list_ || event->type() != QEvent::ToolTip) return false;
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), ToolTipWithEntry(list_), &list_);
        return true;
    }

private:
    QComboBox& list_;
};

}  // namespace

QString ToolTipWithEntry(const QComboBox& list) {
    if (list.currentIndex() < 0) return list.toolTip();
    return list.toolTip() + QStringLiteral("\n") + list.currentText();
}

void ApplyControlHelp(QWidget& window) {
    for (const ControlHelp& row : Table) {
        auto* control = window.findChild<QWidget*>(QString::fromLatin1(row.name));
        if (control == nullptr) continue;
        const QString tip = ToolTipOf(row);
        control->setToolTip(tip);
        if (auto* list = qobject_cast<QComboBox*>(control)) list->installEventFilter(new CurrentEntryTip(*list));
        auto* button = qobject_cast<QAbstractButton*>(control);
        if (button == nullptr) continue;
        for (const char* key : row.keys) {
            if (key == nullptr) continue;
            auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(key)), &window);
            QObject::connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
        }
    }
}

}  // namespace ui
