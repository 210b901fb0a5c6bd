#include "core/series/encoder_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace core {
namespace {

TEST(EncoderPool, CapacityIsThreadsPlusOne) {
    EXPECT_EQ(EncoderPool(2).capacity(), 3);
    EXPECT_EQ(EncoderPool(0).capacity(), 2);
    EXPECT_EQ(EncoderPool(-4).capacity(), 2);
}

// Every job runs once, no more than capacity() are ever held, and WaitUntilDone returns
// only after the last one finished.
TEST(EncoderPool, RunsEveryJobWithinCapacity) {
    constexpr int kJobs = 40;
    std::atomic<int> held{0};
    std::atomic<int> mostHeld{0};
    std::atomic<int> runs[kJobs] = {};
    EncoderPool pool(3);
    for (int i = 0; i < kJobs; ++i) {
        pool.WaitForRoom({});
        const int nowHeld = ++held;
        int seen = mostHeld.load();
        while (nowHeld > seen && !mostHeld.compare_exchange_weak(seen, nowHeld)) {
        }
        pool.Submit([&, i] {
            std::this_thread::sleep_for(std::chrono::microseconds(300 * (i % 4)));
            ++runs[i];
            --held;
        }, {});
    }
    pool.WaitUntilDone({});
    EXPECT_EQ(held.load(), 0);
    EXPECT_LE(mostHeld.load(), pool.capacity());
    for (int i = 0; i < kJobs; ++i) EXPECT_EQ(runs[i].load(), 1) << i;
}

// While the pool is full, the waiting thread keeps calling its callback (the event
// drain); here the jobs can only finish after the callback has run several times.
TEST(EncoderPool, KeepsCallingTheDrainWhileFull) {
    std::atomic<int> drains{0};
    std::atomic<bool> gateOpen{false};
    const auto blockedJob = [&] {
        while (!gateOpen) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    const auto drain = [&] {
        if (++drains >= 3) gateOpen = true;
    };
    EncoderPool pool(2);
    for (int i = 0; i < pool.capacity(); ++i) pool.Submit(blockedJob, {});

    pool.WaitForRoom(drain);
    EXPECT_GE(drains.load(), 3);

    gateOpen = false;
    drains = 0;
    pool.Submit(blockedJob, {});
    pool.WaitUntilDone(drain);
    EXPECT_GE(drains.load(), 3);
}

// WaitUntil returns once its condition holds, here set by one job while another still
// runs, and drains meanwhile.
TEST(EncoderPool, WaitsUntilTheConditionHolds) {
    std::atomic<bool> firstDone{false};
    std::atomic<bool> releaseSecond{false};
    std::atomic<int> drains{0};
    EncoderPool pool(2);
    pool.Submit([&] {
        // Done only once the waiter has drained, however slowly this machine runs the threads
        // (a fixed sleep may end before the waiter even starts to wait).
        while (drains.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        firstDone = true;
    }, {});
    pool.Submit([&] {
        while (!releaseSecond) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }, {});
    pool.WaitUntil([&] { return firstDone.load(); }, [&] { ++drains; });
    EXPECT_TRUE(firstDone.load());
    EXPECT_GE(drains.load(), 1);
    releaseSecond = true;
    pool.WaitUntilDone({});
}

// A job that throws hands its exception to its own failure callback, on the worker
// thread; the other jobs run, the pool stays usable, and the destructor joins every
// thread even with throwing jobs still queued.
TEST(EncoderPool, AJobThatThrowsGoesToItsFailureAndThePoolRunsOn) {
    std::atomic<int> ran{0};
    std::mutex mutex;
    std::vector<std::string> failures;
    const auto noteFailure = [&](std::exception_ptr thrown) {
        try {
            std::rethrow_exception(thrown);
        } catch (const std::exception& error) {
            std::lock_guard lock(mutex);
            failures.push_back(error.what());
        }
    };
    {
        EncoderPool pool(2);
        for (int i = 0; i < 12; ++i) {
            pool.Submit([&, i] {
                if (i % 4 == 1) throw std::bad_alloc();
                if (i % 4 == 3) throw std::runtime_error("job " + std::to_string(i));
                ++ran;
            }, noteFailure);
        }
        pool.WaitUntilDone({});
        EXPECT_EQ(ran.load(), 6);
        std::sort(failures.begin(), failures.end());
        EXPECT_EQ(failures, (std::vector<std::string>{"job 11", "job 3", "job 7", "std::bad_alloc", "std::bad_alloc",
                                                      "std::bad_alloc"}));
        for (int i = 0; i < 3; ++i) pool.Submit([] { throw std::bad_alloc(); }, noteFailure);
    }
    EXPECT_EQ(failures.size(), 9u) << "jobs still held when the pool goes all ran";
}

}  // namespace
}  // namespace core
