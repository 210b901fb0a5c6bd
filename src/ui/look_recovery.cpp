/*
 * Keeps the look in a recovery file. Each lookChanged signal starts a single-shot timer unless one
 * is already running, and its timeout calls keepNow(), which writes the settings as they stand at
 * that moment. kept_ records what the file holds, so an unchanged look is not written again.
 * discard() sets ended_, after which nothing more is written. offerRestore() reads an earlier
 * window's file into a copy of the look and applies it only through the window's changeLook.
 */
#include "ui/look_recovery.h"

#include <string>
#include <utility>
#include <vector>

#include "core/session/recovery_rules.h"
#include "io/settings_file.h"

namespace ui {

LookRecovery::LookRecovery(MainWindow& window, Studio& studio, core::UserMessages& messages,
                           std::filesystem::path folder, std::int64_t processId, int delayMs)
    : QObject(&window),
      window_(window),
      studio_(studio),
      messages_(messages),
      folder_(folder),
      keeper_(std::move(folder), studio.defaultSettingsPath, processId) {
    delay_.setSingleShot(true);
    delay_.setInterval(delayMs);
    connect(&delay_, &QTimer::timeout, this, [this] { keepNow(); });
    connect(&window_, &MainWindow::lookChanged, this, &LookRecovery::lookChanged);
}

void LookRecovery::lookChanged() {
    // A running timer is not restarted, so the write comes delayMs after the first change of a
    // run, not after the last.
    if (!ended_ && !delay_.isActive()) delay_.start();
}

bool LookRecovery::keepNow() {
    // Stopping the timer first means a direct call also cancels the pending timed write.
    delay_.stop();
    if (ended_) return false;
    // kept_ starts empty, so the first call always writes.
    if (kept_ == studio_.settings) return true;
    // A file that cannot be written now is tried again at the next change.
    if (keeper_.Write(studio_.settings)) return false;
    // kept_ is updated only after a successful write.
    kept_ = studio_.settings;
    return true;
}

void LookRecovery::discard() {
    delay_.stop();
    ended_ = true;
    keeper_.Discard();
}

void LookRecovery::offerRestore() {
    const std::optional<io::RecoveryOffer> offer = io::FindRecoveryOffer(folder_, studio_.defaultSettingsPath);
    if (!offer) return;
    // The file is read into a copy of the current look, so the live look changes only if the user
    // restores.
    core::Settings kept = studio_.settings;
    const bool readable = static_cast<bool>(io::LoadSettings(offer->path.string(), kept));
    const std::vector<std::string> choices = {core::RecoveryDiscardChoice, core::RecoveryRestoreChoice};
    // choose returns the index of the chosen entry, so 1 means Restore. An unreadable file is
    // never offered, but it is still removed below.
    if (readable && messages_.choose(core::RecoveryQuestion(studio_.defaultSettingsPath), choices) == 1) {
        // kept is captured by reference. This holds because changeLook runs write before it
        // returns. The LoadedFile kind makes the restore one step that skips the hand-change note.
        window_.changeLook(core::LookAction{core::LookActionKind::LoadedFile}, [this, &kept] {
            studio_.settings = kept;
            window_.showSettings();
            window_.redraw();
        });
    }
    io::RemoveRecoveryFile(offer->path);
}

}  // namespace ui
