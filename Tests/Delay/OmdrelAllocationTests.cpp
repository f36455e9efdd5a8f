// The process function never allocates.
#include "OmdrelRig.h"
#include "Signals.h"

#include "AllocationCounter.h"

#include <gtest/gtest.h>

namespace
{
// Runs one rate from each block-length family (16, 32 and 64 samples), with hiss on so the hiss
// path runs as well as the echo.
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

        // Counting starts here, after the echo and its buffers are built, so only the two process
        // calls are measured.
        QVRTest::AllocationCounter allocations;
        // 1000 samples is 62 blocks of 16 plus 8 at 44.1 kHz; the 7-sample call is shorter than
        // any block.
        echo->Process(inputs, outputs, 1000); // whole blocks and a remainder
        echo->Process(inputs, outputs, 7);
        EXPECT_EQ(allocations.Count(), 0) << fs << " Hz";
    }
}
} // namespace
