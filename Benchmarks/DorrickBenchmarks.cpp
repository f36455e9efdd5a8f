// CPU cost of the compressor's process function per rate family, in host buffers of 512 mono samples at a
// setting that keeps the detector working, on normal and on subnormal noise.
#include "AudioBenchmarks.h"
#include "DorrickRig.h"

namespace
{
using namespace AudioBenchmarks;

void BM_DorrickProcess(benchmark::State& run)
{
    DorrickTest::Compressor compressor(Rate(run), DorrickTest::Instrument(8.0, 5.0));
    SMono io{Noise(run)};
    MeasureNoise(run, Rate(run), io,
                 [&]
                 {
                     compressor.ProcessBuffers(io.in.data(), io.out.data(), cHostBuffer);
                     return io.out.data();
                 });
}
BENCHMARK(BM_DorrickProcess)->Apply(AtEveryRateBothLevels);
} // namespace

BENCHMARK_MAIN();
