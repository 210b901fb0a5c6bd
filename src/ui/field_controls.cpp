/*
 * Binds each settings row that names a plain control to the widget with that objectName and keeps
 * the two in step. The constructor walks the field table once and connects each found control's
 * user signal. fillLists and show later fill and set the controls with signals blocked, so only
 * user input reaches those handlers. Each user change goes through onUser, which hands the record
 * write and the changed callback to changeLook as one history step.
 */
#include "ui/field_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QWidget>

#include <algorithm>
#include <limits>

#include "ui/font_combo.h"
#include "ui/legible_controls.h"
#include "ui/look_editing.h"

namespace ui {
namespace {

using core::FieldControl;
using core::SettingsField;

// Saturates rather than wraps: a bound of 5000000000 becomes 2147483647, so a 64-bit range still
// gives Qt widgets a usable int.
int ClampToInt(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

QString Decimal(std::int64_t value) { return QString::number(static_cast<qlonglong>(value)); }

// Rows with no control or a custom one are left to the window's own handlers and are never bound.
bool Bound(const SettingsField& field) {
    return field.control != FieldControl::None && field.control != FieldControl::Custom;
}

// A null name gives null without searching, so rows lacking a control or value label are simply
// skipped by callers.
template <typename Control>
Control* Find(const QWidget& window, const char* name) {
    return name != nullptr ? window.findChild<Control*>(QString::fromLatin1(name)) : nullptr;
}

}  // namespace

FieldControls::FieldControls(QWidget& window, core::Settings& record, LookEditing& editing, ChangeLook changeLook,
                             std::function<void(const core::SettingsField&)> changed)
    : QObject(&window),
      window_(window),
      record_(record),
      editing_(editing),
      changeLook_(std::move(changeLook)),
      changed_(std::move(changed)) {
    for (const SettingsField& field : core::SettingsFields())
        if (Bound(field)) bind(field);
}

template <typename Handler>
void FieldControls::onUser(const core::SettingsField& field, const core::LookAction& action, Handler write) {
    // The write and changed_ run only when changeLook_ calls this wrapper, so the record change
    // and the window's redraw happen as part of that one step.
    changeLook_(action, [this, write, &field] {
        write();
        changed_(field);
    });
}

void FieldControls::bind(const SettingsField& field) {
    using enum core::LookActionKind;
    // A row without a range gives 0..0, so a slider or spin bound from it can hold only 0.
    const int low = field.range ? ClampToInt(field.range->first) : 0;
    const int high = field.range ? ClampToInt(field.range->second) : 0;
    switch (field.control) {
        case FieldControl::Slider: {
            auto* slider = Find<QSlider>(window_, field.controlName);
            auto* label = Find<QLabel>(window_, field.valueLabelName);
            if (slider == nullptr || label == nullptr) return;
            {
                // Setting the range may clamp the current value; blocked so that clamp raises no
                // valueChanged to be recorded as a user step.
                const QSignalBlocker quiet(slider);
                slider->setRange(low, high);
                // Ticks are spaced only when the layout asked for them, and the interval depends
                // on the slider's width at bind time.
                if (slider->tickPosition() != QSlider::NoTicks)
                    slider->setTickInterval(ReadableTickInterval(low, high, slider->width()));
            }
            connect(slider, &QSlider::sliderPressed, &editing_, &LookEditing::startDrag);
            // While the handle is held, each value joins the drag begun at sliderPressed;
            // otherwise arrow or page keys moved it.
            connect(slider, &QSlider::valueChanged, this, [this, slider, label, &field] {
                const core::LookAction action =
                    slider->isSliderDown() ? editing_.dragOf(slider) : editing_.actionOf(Keys, slider);
                onUser(field, action, [this, slider, label, &field] {
                    record_.*field.integer = slider->value();
                    // The label shows the value as stored in the record, read back after the
                    // write.
                    label->setText(Decimal(record_.*field.integer));
                });
            });
            return;
        }
        case FieldControl::Spin: {
            auto* spin = Find<QSpinBox>(window_, field.controlName);
            if (spin == nullptr) return;
            {
                const QSignalBlocker quiet(spin);
                spin->setRange(low, high);
            }
            connect(spin, &QSpinBox::valueChanged, this, [this, spin, &field] {
                onUser(field, editing_.actionOf(Typing, spin), [this, spin, &field] { record_.*field.integer = spin->value(); });
            });
            return;
        }
        case FieldControl::TextField: {
            auto* edit = Find<QLineEdit>(window_, field.controlName);
            if (edit == nullptr) return;
            // textEdited comes only from user edits, not from setText, so show never writes the
            // record back.
            connect(edit, &QLineEdit::textEdited, this, [this, edit, &field] {
                onUser(field, editing_.actionOf(Typing, edit),
                       [this, edit, &field] { record_.*field.text = edit->text().toStdString(); });
            });
            return;
        }
        case FieldControl::ItemList:
        case FieldControl::FontList: {
            auto* list = Find<QComboBox>(window_, field.controlName);
            if (list == nullptr) return;
            // activated comes only from a user's pick, not from setCurrentIndex in show.
            connect(list, &QComboBox::activated, this, [this, list, &field] {
                onUser(field, editing_.actionOf(Choice, list), [this, list, &field] {
                    // A row with an integer member stores the entry's position; otherwise the
                    // entry's text, as for the font list.
                    if (field.integer != nullptr)
                        record_.*field.integer = list->currentIndex();
                    else
                        record_.*field.text = list->currentText().toStdString();
                });
            });
            return;
        }
        case FieldControl::CheckBox: {
            auto* box = Find<QCheckBox>(window_, field.controlName);
            if (box == nullptr) return;
            // clicked, unlike toggled, is not raised by setChecked, so show does not loop back
            // into the record.
            connect(box, &QCheckBox::clicked, this, [this, box, &field] {
                onUser(field, editing_.actionOf(Choice, box),
                       [this, box, &field] { record_.*field.integer = box->isChecked() ? 1 : 0; });
            });
            return;
        }
        case FieldControl::None:
        case FieldControl::Custom:
            return;
    }
}

void FieldControls::fillLists(const std::vector<std::string>& fontNames) {
    for (const SettingsField& field : core::SettingsFields()) {
        // Any row whose control name finds a combo box gets its popup widened; only font and item
        // rows get entries.
        auto* list = Find<QComboBox>(window_, field.controlName);
        if (list == nullptr) continue;
        const QSignalBlocker quiet(list);
        if (field.control == FieldControl::FontList) FillFontCombo(*list, fontNames);
        if (field.control == FieldControl::ItemList) {
            for (const char* item : field.items) list->addItem(QString::fromUtf8(item));
            // Adding to an empty combo selects its first entry; cleared so nothing shows until
            // show sets the record's index.
            list->setCurrentIndex(-1);
        }
        WidenPopupToEntries(*list);
    }
}

void FieldControls::show(const SettingsField& field) const {
    switch (field.control) {
        case FieldControl::Slider:
            if (auto* slider = Find<QSlider>(window_, field.controlName)) {
                const QSignalBlocker quiet(slider);
                // Clamped to the row's range, then to int: a stored 500 on a 0..255 row puts the
                // handle at 255 while the label still reads 500.
                slider->setValue(ClampToInt(std::clamp(record_.*field.integer, field.range->first, field.range->second)));
            }
            if (auto* label = Find<QLabel>(window_, field.valueLabelName)) label->setText(Decimal(record_.*field.integer));
            return;
        case FieldControl::Spin:
            if (auto* spin = Find<QSpinBox>(window_, field.controlName)) {
                const QSignalBlocker quiet(spin);
                spin->setValue(ClampToInt(record_.*field.integer));
            }
            return;
        case FieldControl::TextField:
            if (auto* edit = Find<QLineEdit>(window_, field.controlName)) {
                const QSignalBlocker quiet(edit);
                edit->setText(QString::fromStdString(record_.*field.text));
            }
            return;
        case FieldControl::ItemList:
            if (auto* list = Find<QComboBox>(window_, field.controlName)) {
                const QSignalBlocker quiet(list);
                const std::int64_t index = record_.*field.integer;
                // An index outside the list, such as 7 on a five-entry list or a negative one,
                // selects nothing.
                list->setCurrentIndex(index >= 0 && index < list->count() ? static_cast<int>(index) : -1);
            }
            return;
        case FieldControl::FontList:
            // SelectFontByName blocks the combo's signals itself.
            if (auto* list = Find<QComboBox>(window_, field.controlName)) SelectFontByName(*list, record_.*field.text);
            return;
        case FieldControl::CheckBox:
            if (auto* box = Find<QCheckBox>(window_, field.controlName)) {
                const QSignalBlocker quiet(box);
                box->setChecked(record_.*field.integer != 0);
            }
            return;
        case FieldControl::None:
        case FieldControl::Custom:
            return;
    }
}

void FieldControls::show(std::string_view key) const {
    if (const SettingsField* field = core::FieldByKey(key)) show(*field);
}

void FieldControls::showAll() const {
    for (const SettingsField& field : core::SettingsFields()) show(field);
}

std::vector<std::pair<QLabel*, QString>> FieldControls::widestValueTexts() const {
    std::vector<std::pair<QLabel*, QString>> widest;
    for (const SettingsField& field : core::SettingsFields()) {
        auto* label = Find<QLabel>(window_, field.valueLabelName);
        if (label == nullptr) continue;
        // The longer decimal wins: a range of -1000..50 gives "-1000"; on a tie the high end is
        // used.
        const QString low = Decimal(field.range->first);
        const QString high = Decimal(field.range->second);
        widest.emplace_back(label, high.size() >= low.size() ? high : low);
    }
    return widest;
}

}  // namespace ui
