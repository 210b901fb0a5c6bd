/*
 * Turns signals queued in the pipe into arrived() emissions on the Qt thread: the notifier wakes
 * takeSignals, which drains the pipe until take() gives zero.
 */
#include "ui/signal_watch.h"

#include <QSocketNotifier>

namespace ui {

SignalWatch::SignalWatch(QObject* parent) : QObject(parent) {
    if (pipe_.readEnd() < 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(pipe_.readEnd(), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &SignalWatch::takeSignals);
}

SignalWatch::~SignalWatch() = default;

void SignalWatch::takeSignals() {
    while (const int signal = pipe_.take()) emit arrived(signal);
}

}  // namespace ui
