#include "core/encoder_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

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
        });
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
    for (int i = 0; i < pool.capacity(); ++i) pool.Submit(blockedJob);

    pool.WaitForRoom(drain);
    EXPECT_GE(drains.load(), 3);

    gateOpen = false;
    drains = 0;
    pool.Submit(blockedJob);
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
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        firstDone = true;
    });
    pool.Submit([&] {
        while (!releaseSecond) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    pool.WaitUntil([&] { return firstDone.load(); }, [&] { ++drains; });
    EXPECT_TRUE(firstDone.load());
    EXPECT_GE(drains.load(), 1);
    releaseSecond = true;
    pool.WaitUntilDone({});
}

}  // namespace
}  // namespace core
