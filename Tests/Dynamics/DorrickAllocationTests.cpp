// The process function never allocates.
#include "DorrickRig.h"

#include "AllocationCounter.h"
#include "Signals.h"

#include <gtest/gtest.h>

namespace
{
// The compressor and the vectors are created before the counter, so only allocations inside the
// two ProcessBuffers calls are counted.
TEST(DorrickRealTime, ProcessingAllocatesNothing)
{
    for (float fs : {44100.0f, 96000.0f, 192000.0f})
    {
        DorrickTest::Compressor compressor(fs, DorrickTest::Instrument(8.0));
        std::vector<float> in = TestSignals::Noise(1000, 5, 0.3f), out(in.size());
        QVRTest::AllocationCounter allocations;
        // 1000 samples are 62 whole 16-sample blocks plus a remainder of 8.
        compressor.ProcessBuffers(in.data(), out.data(), 1000); // whole blocks and a remainder
        // A 7-sample call, shorter than one block.
        compressor.ProcessBuffers(in.data(), out.data(), 7);
        EXPECT_EQ(allocations.Count(), 0) << fs << " Hz";
    }
}
} // namespace
