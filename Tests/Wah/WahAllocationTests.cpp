// The process function never allocates.
#include "WahRig.h"

#include "AllocationCounter.h"
#include "Signals.h"

#include <gtest/gtest.h>

namespace
{
TEST(WahRealTime, ProcessingAllocatesNothing)
{
    WahTest::Settings s;
    s.position = 4.0f;
    s.mix = 0.5f;
    WahTest::Instance wah(48000.0f, s);
    std::vector<float> in = TestSignals::Noise(1000, 5, 0.3f), out(in.size());

    QVRTest::AllocationCounter allocations;
    wah.Process(in.data(), out.data(), 1000); // whole blocks and a remainder
    wah.Process(in.data(), out.data(), 7);
    EXPECT_EQ(allocations.Count(), 0);
}
} // namespace
