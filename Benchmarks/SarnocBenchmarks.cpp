// CPU cost of the bucket-brigade delay's process function per rate family, in host buffers of 512 stereo
// samples, on normal and on subnormal noise.
#include "AudioBenchmarks.h"
#include "SarnocRig.h"

namespace
{
using namespace AudioBenchmarks;

void BM_SarnocProcess(benchmark::State& run)
{
    Sarnoc::SSarnocValues values; // defaults: every stage runs, the clock LFO moves
    values.mNoise = true;
    SarnocTest::Delay delay(Rate(run), values);
    SStereo io = StereoNoise(run);
    MeasureNoise(run, Rate(run), io,
                 [&]
                 {
                     delay.Process(io.inputs, io.outputs, cHostBuffer);
                     return io.outLeft.data();
                 });
}
BENCHMARK(BM_SarnocProcess)->Apply(AtEveryRateBothLevels);
} // namespace

BENCHMARK_MAIN();
