#include "cli/interrupt_watch.h"

#include <atomic>

namespace cli {
namespace {

// A signal handler can reach nothing but a variable of static storage; it is written by
// the handler and read by the watch, on any thread. Lock-free, so the handler may touch it.
std::atomic<int> receivedSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void NoteSignal(int signal) { receivedSignal.store(signal); }

}  // namespace

InterruptWatch::InterruptWatch() {
    receivedSignal.store(0);
    struct sigaction note {};
    note.sa_handler = NoteSignal;
    note.sa_flags = SA_RESTART;  // reads and writes in progress go on; the series checks between frames
    sigemptyset(&note.sa_mask);
    sigaction(SIGINT, &note, &previousInterrupt_);
    sigaction(SIGTERM, &note, &previousTerminate_);
    sigaction(SIGHUP, &note, &previousHangUp_);
    // A write to a closed pipe then fails with EPIPE instead of ending the process.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &previousBrokenPipe_);
}

InterruptWatch::~InterruptWatch() {
    sigaction(SIGINT, &previousInterrupt_, nullptr);
    sigaction(SIGTERM, &previousTerminate_, nullptr);
    sigaction(SIGHUP, &previousHangUp_, nullptr);
    sigaction(SIGPIPE, &previousBrokenPipe_, nullptr);
}

bool InterruptWatch::requested() const { return receivedSignal.load() != 0; }

void InterruptWatch::EndByTheSignal() {
    const int signal = receivedSignal.load();
    if (signal == 0) return;
    struct sigaction systemDefault {};
    systemDefault.sa_handler = SIG_DFL;
    sigemptyset(&systemDefault.sa_mask);
    sigaction(signal, &systemDefault, nullptr);
    std::raise(signal);
}

}  // namespace cli
