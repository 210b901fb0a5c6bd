// The ending signals: caught onto a pipe while a SignalPipe lives, and ended by at last.

#include "core/session/ending_signals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

namespace core {
namespace {

// The order of the span matters to this check, not only which signals it holds.
TEST(EndingSignalsTest, AreInterruptTerminationAndHangUp) {
    const std::span<const int> ending = EndingSignals();
    EXPECT_EQ(std::vector<int>(ending.begin(), ending.end()), (std::vector<int>{SIGINT, SIGTERM, SIGHUP}));
}

// std::raise runs the handler before it returns, so all three signals are on the pipe before the
// first take().
TEST(SignalPipeTest, ReportsEachSignalInTheOrderItCame) {
    SignalPipe pipe;
    ASSERT_GE(pipe.readEnd(), 0);
    // take() gives 0 when no signal is waiting, so it must not block on an empty pipe.
    EXPECT_EQ(pipe.take(), 0) << "nothing came yet";
    std::raise(SIGHUP);
    std::raise(SIGTERM);
    std::raise(SIGINT);
    EXPECT_EQ(pipe.take(), SIGHUP);
    EXPECT_EQ(pipe.take(), SIGTERM);
    EXPECT_EQ(pipe.take(), SIGINT);
    EXPECT_EQ(pipe.take(), 0);
}

// A signal handler may only write a volatile sig_atomic_t, so the note lives in one.
volatile std::sig_atomic_t noted = 0;
extern "C" void Note(int signal) { noted = signal; }

// Installs Note first, then lets a SignalPipe come and go; afterwards SIGHUP must reach Note again
// rather than the pipe's handler.
TEST(SignalPipeTest, GivesTheFormerHandlingBackWhenItGoes) {
    struct sigaction note {};
    note.sa_handler = Note;
    sigemptyset(&note.sa_mask);
    struct sigaction before {};
    sigaction(SIGHUP, &note, &before);
    { const SignalPipe pipe; }
    noted = 0;
    std::raise(SIGHUP);
    EXPECT_EQ(noted, SIGHUP);
    // Puts back whatever handled SIGHUP before this test, so later tests start from it.
    sigaction(SIGHUP, &before, nullptr);
}

class EndBySignalTable : public testing::TestWithParam<int> {};

// Runs in a child process with the signal both caught by a live SignalPipe and blocked by the
// mask; EndBySignal must still kill the child by that signal. If it returns, std::exit(0) makes
// the child end normally and the check fails.
TEST_P(EndBySignalTable, EndsByTheSignalAlsoWhileItIsCaughtOrBlocked) {
    const int signal = GetParam();
    EXPECT_EXIT(
        {
            const SignalPipe pipe;
            sigset_t blocked;
            sigemptyset(&blocked);
            sigaddset(&blocked, signal);
            sigprocmask(SIG_BLOCK, &blocked, nullptr);
            EndBySignal(signal);
            std::exit(0);
        },
        testing::KilledBySignal(signal), "");
}

// Each instance is named after the signal's number.
INSTANTIATE_TEST_SUITE_P(Table, EndBySignalTable, testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

}  // namespace
}  // namespace core
