#pragma once
// A fixed set of worker threads that run jobs (frame encodes) handed over by one
// submitting thread. At most capacity() = threads + 1 jobs are held at once, running or
// queued, which bounds the frames alive in memory.
//
// The submitting thread is a GUI thread: while it waits for room or for the last jobs it
// calls `whileWaiting` (the event drain) between short waits on a condition variable,
// so the window stays painted without spinning.
//
// Jobs must touch only what they own. A job that throws ends there: its exception goes to
// the `failed` callback handed over with it, on the worker thread, and the pool runs on.
// The destructor runs every job still held and then joins the threads; no path leaves a
// thread running. All member functions are for the one submitting thread.

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace core {

class EncoderPool {
public:
    using Job = std::function<void()>;
    // Gets what a job threw; must not throw itself (the program would end).
    using Failed = std::function<void(std::exception_ptr)>;

    // threads below 1 count as 1. When the system cannot start them all, the pool works
    // with those that started; threads() tells how many, and with none it runs no job.
    explicit EncoderPool(int threads);
    ~EncoderPool();
    EncoderPool(const EncoderPool&) = delete;
    EncoderPool& operator=(const EncoderPool&) = delete;

    int capacity() const { return capacity_; }
    int threads() const { return static_cast<int>(threads_.size()); }

    // Returns once another job can be held; calls whileWaiting (may be empty) meanwhile.
    void WaitForRoom(const std::function<void()>& whileWaiting);
    // Hands a job over; when no room is left it first waits (without calling anything).
    // `failed` is called instead of the job's normal end when the job throws.
    void Submit(Job job, Failed failed);
    // Returns once every job handed over has finished; calls whileWaiting meanwhile.
    void WaitUntilDone(const std::function<void()>& whileWaiting);
    // Returns once `ready` answers true; it is asked whenever a job finishes and between
    // short waits, with the pool locked, so it must not call into the pool. Calls
    // whileWaiting meanwhile.
    void WaitUntil(const std::function<bool()>& ready, const std::function<void()>& whileWaiting);

private:
    void Work();
    // Waits until done() holds, calling whileWaiting between short waits.
    template <typename Done>
    void WaitCalling(const std::function<void()>& whileWaiting, Done done);

    int capacity_ = 1;
    std::mutex mutex_;
    std::condition_variable jobQueued_;
    std::condition_variable jobFinished_;
    struct Held {
        Job job;
        Failed failed;
    };
    std::deque<Held> queue_;
    int held_ = 0;  // queued + running
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace core
