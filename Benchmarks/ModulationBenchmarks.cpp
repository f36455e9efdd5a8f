// CPU cost of the modulation models' process functions per rate family, in host buffers of 512 stereo
// samples, on normal and on subnormal noise.
#include "AudioBenchmarks.h"
#include "MorvexRig.h"
#include "TornvelRig.h"
#include "UndalisRig.h"
#include "VantorRig.h"

namespace
{
using namespace AudioBenchmarks;

/** Runs a stereo instance on stereo noise at the run's level, one host buffer per iteration. */
template <class Instance> void RunStereo(benchmark::State& run, Instance& instance)
{
    SStereo io = StereoNoise(run);
    MeasureNoise(run, Rate(run), io,
                 [&]
                 {
                     instance.Process(io.inputs, io.outputs, cHostBuffer);
                     return io.outLeft.data();
                 });
}

/** The rotary speaker, stereo in and out, "122" turning fast: every path runs. */
void BM_TornvelProcess(benchmark::State& run)
{
    TornvelTest::Rotary rotary(Rate(run), 2, 2);
    RunStereo(run, rotary);
}
BENCHMARK(BM_TornvelProcess)->Apply(AtEveryRateBothLevels);

/** The photocell phaser, stereo in and out, at its defaults (the LFO sweeping the four sections). */
void BM_UndalisProcess(benchmark::State& run)
{
    UndalisTest::Phaser phaser(Rate(run), true);
    RunStereo(run, phaser);
}
BENCHMARK(BM_UndalisProcess)->Apply(AtEveryRateBothLevels);

/** The chorus/vibrato, stereo in and out, at its defaults (the chorus sweeping). */
void BM_VantorProcess(benchmark::State& run)
{
    VantorTest::Chorus chorus(Rate(run), 2, 2);
    RunStereo(run, chorus);
}
BENCHMARK(BM_VantorProcess)->Apply(AtEveryRateBothLevels);

/** The four-stage phaser, stereo in and out, at its defaults (the sweep at 1 Hz). */
void BM_MorvexProcess(benchmark::State& run)
{
    MorvexTest::Phaser phaser(Rate(run), 2);
    RunStereo(run, phaser);
}
BENCHMARK(BM_MorvexProcess)->Apply(AtEveryRateBothLevels);
} // namespace

BENCHMARK_MAIN();
