#pragma once
// The main window's controls bound to the settings fields they show, from the one table of
// fields (core/look/settings_fields.h): each row that names a control of a plain kind (slider with
// its value label, numeric field, text field, drop-down list, check box, font list) is found
// in the window by objectName, given the row's range, set from the record without raising
// an event, and writes the record back when the user changes it. The colour button, the
// backdrop options and the canvas keep the window's own handlers.
//
// A user's change runs through the window's `changeLook`, into the look's history, as one step of the kind its
// control makes: a drag of a slider's handle, key presses, typing or a choice. After a change, `changed` runs with the field's row (the window
// redraws a field the frame shows).
//
// The window, the record and the editing are not owned and must outlive this object.

#include <QObject>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/look/look_history.h"
#include "core/look/settings.h"
#include "core/look/settings_fields.h"

class QLabel;
class QWidget;

namespace ui {

class LookEditing;

class FieldControls : public QObject {
public:
    // How the window changes the look: runs the write as a step of the history.
    using ChangeLook = std::function<void(const core::LookAction&, const std::function<void()>&)>;

    FieldControls(QWidget& window, core::Settings& record, LookEditing& editing, ChangeLook changeLook,
                  std::function<void(const core::SettingsField&)> changed);

    // Fills the font list with `fontNames` (UTF-8, in list order) and each drop-down list of
    // entries with its row's entries in index order, selecting nothing.
    void fillLists(const std::vector<std::string>& fontNames);

    // Sets the control of `field` (and its value label) from the record, raising no event. A
    // value outside the control's range shows what the control can; a value label shows the
    // value itself.
    void show(const core::SettingsField& field) const;
    void show(std::string_view key) const;
    void showAll() const;

    // The widest text each value label shows within its slider's range, for fitting the
    // window's font: pairs of the label and its text.
    std::vector<std::pair<QLabel*, QString>> widestValueTexts() const;

private:
    void bind(const core::SettingsField& field);
    template <typename Handler>
    void onUser(const core::SettingsField& field, const core::LookAction& action, Handler write);

    QWidget& window_;
    core::Settings& record_;
    LookEditing& editing_;
    ChangeLook changeLook_;
    std::function<void(const core::SettingsField&)> changed_;
};

}  // namespace ui
