// The process function never allocates.
#include "FrobiskRig.h"
#include "Signals.h"

#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
TEST(FrobiskRealTime, ProcessingAllocatesNothing)
{
    for (float rate : {44100.0f, 96000.0f, 192000.0f})
    {
        FrobiskTest::Knobs k;
        k.sustain = 7.0f;
        k.mix = 0.5f;
        FrobiskTest::Fuzz fuzz(rate, k);
        std::vector<float> x = TestSignals::Noise(1000, 5, 0.3f), y(x.size());
        // Created after the rig and signals, so only allocations made inside the process calls are
        // counted.
        QVRTest::AllocationCounter allocations;
        // 77 fits none of the 16, 32 or 64 block lengths, so the 13 calls (the last of 76 samples)
        // split blocks across calls.
        for (int32_t start = 0; start < 1000; start += 77) // whole and partial blocks
            fuzz.Process(x.data() + start, y.data() + start, std::min(77, 1000 - start));
        EXPECT_EQ(allocations.Count(), 0) << rate << " Hz";
    }
}
} // namespace
