#pragma once
// Turns an ending signal (core/session/ending_signals.h: an interrupt, a termination request or
// a hang-up) into a request to stop, for as long as the watch
// lives, so that a series ends at once (the frames being encoded are abandoned) and
// leaves only whole files behind.
// A broken pipe (SIGPIPE) is ignored meanwhile: when whatever reads the messages goes
// away, the messages are lost but the series is written, and the exit status still says
// whether every file was. Only one watch may live at a time; the handlers that were
// installed before it are restored when it goes.

#include <csignal>

#include "core/session/ending_signals.h"

namespace cli {

class InterruptWatch {
public:
    InterruptWatch();
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    // Whether a signal came. Safe to ask from any thread.
    bool requested() const;

    // Once the work is wound up: ends the process by the signal that came, with the
    // system's default action, so that a shell or a script sees the interruption as such.
    // Returns when none came.
    void EndByTheSignal();

private:
    struct sigaction previousEnding_[core::SignalPipe::kCaught] {};
    struct sigaction previousBrokenPipe_ {};
};

}  // namespace cli
