// The process function never allocates: every allocation in this test binary is counted while it runs.
#include "LumbraneRig.h"

#include "Signals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
// Set only around the process calls, so building the rig and the signal vectors is not counted;
// the counter keeps one total for the single check afterwards.
std::atomic<bool> gCounting{false};
std::atomic<int> gAllocations{0};

// Every replaced operator new lands here. A zero-size request asks malloc for one byte so a usable
// non-null pointer comes back, and a failed malloc throws bad_alloc rather than returning null.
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
// Each delete form, sized or not, releases with free to match the malloc in Allocate.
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
class LumbraneAllocation : public ::testing::TestWithParam<float>
{
};

TEST_P(LumbraneAllocation, TheProcessCallAllocatesNothing)
{
    LumbraneTest::Rig rig(GetParam(), LumbraneTest::ControlsFor(13));
    std::vector<float> left = TestSignals::Noise(1000, 1u, 0.5f), right = TestSignals::Noise(1000, 2u, 0.5f);
    std::vector<float> outL(1000), outR(1000);
    float* inputs[2] = {left.data(), right.data()};
    float* outputs[2] = {outL.data(), outR.data()};
    gAllocations = 0;
    gCounting = true;
    // Block sizes of 1000, 7, 1 and 512 samples cover full, odd and single-sample calls within the
    // 1000-sample buffers.
    for (int32_t n : {1000, 7, 1, 512})
        rig.Process(inputs, outputs, n);
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(Rates, LumbraneAllocation, ::testing::Values(48000.0f, 96000.0f, 192000.0f));
} // namespace
