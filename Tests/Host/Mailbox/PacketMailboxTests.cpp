// The packet mailbox between the host's main thread and its real-time thread.
#include "QVRHost_PacketMailbox.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace
{
using QVRHost::PacketMailbox;

// Copies the whole packet size from the slot that Acquire hands out.
std::vector<uint8_t> Read(PacketMailbox& box)
{
    const uint8_t* bytes = box.Acquire();
    return std::vector<uint8_t>(bytes, bytes + box.Size());
}

TEST(PacketMailbox, ReadsZerosUntilAPacketArrivesAndPadsAShortOne)
{
    // A 4-byte mailbox. A 1-byte post is padded with zeros rather than keeping the tail of the
    // previous packet, which gives {9,0,0,0} and not {9,2,3,4}.
    PacketMailbox box(4);
    EXPECT_EQ(Read(box), (std::vector<uint8_t>{0, 0, 0, 0}));
    const uint8_t full[] = {1, 2, 3, 4}, shorter[] = {9};
    box.Post(full, 4);
    EXPECT_EQ(Read(box), (std::vector<uint8_t>{1, 2, 3, 4}));
    box.Post(shorter, 1);
    EXPECT_EQ(Read(box), (std::vector<uint8_t>{9, 0, 0, 0}));
}

TEST(PacketMailbox, TheReaderKeepsItsPacketUntilItAcquiresAgainThenGetsTheNewest)
{
    PacketMailbox box(1);
    const uint8_t one = 1, two = 2, three = 3;
    box.Post(&one, 1);
    // The acquired pointer must keep its contents while later posts arrive.
    const uint8_t* held = box.Acquire();
    box.Post(&two, 1);
    box.Post(&three, 1);
    box.Post(&two, 1);
    box.Post(&three, 1);
    EXPECT_EQ(*held, 1) << "posts never write the slot being read";
    // After four more posts only the newest one, 3, is read.
    EXPECT_EQ(*box.Acquire(), 3);
    EXPECT_EQ(*box.Acquire(), 3) << "no newer packet: the same one again";
}

TEST(PacketMailbox, PacketsCrossThreadsWholeAndNeverOlderThanOneSeenBefore)
{
    // 256 bytes is 64 words. Each post fills every word with its own number, so mixed words show a
    // torn packet, and a first word below the newest seen shows one delivered out of order.
    constexpr uint32_t cSize = 256;
    constexpr uint32_t cPosts = 20000;
    PacketMailbox box(cSize);
    std::atomic<bool> done{false};
    uint32_t torn = 0, backwards = 0, newest = 0;
    std::thread reader(
        [&]
        {
            // The counters are written only by the reader thread; the main thread reads them after
            // join, which orders the accesses.
            while (!done.load(std::memory_order_acquire))
            {
                uint32_t words[cSize / 4];
                std::memcpy(words, box.Acquire(), cSize);
                for (uint32_t w : words)
                    torn += w != words[0];
                backwards += words[0] < newest;
                newest = std::max(newest, words[0]);
            }
        });
    uint32_t words[cSize / 4];
    for (uint32_t post = 1; post <= cPosts; ++post)
    {
        std::fill(std::begin(words), std::end(words), post);
        box.Post(words, cSize);
    }
    done.store(true, std::memory_order_release);
    reader.join();
    EXPECT_EQ(torn, 0u);
    EXPECT_EQ(backwards, 0u);
    // After the reader has stopped, one more acquire must give the last post, 20000.
    std::memcpy(words, box.Acquire(), cSize);
    EXPECT_EQ(words[0], cPosts);
}
} // namespace
