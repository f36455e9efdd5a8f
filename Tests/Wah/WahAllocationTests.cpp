// The process function never allocates: every allocation in this test binary is counted while it runs.
#include "WahRig.h"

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
TEST(WahRealTime, ProcessingAllocatesNothing)
{
    WahTest::Settings s;
    s.position = 4.0f;
    s.mix = 0.5f;
    WahTest::Instance wah(48000.0f, s);
    std::vector<float> in = TestSignals::Noise(1000, 5, 0.3f), out(in.size());

    gAllocations = 0;
    gCounting = true;
    wah.Process(in.data(), out.data(), 1000); // whole blocks and a remainder
    wah.Process(in.data(), out.data(), 7);
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0);
}
} // namespace
