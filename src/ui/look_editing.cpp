/*
 * Sends every change of the look through change(), which copies the record before the write and
 * hands the before state, the after state, an action name and a time to LookHistory. An action
 * name combines a kind, a place and a drag count. Controls get places from 1 upward in the order
 * they are first asked about, and the canvas uses its own negative places. drags_ tells presses
 * apart, so that the movement after a press joins one step. Undo and redo are QShortcuts on the
 * window, bound to the keys the help table lists. An event filter on the text and spin fields lets
 * those keys through to the window, and restore() pauses the history while the controls are reset.
 */
#include "ui/look_editing.h"

#include <QAbstractSpinBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>
#include <QWidget>

#include <utility>

#include "ui/control_help.h"

namespace ui {
namespace {

// Places of the canvas's own actions, apart from every control's (which count from 1).
enum CanvasPlace : int { CanvasPointer = -1, CanvasFontSize = -2, CanvasBorder = -3, CanvasKeys = -4 };

// Null entries in the help table's key list are skipped. A name with no help entry gives no keys,
// so no shortcut is made for it and the filter lets nothing past.
QList<QKeySequence> KeysOf(const char* name) {
    QList<QKeySequence> keys;
    if (const ControlHelp* help = HelpFor(name))
        for (const char* key : help->keys)
            if (key != nullptr) keys << QKeySequence(QString::fromLatin1(key));
    return keys;
}

}  // namespace

LookEditing::LookEditing(QWidget& window, core::Settings& record, std::function<void()> showRecord,
                         Clock clock)
    : QObject(&window),
      record_(record),
      showRecord_(std::move(showRecord)),
      clock_(std::move(clock)) {
    // Every key listed for a name gets its own shortcut, bound to the matching member function.
    for (const auto& [name, act] : {std::pair{"Undo", &LookEditing::undo}, std::pair{"Redo", &LookEditing::redo}}) {
        for (const QKeySequence& key : KeysOf(name)) {
            // The shortcut is a child of the window, so the window owns it and deletes it with
            // itself.
            auto* shortcut = new QShortcut(key, &window);
            connect(shortcut, &QShortcut::activated, this, act);
        }
    }
    // Only the text and spin fields that exist now get the filter. A field made after this
    // constructor would keep its own handling of the undo keys.
    for (QWidget* field : window.findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(field) != nullptr || qobject_cast<QAbstractSpinBox*>(field) != nullptr)
            field->installEventFilter(this);
    }
}

void LookEditing::change(const core::LookAction& action, const std::function<void()>& write) {
    // The copy is taken before write() runs, so the history receives both states of one action.
    const core::Settings before = record_;
    write();
    // clock_ defaults to HistoryClock::now. Passing another clock sets the times the history sees.
    history_.Record(before, record_, action, clock_());
}

int LookEditing::placeOf(const QObject* control) {
    const auto found = places_.constFind(control);
    if (found != places_.constEnd()) return *found;
    // The first control asked about gets 1, the second 2, and so on. The same pointer always gets
    // its first place back, and entries are never removed.
    const int place = static_cast<int>(places_.size()) + 1;
    places_.insert(control, place);
    return place;
}

core::LookAction LookEditing::actionOf(core::LookActionKind kind, const QObject* control) {
    return core::LookAction{kind, placeOf(control), 0};
}

core::LookAction LookEditing::dragOf(const QObject* control) {
    // Movements carrying the same drag count name the same action, which lets them join one step.
    return core::LookAction{core::LookActionKind::Drag, placeOf(control), drags_};
}

core::LookAction LookEditing::canvasAction(const core::CanvasEvent& event) {
    using core::CanvasEventKind;
    using core::LookActionKind;
    switch (event.kind) {
        case CanvasEventKind::LeftPressed:
        case CanvasEventKind::RightPressed:
            // A press first starts a new drag, so its count differs from the movement of the drag
            // before it.
            startDrag();
            return {LookActionKind::Drag, CanvasPointer, drags_};
        case CanvasEventKind::PointerMoved:
        case CanvasEventKind::RightReleased:
            // Movement and a right release carry the current count and join the press's step.
            return {LookActionKind::Drag, CanvasPointer, drags_};
        case CanvasEventKind::WheelTurned:
            // Turning the wheel with Alt or Control changes the border; without them it changes
            // the font size. The two get separate places, so they never merge into one step.
            return {LookActionKind::Wheel, event.alt || event.control ? CanvasBorder : CanvasFontSize, 0};
        case CanvasEventKind::ArrowKey:
            return {LookActionKind::Keys, CanvasKeys, 0};
    }
    // A kind not handled above gets a default-constructed action.
    return {};
}

void LookEditing::restore(const core::Settings& record) {
    // Showing the record sets controls without signals; should one slip through, the pause
    // keeps it from becoming a step.
    const core::LookHistory::Pause quiet(history_);
    record_ = record;
    showRecord_();
}

void LookEditing::undo() {
    // An empty optional, when there is nothing to undo, changes nothing.
    if (const std::optional<core::Settings> before = history_.Undo()) restore(*before);
}

void LookEditing::redo() {
    if (const std::optional<core::Settings> after = history_.Redo()) restore(*after);
}

bool LookEditing::eventFilter(QObject* watched, QEvent* event) {
    // Only ShortcutOverride is examined. All other events go to the base class.
    if (event->type() != QEvent::ShortcutOverride) return QObject::eventFilter(watched, event);
    // A pressed key combination is compared as a whole key sequence with the sequences listed for
    // Undo and Redo.
    const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
    for (const char* name : {"Undo", "Redo"})
        if (KeysOf(name).contains(pressed)) return true;  // not accepted: the window's shortcut runs
    // Other keys are left to the field, which can claim them as it normally would.
    return false;
}

}  // namespace ui
