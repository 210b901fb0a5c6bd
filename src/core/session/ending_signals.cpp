#include "core/session/ending_signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <iterator>

namespace core {
namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
static_assert(std::size(kEndingSignals) == SignalPipe::kCaught);

// A signal handler can reach nothing but a variable of static storage. Lock-free, so the
// handler may read it.
std::atomic<int> pipeWriteEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void WriteSignalNumber(int signal) {
    const int savedErrno = errno;  // the interrupted code may be about to read errno
    const unsigned char number = static_cast<unsigned char>(signal);
    const int fd = pipeWriteEnd.load();
    // A full pipe already holds more signals than anyone will read: dropping this one loses nothing.
    if (fd >= 0) {
        const ssize_t written = ::write(fd, &number, 1);
        static_cast<void>(written);
    }
    errno = savedErrno;
}

}  // namespace

std::span<const int> EndingSignals() { return kEndingSignals; }

void EndBySignal(int signal) {
    if (signal <= 0) return;
    struct sigaction systemDefault {};
    systemDefault.sa_handler = SIG_DFL;
    sigemptyset(&systemDefault.sa_mask);
    sigaction(signal, &systemDefault, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    // A signal blocked in this thread would wait instead of ending the process.
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    std::raise(signal);
}

SignalPipe::SignalPipe() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
    readEnd_ = publish::FileDescriptor(ends[0]);
    writeEnd_ = publish::FileDescriptor(ends[1]);
    pipeWriteEnd.store(writeEnd_.get());
    struct sigaction write {};
    write.sa_handler = WriteSignalNumber;
    write.sa_flags = SA_RESTART;  // reads and writes in progress go on; the loop takes the byte later
    sigemptyset(&write.sa_mask);
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) sigaction(kEndingSignals[i], &write, &previous_[i]);
}

SignalPipe::~SignalPipe() {
    if (!writeEnd_.open()) return;
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) sigaction(kEndingSignals[i], &previous_[i], nullptr);
    pipeWriteEnd.store(-1);
}

int SignalPipe::take() {
    unsigned char number = 0;
    if (!readEnd_.open()) return 0;
    ssize_t got;
    do {
        got = ::read(readEnd_.get(), &number, 1);
    } while (got < 0 && errno == EINTR);
    return got == 1 ? number : 0;
}

}  // namespace core
