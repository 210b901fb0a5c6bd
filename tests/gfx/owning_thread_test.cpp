// The check behind "one thread draws with an engine's fonts at a time".
#include "gfx/owning_thread.h"

#include <gtest/gtest.h>

#include <thread>

namespace gfx {
namespace {

bool ClaimedOnAnotherThread(OwningThread& owner) {
    bool claimed = false;
    // Joining before returning makes the other thread's answer readable here.
    std::thread([&] { claimed = owner.claimedByThisThread(); }).join();
    return claimed;
}

TEST(OwningThread, TheFirstThreadToAskOwnsUntilItReleases) {
    OwningThread owner;
    EXPECT_TRUE(owner.claimedByThisThread());
    EXPECT_TRUE(owner.claimedByThisThread()) << "asking again keeps it";
    // Another thread's ask fails while this thread holds the claim.
    EXPECT_FALSE(ClaimedOnAnotherThread(owner));

    owner.Release();
    EXPECT_TRUE(ClaimedOnAnotherThread(owner)) << "handed over, the next thread to ask owns it";
    EXPECT_FALSE(owner.claimedByThisThread());
}

TEST(OwningThread, AnObjectMadeOnOneThreadMayBeUsedOnlyOnAnother) {
    OwningThread owner;
    // Construction claims nothing: the first thread to ask, here the other one, owns it.
    EXPECT_TRUE(ClaimedOnAnotherThread(owner));
    EXPECT_FALSE(owner.claimedByThisThread());
}

}  // namespace
}  // namespace gfx
