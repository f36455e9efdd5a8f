// CPU cost of the spring reverb's process function per rate family, in host buffers of 512 mono samples, on
// normal and on subnormal noise; and of silence after a long decay.
#include "AudioBenchmarks.h"
#include "BrettleRig.h"

#include <vector>

namespace
{
using namespace AudioBenchmarks;

void BM_BrettleProcess(benchmark::State& run)
{
    BrettleTest::Rig rig(Rate(run), {5.0f, 5.0f, 7.0f});
    SMono io{Noise(run)};
    MeasureNoise(run, Rate(run), io,
                 [&]
                 {
                     rig.Process(io.in.data(), io.out.data(), cHostBuffer);
                     return io.out.data();
                 });
}
BENCHMARK(BM_BrettleProcess)->Apply(AtEveryRateBothLevels);

/** Silence at 48 kHz after a burst of noise and then 60 s (arg 60) or no (arg 0) silence: a decayed spring
    must cost no more than a ringing one. */
void BM_BrettleSilence(benchmark::State& run)
{
    BrettleTest::Rig rig(48000.0f, {10.0f, 5.0f, 7.0f});
    rig.Render(TestSignals::Noise(48000, 3, 0.5f), cHostBuffer);
    SMono io{std::vector<float>(cHostBuffer, 0.0f)};
    const auto blocks = static_cast<int>(run.range(0) * 48000 / cHostBuffer);
    for (int b = 0; b < blocks; ++b)
        rig.Process(io.in.data(), io.out.data(), cHostBuffer);
    Measure(run, 48000.0,
            [&]
            {
                rig.Process(io.in.data(), io.out.data(), cHostBuffer);
                return io.out.data();
            });
}
BENCHMARK(BM_BrettleSilence)->ArgName("seconds_of_silence")->Arg(0)->Arg(60);
} // namespace

BENCHMARK_MAIN();
