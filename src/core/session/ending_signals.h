#pragma once
// The signals a desktop or a terminal sends to end a program: an interrupt (SIGINT,
// Ctrl+C), a termination request (SIGTERM, a logout or shutdown) and a hang-up (SIGHUP,
// the terminal went away). The command line and the window both catch them, wind their
// work up, and then end by the signal that came, so that whoever started the program
// sees the ending as such.
//
// SignalPipe turns these signals into bytes on a pipe that an event loop can watch: the
// handler does nothing but write(2) the signal's number, which is safe inside a handler.
// Only one SignalPipe may live at a time; the handlers installed before it come back
// when it goes.

#include <csignal>
#include <cstddef>
#include <span>

#include "publish/file_descriptor.h"

namespace core {

// SIGINT, SIGTERM and SIGHUP.
std::span<const int> EndingSignals();

// Ends the process by `signal` with the system's default action for it, as if no handler
// had ever caught it. Returns only where that action does not end the process (0 or a
// signal whose default is to be ignored).
void EndBySignal(int signal);

class SignalPipe {
public:
    static constexpr std::size_t kCaught = 3;  // how many EndingSignals() are

    // Catches the ending signals from now on. When no pipe can be made (out of file
    // descriptors), the signals keep their former handling and readEnd() is −1.
    SignalPipe();
    ~SignalPipe();
    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;

    // Readable whenever a signal has come that take() has not yet returned. Non-blocking.
    int readEnd() const { return readEnd_.get(); }

    // The number of a signal that came, oldest first; 0 when none is waiting.
    int take();

private:
    publish::FileDescriptor readEnd_;
    publish::FileDescriptor writeEnd_;
    struct sigaction previous_[kCaught] {};
};

}  // namespace core
