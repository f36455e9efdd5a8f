// The process function never allocates: every allocation in this test binary is counted while it runs.
#include "OmdrelRig.h"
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
TEST(OmdrelRealTime, ProcessingAllocatesNothing)
{
    for (float fs : {44100.0f, 96000.0f, 192000.0f})
    {
        Omdrel::SOmdrelMiscValues v;
        v.mTapeHiss = true;
        auto echo = OmdrelTest::Echo::Make(fs, v);
        std::vector<float> left = TestSignals::Noise(1000, 5, 0.3f), right = left;
        std::vector<float> outLeft(left.size()), outRight(left.size());
        float* inputs[2] = {left.data(), right.data()};
        float* outputs[2] = {outLeft.data(), outRight.data()};

        gAllocations = 0;
        gCounting = true;
        echo->Process(inputs, outputs, 1000); // whole blocks and a remainder
        echo->Process(inputs, outputs, 7);
        gCounting = false;
        EXPECT_EQ(gAllocations.load(), 0) << fs << " Hz";
    }
}
} // namespace
