// CPU cost of the tape-loop echo's process function per rate family, in host buffers of 512 stereo samples,
// on normal and on subnormal noise.
#include "AudioBenchmarks.h"
#include "OmdrelRig.h"

namespace
{
using namespace AudioBenchmarks;

void BM_OmdrelProcess(benchmark::State& run)
{
    Omdrel::SOmdrelMiscValues values; // defaults: every stage runs
    values.mTapeHiss = true;
    auto echo = OmdrelTest::Echo::Make(Rate(run), values);
    SStereo io = StereoNoise(run);
    MeasureNoise(run, Rate(run), io,
                 [&]
                 {
                     echo->Process(io.inputs, io.outputs, cHostBuffer);
                     return io.outLeft.data();
                 });
}
BENCHMARK(BM_OmdrelProcess)->Apply(AtEveryRateBothLevels);
} // namespace

BENCHMARK_MAIN();
