// The stand-in host's DMA objects: bursts between a linear buffer and a circular FIFO, wrapping inside a
// burst; refused set-ups copy nothing; deferred objects carry each request out at their next post.
#include "QVRHost_Dma.h"

#include "QVR_Results.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace
{
using QVRHost::HostDma;

// 64 floats, so the FIFO is 256 bytes long.
constexpr uint32_t cFifoFloats = 64;

// Every size and offset is given in bytes; one burst is 4 floats, or 16 bytes, and the table is
// read through the pointer given here.
void Configure(HostDma& dma, std::vector<float>& fifo, std::vector<float>& linear,
               const std::vector<int32_t>& table, uint32_t base)
{
    dma.SetFifoBuffer(fifo.data());
    dma.SetFifoSize(static_cast<uint32_t>(fifo.size() * sizeof(float)));
    dma.SetLinearBuffer(linear.data());
    dma.SetOffsetTable(table.data());
    dma.SetOffsetCount(static_cast<uint32_t>(table.size()));
    dma.SetBaseOffset(base);
    dma.SetBurstLength(4 * sizeof(float));
}

TEST(HostDma, ScatterWritesEachBurstAtBasePlusOffsetAndWrapsInsideTheBurst)
{
    std::vector<float> fifo(cFifoFloats, 0.0f), linear(8);
    std::iota(linear.begin(), linear.end(), 1.0f);
    HostDma scatter(QVR_IDma::eMode_Scatter, HostDma::Timing::Synchronous);
    // Burst 0 at float 10 + 4, burst 1 at float 10 + 52: its last two floats wrap to the start.
    const std::vector<int32_t> table = {4 * 4, 4 * 52};
    // The base of 40 bytes is float 10. Burst 0 fills floats 14 to 17 with 1 to 4. Burst 1 starts
    // at float 62, writes 5 and 6 there, then wraps and writes 7 and 8 at floats 0 and 1. The sum
    // 1+…+8 is 36.
    Configure(scatter, fifo, linear, table, 4 * 10);
    ASSERT_EQ(scatter.Post(), 0);
    EXPECT_EQ((std::vector<float>(fifo.begin() + 14, fifo.begin() + 18)), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(fifo[62], 5.0f);
    EXPECT_EQ(fifo[63], 6.0f);
    EXPECT_EQ(fifo[0], 7.0f);
    EXPECT_EQ(fifo[1], 8.0f);
    EXPECT_EQ(std::accumulate(fifo.begin(), fifo.end(), 0.0f), 36.0f) << "nothing else written";
}

TEST(HostDma, GatherReadsWhatScatterWroteEvenFromOffsetsOutsideTheFifo)
{
    std::vector<float> fifo(cFifoFloats), linear(8, 0.0f);
    std::iota(fifo.begin(), fifo.end(), 0.0f);
    HostDma gather(QVR_IDma::eMode_Gather, HostDma::Timing::Synchronous);
    // Offsets are -2 and 67 in floats. Wrapped modulo 64, burst 0 reads floats 62, 63, 0 and 1,
    // and burst 1 reads floats 3 to 6. The FIFO holds its own indices, so those indices are the
    // values expected.
    const std::vector<int32_t> table = {-4 * 2, 4 * (cFifoFloats + 3)};
    Configure(gather, fifo, linear, table, 0);
    ASSERT_EQ(gather.Post(), 0);
    EXPECT_EQ(linear, (std::vector<float>{62, 63, 0, 1, 3, 4, 5, 6}));
}

TEST(HostDma, AnIncompleteOrInconsistentSetUpCopiesNothing)
{
    std::vector<float> fifo(cFifoFloats, 0.0f), linear(8, 1.0f);
    HostDma scatter(QVR_IDma::eMode_Scatter, HostDma::Timing::Synchronous);
    const std::vector<int32_t> table = {0, 16};
    Configure(scatter, fifo, linear, table, 0);
    scatter.SetBurstLength(6); // not whole samples
    EXPECT_EQ(scatter.Post(), QVR_ERROR_INVALID_ARGUMENT);
    // Each step repairs the previous fault and brings in the next one, so every refusal has
    // exactly one cause.
    scatter.SetBurstLength(16);
    scatter.SetLinearBuffer(nullptr);
    EXPECT_EQ(scatter.Post(), QVR_ERROR_INVALID_ARGUMENT);
    scatter.SetLinearBuffer(linear.data());
    scatter.SetFifoSize(8); // shorter than a burst
    EXPECT_EQ(scatter.Post(), QVR_ERROR_INVALID_ARGUMENT);
    scatter.SetFifoSize(cFifoFloats * 4);
    // One offset more than the object accepts.
    scatter.SetOffsetCount(HostDma::csMaxOffsets + 1);
    EXPECT_EQ(scatter.Post(), QVR_ERROR_INVALID_ARGUMENT);
    // None of the four refused posts may have touched the FIFO or counted a transfer.
    EXPECT_EQ(std::accumulate(fifo.begin(), fifo.end(), 0.0f), 0.0f);
    EXPECT_EQ(scatter.Transfers(), 0u);
}

TEST(HostDma, ADeferredObjectCarriesEachRequestOutAtItsNextPostWithTheTableItWasPostedWith)
{
    std::vector<float> fifo(cFifoFloats, 0.0f), linear(4, 7.0f);
    // A deferred post only queues its request; the next post carries it out and queues the new
    // one.
    HostDma scatter(QVR_IDma::eMode_Scatter, HostDma::Timing::Deferred);
    std::vector<int32_t> table = {0};
    Configure(scatter, fifo, linear, table, 0);
    ASSERT_EQ(scatter.Post(), 0);
    EXPECT_EQ(fifo[0], 0.0f) << "not yet";
    table[0] = 4 * 8; // the caller moves on; the request keeps its own offsets
    ASSERT_EQ(scatter.Post(), 0);
    // The first request ran with offset 0, as it was posted. The second request, at float 8, is
    // still queued, so float 8 is untouched and one transfer has been made.
    EXPECT_EQ(fifo[0], 7.0f);
    EXPECT_EQ(fifo[8], 0.0f);
    EXPECT_EQ(scatter.Transfers(), 1u);
}
} // namespace
