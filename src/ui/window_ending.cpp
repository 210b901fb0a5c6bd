/*
 * Carries out the window's endings. A user's close discards the recovery and emits ended(0). A
 * session request saves in place. A signal starts a polling wind-down. Each windDown tick removes
 * one obstacle (a busy series, a popup or a modal) and returns. Only when none is left does it
 * stop the timer, save, hide the window and emit.
 */
#include "ui/window_ending.h"

#include <QApplication>
#include <QDialog>
#include <QSessionManager>

#include "ui/save_at_close.h"
#include "ui/series_panel.h"

namespace ui {

WindowEnding::WindowEnding(MainWindow& window, Studio& studio, LookRecovery& recovery, int pollMs)
    : QObject(&window), window_(window), studio_(studio), recovery_(recovery) {
    poll_.setInterval(pollMs);
    connect(&poll_, &QTimer::timeout, this, &WindowEnding::windDown);
    connect(&window_, &MainWindow::finished, this, [this] {
        recovery_.discard();
        emit ended(0);
    });
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { saveForSession(); });
        connect(application, &QGuiApplication::saveStateRequest, this, [this](QSessionManager&) { saveForSession(); });
    }
}

void WindowEnding::saveForSession() {
    if (SaveToDefaultSettings(studio_)) recovery_.keepNow();
}

void WindowEnding::endBySignal(int signal) {
    // signal_ doubles as the once-only guard; a hidden window has nothing to wind down.
    if (signal_ != 0 || !window_.isVisible()) return;
    signal_ = signal;
    poll_.start();
    // The first step runs at once, so an idle window ends without waiting one poll interval.
    windDown();
}

void WindowEnding::windDown() {
    if (window_.busy()) {
        if (auto* series = window_.findChild<SeriesPanel*>()) series->requestStop();
        return;
    }
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        return;
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        return;
    }
    poll_.stop();
    if (SaveToDefaultSettings(studio_))
        recovery_.keepNow();
    else
        recovery_.discard();
    window_.hide();
    emit ended(signal_);
}

}  // namespace ui
