#pragma once
// The one thread that may use an object that is not thread-safe, for checks in debug
// builds: assert(owner.claimedByThisThread()) where use enters. The first thread to ask
// becomes the owner; Release() lets the next thread that asks take over, for an object
// handed from one thread to another (the handing over itself must synchronise, as a
// queued signal or a joined thread does). Internal to gfx.

#include <atomic>
#include <thread>

namespace gfx {

class OwningThread {
public:
    // True on the owning thread, and on the first thread to ask while there is none.
    bool claimedByThisThread() {
        const std::thread::id self = std::this_thread::get_id();
        std::thread::id expected;
        return owner_.compare_exchange_strong(expected, self) || expected == self;
    }
    void Release() { owner_.store(std::thread::id()); }

private:
    std::atomic<std::thread::id> owner_{};
};

}  // namespace gfx
