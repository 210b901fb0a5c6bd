#pragma once
// The ending signals of the desktop and the terminal (core/session/ending_signals.h: SIGINT,
// SIGTERM, SIGHUP) as a Qt signal on the GUI thread: from construction on, each one that
// comes is reported by arrived() from the event loop, never from inside the handler. Only
// one watch may live at a time (and no cli::InterruptWatch meanwhile); the former handling
// comes back when it goes.

#include <QObject>

#include <memory>

#include "core/session/ending_signals.h"

class QSocketNotifier;

namespace ui {

class SignalWatch : public QObject {
    Q_OBJECT

public:
    explicit SignalWatch(QObject* parent = nullptr);
    ~SignalWatch() override;

signals:
    // `signal` came (its number).
    void arrived(int signal);

private:
    void takeSignals();

    core::SignalPipe pipe_;
    std::unique_ptr<QSocketNotifier> notifier_;  // goes before the pipe it watches
};

}  // namespace ui
