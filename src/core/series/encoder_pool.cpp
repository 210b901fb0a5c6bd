#include "core/series/encoder_pool.h"

#include <algorithm>
#include <chrono>

namespace core {
namespace {

// Often enough for the window to repaint smoothly, rare enough to cost nothing.
constexpr std::chrono::milliseconds kDrainInterval{10};

}  // namespace

EncoderPool::EncoderPool(int threads) {
    threads_.reserve(static_cast<std::size_t>(std::max(threads, 1)));  // before any thread runs
    for (int i = 0; i < std::max(threads, 1); ++i) {
        try {
            threads_.emplace_back([this] { Work(); });
        } catch (...) {
            break;  // no thread (or no memory for one) to spare: go on with those that started
        }
    }
    capacity_ = static_cast<int>(threads_.size()) + 1;
}

EncoderPool::~EncoderPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    jobQueued_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void EncoderPool::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        jobQueued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and nothing left to do
        Held held = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        try {
            held.job();
        } catch (...) {
            if (held.failed) held.failed(std::current_exception());
        }
        held = {};  // free what the job held (its frame) before it counts as finished
        lock.lock();
        --held_;
        jobFinished_.notify_all();
    }
}

template <typename Done>
void EncoderPool::WaitCalling(const std::function<void()>& whileWaiting, Done done) {
    std::unique_lock lock(mutex_);
    while (!jobFinished_.wait_for(lock, kDrainInterval, done)) {
        if (!whileWaiting) continue;
        lock.unlock();
        whileWaiting();
        lock.lock();
    }
}

void EncoderPool::WaitForRoom(const std::function<void()>& whileWaiting) {
    WaitCalling(whileWaiting, [this] { return held_ < capacity_; });
}

void EncoderPool::WaitUntilDone(const std::function<void()>& whileWaiting) {
    WaitCalling(whileWaiting, [this] { return held_ == 0; });
}

void EncoderPool::WaitUntil(const std::function<bool()>& ready, const std::function<void()>& whileWaiting) {
    WaitCalling(whileWaiting, ready);
}

void EncoderPool::Submit(Job job, Failed failed) {
    {
        std::unique_lock lock(mutex_);
        jobFinished_.wait(lock, [this] { return held_ < capacity_; });
        queue_.push_back({std::move(job), std::move(failed)});
        ++held_;
    }
    jobQueued_.notify_one();
}

}  // namespace core
