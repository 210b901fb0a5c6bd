#include "core/series/recycled_copies.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace core {
namespace {

using Bytes = std::vector<int>;

std::shared_ptr<const Bytes> CopyOf(RecycledCopies<Bytes>& copies, const Bytes& source) {
    return copies.Copy([&source](Bytes& to) { to = source; });
}

// A buffer let go of makes the next copy (it keeps its room); one still held does not,
// and no more than the buffers kept wait on the shelf.
TEST(RecycledCopies, MakesTheNextCopyInABufferLetGoOf) {
    RecycledCopies<Bytes> copies(1);
    auto large = CopyOf(copies, Bytes(1000, 1));
    auto held = CopyOf(copies, {4, 5});
    EXPECT_LT(held->capacity(), 1000u) << "the large copy is still held";
    large.reset();
    auto next = CopyOf(copies, {6});
    EXPECT_EQ(*next, Bytes({6}));
    EXPECT_GE(next->capacity(), 1000u) << "made in the large copy's buffer";
    held.reset();
    next.reset();  // the shelf is full with the first of the two
    EXPECT_LT(CopyOf(copies, {7})->capacity(), 1000u);
    EXPECT_LT(CopyOf(copies, {8})->capacity(), 1000u) << "the large buffer was let go";
}

// Copies let go of on other threads, some after the copier itself is gone.
TEST(RecycledCopies, CopiesMayOutliveTheCopierOnAnyThread) {
    std::vector<std::shared_ptr<const Bytes>> held;
    {
        RecycledCopies<Bytes> copies(2);
        std::vector<std::thread> threads;
        for (int i = 0; i < 8; ++i) {
            auto copy = CopyOf(copies, Bytes(1000, i));
            if (i % 2 == 0) held.push_back(copy);
            threads.emplace_back([copy = std::move(copy), i] { EXPECT_EQ(copy->at(999), i); });
        }
        for (std::thread& thread : threads) thread.join();
    }
    for (std::size_t i = 0; i < held.size(); ++i) EXPECT_EQ(held[i]->front(), static_cast<int>(2 * i));
}

// A copy that fails leaves nothing behind, and the copier goes on.
TEST(RecycledCopies, ACopyThatThrowsLosesNoBuffer) {
    RecycledCopies<Bytes> copies(1);
    EXPECT_THROW(copies.Copy([](Bytes&) { throw std::bad_alloc(); }), std::bad_alloc);
    EXPECT_EQ(*CopyOf(copies, {9}), Bytes({9}));
}

}  // namespace
}  // namespace core
