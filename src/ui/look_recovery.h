#pragma once
// The recovery file of the running window (core/session/recovery_rules.h, io/recovery_file.h):
// while the window runs, every change of the look reaches the recovery file within about a
// second; a run of changes inside that second is written once, as it stands at the end.
// The settings file itself is written only when the window ends.
//
// At start, offerRestore() offers the look a window that ended without closing kept for
// the same settings file, when it is newer than that file: "Restore" (the default) makes
// it the look, as one step that Ctrl+Z undoes; "Discard" keeps the look. Either way the
// offered file is removed.
//
// The window, the Studio and the messages are not owned and must outlive this object,
// which is a child of the window.

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <filesystem>
#include <optional>

#include "core/look/settings.h"
#include "core/words/user_messages.h"
#include "io/recovery_file.h"
#include "ui/main_window.h"
#include "ui/studio.h"

namespace ui {

class LookRecovery : public QObject {
    Q_OBJECT

public:
    // Keeps the look of `window` in `folder` (io::RecoveryFolder; empty keeps nothing) under
    // the name of process `processId`. `delayMs` is how long after a change it is written.
    LookRecovery(MainWindow& window, Studio& studio, core::UserMessages& messages, std::filesystem::path folder,
                 std::int64_t processId, int delayMs = 1000);

    // Asks whether to restore a kept look (see above). Call once the window shows its picture
    // and before the first change.
    void offerRestore();

    // Writes the look now when it differs from what the recovery file holds: the file is to
    // stay as the only copy. False when it could not be written.
    bool keepNow();

    // Removes the recovery file, at a clean end; nothing more is written afterwards.
    void discard();

    const std::filesystem::path& path() const { return keeper_.path(); }

private:
    void lookChanged();

    MainWindow& window_;
    Studio& studio_;
    core::UserMessages& messages_;
    std::filesystem::path folder_;
    io::RecoveryKeeper keeper_;
    QTimer delay_;
    std::optional<core::Settings> kept_;  // what the recovery file holds
    bool ended_ = false;
};

}  // namespace ui
