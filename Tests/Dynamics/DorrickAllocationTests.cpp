// The process function never allocates: every allocation in this test binary is counted while it runs.
#include "DorrickRig.h"
#include "Signals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<bool> gCounting{false};
std::atomic<int> gAllocations{0};

void* Allocate(std::size_t size)
{
    if (gCounting.load(std::memory_order_relaxed))
        gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size)
{
    return Allocate(size);
}
void* operator new[](std::size_t size)
{
    return Allocate(size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace
{
TEST(DorrickRealTime, ProcessingAllocatesNothing)
{
    for (float fs : {44100.0f, 96000.0f, 192000.0f})
    {
        DorrickTest::Compressor compressor(fs, DorrickTest::Instrument(8.0));
        std::vector<float> in = TestSignals::Noise(1000, 5, 0.3f), out(in.size());
        gAllocations = 0;
        gCounting = true;
        compressor.ProcessBuffers(in.data(), out.data(), 1000); // whole blocks and a remainder
        compressor.ProcessBuffers(in.data(), out.data(), 7);
        gCounting = false;
        EXPECT_EQ(gAllocations.load(), 0) << fs << " Hz";
    }
}
} // namespace
