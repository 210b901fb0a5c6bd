#pragma once
// Every way the running window ends keeps the look.
//
// The user's close: the window saves, asking when the save fails (ui/save_at_close.h);
// once it has closed the recovery file is removed and ended(0) is emitted.
//
// An ending signal (endBySignal, from a SignalWatch): nobody is there to answer, so the
// window winds down by itself. A running series is asked to stop and ends between frames,
// removing its temporary files; an open modal dialog or popup menu is dismissed as if
// cancelled; then the look is saved to the default settings file without a question. When
// that save fails, the recovery file is brought up to date and left for the next start;
// otherwise it is removed. The window hides and ended(signal) is emitted: the receiver
// ends the program by that signal (core::EndBySignal) once the event loop has returned.
// Further signals meanwhile change nothing.
//
// A session manager's request to save (commit data, save state): the look is saved to the
// default settings file at once, the recovery file brought up to date when that fails; the
// window stays.
//
// The window, the Studio and the recovery are not owned and must outlive this object.

#include <QObject>
#include <QTimer>

#include "ui/look_recovery.h"
#include "ui/main_window.h"
#include "ui/studio.h"

namespace ui {

class WindowEnding : public QObject {
    Q_OBJECT

public:
    // Listens to the session manager of the running application, if any. `pollMs` is how
    // often a winding down looks whether the series and the dialogs have ended.
    WindowEnding(MainWindow& window, Studio& studio, LookRecovery& recovery, int pollMs = 20);

    void endBySignal(int signal);
    void saveForSession();

signals:
    // The window has ended: by `signal`, or 0 when the user closed it.
    void ended(int signal);

private:
    // One step of winding down; the last one saves and ends.
    void windDown();

    MainWindow& window_;
    Studio& studio_;
    LookRecovery& recovery_;
    QTimer poll_;
    int signal_ = 0;
};

}  // namespace ui
