// The dispatcher's mutex: its owner may lock again without blocking, only its owner unlocks it, and it
// keeps other threads out. Built with ThreadSanitizer, which reports any access the mutex fails to order.
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "QVR_CMutex.h"
#include "QVR_StLock_Guard.h"

namespace
{

/** Whether another thread can take the mutex now (it releases it again at once). */
bool FreeForAnotherThread(QVR_CMutex& mutex)
{
    bool locked = false;
    std::thread other(
        [&]
        {
            locked = mutex.Lock();
            if (locked)
                mutex.Unlock();
        });
    other.join();
    return locked;
}

TEST(Mutex, ItsOwnerLocksAgainWithoutBlockingAndOneUnlockReleasesIt)
{
    QVR_CMutex mutex;
    EXPECT_TRUE(mutex.Lock());
    EXPECT_FALSE(mutex.Lock());
    mutex.Unlock();
    EXPECT_TRUE(FreeForAnotherThread(mutex));
    EXPECT_TRUE(mutex.Lock());
    mutex.Unlock();
}

TEST(Mutex, AnotherThreadCannotUnlockIt)
{
    QVR_CMutex mutex;
    ASSERT_TRUE(mutex.Lock());
    std::thread other([&] { mutex.Unlock(); });
    other.join();
    EXPECT_FALSE(mutex.Lock()); // still ours
    mutex.Unlock();
}

TEST(Mutex, AnInnerGuardOnTheSameThreadLeavesTheLockToTheOuterOne)
{
    QVR_CMutex mutex;
    {
        QVR_StLock_Guard outer(&mutex);
        EXPECT_TRUE(outer.Locked());
        {
            QVR_StLock_Guard inner(&mutex);
            EXPECT_FALSE(inner.Locked());
        }
        EXPECT_FALSE(mutex.Lock()); // still held by the outer guard
    }
    EXPECT_TRUE(FreeForAnotherThread(mutex));
}

TEST(Mutex, KeepsConcurrentWritersApart)
{
    QVR_CMutex mutex;
    int counter = 0; // guarded by mutex only
    constexpr int cThreads = 4;
    constexpr int cRounds = 2000;
    std::vector<std::thread> writers;
    for (int t = 0; t < cThreads; ++t)
    {
        writers.emplace_back(
            [&]
            {
                for (int i = 0; i < cRounds; ++i)
                {
                    QVR_StLock_Guard guard(&mutex);
                    QVR_StLock_Guard again(&mutex); // re-entry on the owning thread never waits
                    ++counter;
                }
            });
    }
    for (auto& writer : writers)
        writer.join();
    EXPECT_EQ(counter, cThreads * cRounds);
}

} // namespace
