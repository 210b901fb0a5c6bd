#pragma once
// The one way the main window changes the look: every user action that writes the settings
// record runs through change(), which records what it did in the history of the look
// (core/look/look_history.h). Ctrl+Z undoes a step, Ctrl+Shift+Z or Ctrl+Y redoes one (the keys
// come from the window's help table), also while a text field has the focus: the field's own
// undo would make a step of its own.
//
// Showing an undone record raises no step: the history is paused meanwhile. (While a series
// is being written no input reaches the window's handlers: ui/series_gate.h.)
//
// The window, the record and the function are not owned and must outlive this object,
// which is a child of the window.

#include <QHash>
#include <QObject>

#include <cstdint>
#include <functional>

#include "core/look/look_history.h"
#include "core/look/settings.h"
#include "core/view/canvas_control.h"

class QWidget;

namespace ui {

class LookEditing : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<core::HistoryClock::time_point()>;

    // `showRecord` shows the whole record in the controls and redraws.
    LookEditing(QWidget& window, core::Settings& record, std::function<void()> showRecord,
                Clock clock = core::HistoryClock::now);

    // Runs `write`, which changes the record for `action`, and records the change as a step
    // (or as part of the step before, as the history's rules say).
    void change(const core::LookAction& action, const std::function<void()>& write);

    // What a control's own action is named in the history: `kind` in the place of `control`.
    core::LookAction actionOf(core::LookActionKind kind, const QObject* control);
    // A press starts a drag: the movement after it, up to the next press, joins one step.
    void startDrag() { ++drags_; }
    // Movement of `control`'s drag that started last.
    core::LookAction dragOf(const QObject* control);
    // What a canvas event is named in the history.
    core::LookAction canvasAction(const core::CanvasEvent& event);

    void undo();
    void redo();

    const core::LookHistory& history() const { return history_; }

protected:
    // Lets the undo and redo keys past text and spin fields to the window.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int placeOf(const QObject* control);
    void restore(const core::Settings& record);

    core::Settings& record_;
    std::function<void()> showRecord_;
    Clock clock_;
    core::LookHistory history_;
    QHash<const QObject*, int> places_;
    std::uint64_t drags_ = 0;
};

}  // namespace ui
