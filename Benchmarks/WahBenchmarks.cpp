// CPU cost of the wah's process function at 44.1, 48, 96 and 192 kHz, in host buffers of 512 mono samples, on
// normal and on subnormal noise.
#include "AudioBenchmarks.h"
#include "WahRig.h"

namespace
{
using namespace AudioBenchmarks;

void BM_WahProcess(benchmark::State& run)
{
    WahTest::Settings settings;
    settings.position = 6.0f;
    settings.mix = 0.8f; // every stage runs
    WahTest::Instance wah(Rate(run), settings);
    SMono io{Noise(run)};
    MeasureNoise(run, Rate(run), io,
                 [&]
                 {
                     wah.Process(io.in.data(), io.out.data(), cHostBuffer);
                     return io.out.data();
                 });
}
BENCHMARK(BM_WahProcess)->Apply(AtEveryRateBothLevels);
} // namespace

BENCHMARK_MAIN();
