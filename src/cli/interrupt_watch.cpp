#include "cli/interrupt_watch.h"

#include <atomic>
#include <cstddef>
#include <span>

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
    note.sa_flags = SA_RESTART;  // reads and writes in progress go on; the series checks as it writes
    sigemptyset(&note.sa_mask);
    const std::span<const int> ending = core::EndingSignals();
    for (std::size_t i = 0; i < ending.size(); ++i) sigaction(ending[i], &note, &previousEnding_[i]);
    // A write to a closed pipe then fails with EPIPE instead of ending the process.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &previousBrokenPipe_);
}

InterruptWatch::~InterruptWatch() {
    const std::span<const int> ending = core::EndingSignals();
    for (std::size_t i = 0; i < ending.size(); ++i) sigaction(ending[i], &previousEnding_[i], nullptr);
    sigaction(SIGPIPE, &previousBrokenPipe_, nullptr);
}

bool InterruptWatch::requested() const { return receivedSignal.load() != 0; }

void InterruptWatch::EndByTheSignal() { core::EndBySignal(receivedSignal.load()); }

}  // namespace cli
