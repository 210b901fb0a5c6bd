#include "ui/font_combo.h"

#include <QSignalBlocker>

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
}

}  // namespace ui
