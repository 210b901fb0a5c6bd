#include "ui/font_combo.h"

#include <QSignalBlocker>

#include "gfx/font_families.h"

namespace ui {

void FillFontCombo(QComboBox& combo, const std::vector<std::string>& names) {
    const QSignalBlocker blocker(combo);
    // Adding to an empty combo would select its first entry; the selection comes from the
    // settings file instead.
    const int selected = combo.currentIndex();
    for (const std::string& name : names) {
        combo.addItem(QString::fromStdString(name));
    }
    combo.setCurrentIndex(selected);
}

void SelectFontByName(QComboBox& combo, const std::string& name) {
    const QSignalBlocker blocker(combo);
    // The box shows its placeholder text while no entry is selected.
    combo.setPlaceholderText(QString());
    if (name.empty()) {
        combo.setCurrentIndex(-1);
        return;
    }
    const QString wanted = QString::fromStdString(name);
    for (int index = 0; index < combo.count(); ++index) {
        if (combo.itemText(index).compare(wanted, Qt::CaseInsensitive) == 0) {
            combo.setCurrentIndex(index);
            return;
        }
    }
    combo.setCurrentIndex(-1);
    combo.setPlaceholderText(UnlistedFontText(name, gfx::MatchedFontFamily(name)));
}

QString UnlistedFontText(const std::string& name, const std::string& drawn) {
    const QString shown = QString::fromStdString(name);
    if (drawn.empty() || drawn == name) return shown;
    return shown + QStringLiteral(" \u2192 ") + QString::fromStdString(drawn);
}

}  // namespace ui
