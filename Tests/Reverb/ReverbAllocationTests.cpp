// The process functions never allocate, at any rate family and host buffer length.
#include "BrettleRig.h"
#include "LumbraneRig.h"

#include "AllocationCounter.h"
#include "Signals.h"

#include <gtest/gtest.h>

namespace
{
// Checks that the reverb rigs' process calls allocate no memory at three sample rates each, over
// host calls of 1000, 7, 1 and 512 samples. The allocation counter is created only after the rig
// and the signal buffers exist, so their setup happens before it.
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
    // Created after the rig, signals and buffers, so their allocations happen before counting
    // starts.
    QVRTest::AllocationCounter allocations;
    // The odd lengths 7 and 1 are not whole multiples of the rig's internal block, and every
    // length fits the 1000-sample buffers.
    for (int32_t n : {1000, 7, 1, 512})
        rig.Process(inputs, outputs, n);
    EXPECT_EQ(allocations.Count(), 0);
}

// These rates fall in the rig's 16-, 32- and 64-sample block families.
INSTANTIATE_TEST_SUITE_P(Rates, LumbraneAllocation, ::testing::Values(48000.0f, 96000.0f, 192000.0f));

class BrettleAllocation : public ::testing::TestWithParam<float>
{
};

TEST_P(BrettleAllocation, TheProcessCallAllocatesNothing)
{
    BrettleTest::Rig rig(GetParam());
    std::vector<float> in = TestSignals::Noise(1000, 1u, 0.5f), out(1000);
    QVRTest::AllocationCounter allocations;
    for (int32_t n : {1000, 7, 1, 512})
        rig.Process(in.data(), out.data(), n);
    EXPECT_EQ(allocations.Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Rates, BrettleAllocation, ::testing::Values(44100.0f, 96000.0f, 192000.0f));
} // namespace
