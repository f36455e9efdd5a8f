// CPU cost of the modulation models' process functions per rate family, in host buffers of 512 stereo
// samples. Reported as CPU milliseconds per second of stereo audio and as the factor faster than real time.
#include "Signals.h"
#include "TornvelRig.h"
#include "UndalisRig.h"
#include "MorvexRig.h"
#include "VantorRig.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr int32_t cHostBuffer = 512;

/** Runs a stereo instance on noise, one host buffer per iteration, and reports the cost per audio second. */
template <class Instance> void RunStereo(benchmark::State& run, float rate, Instance& instance)
{
    std::vector<float> left = TestSignals::Noise(cHostBuffer, 1, 0.3f),
                       right = TestSignals::Noise(cHostBuffer, 2, 0.3f);
    std::vector<float> outLeft(cHostBuffer), outRight(cHostBuffer);
    float* inputs[2] = {left.data(), right.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
    for (auto _ : run)
    {
        instance.Process(inputs, outputs, cHostBuffer);
        benchmark::DoNotOptimize(outLeft.data());
        benchmark::ClobberMemory();
    }
    const double audioSeconds = cHostBuffer / static_cast<double>(rate);
    run.counters["cpu_ms_per_audio_s"] = benchmark::Counter(
        audioSeconds / 1000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    run.counters["x_realtime"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsIterationInvariantRate);
}

/** The rotary speaker, stereo in and out, "122" turning fast: every path runs. */
void BM_TornvelProcess(benchmark::State& run)
{
    const auto rate = static_cast<float>(run.range(0));
    TornvelTest::Rotary rotary(rate, 2, 2);
    RunStereo(run, rate, rotary);
}
BENCHMARK(BM_TornvelProcess)->ArgName("rate")->Arg(44100)->Arg(48000)->Arg(96000)->Arg(192000);

/** The photocell phaser, stereo in and out, at its defaults (the LFO sweeping the four sections). */
void BM_UndalisProcess(benchmark::State& run)
{
    const auto rate = static_cast<float>(run.range(0));
    UndalisTest::Phaser phaser(rate, true);
    RunStereo(run, rate, phaser);
}
BENCHMARK(BM_UndalisProcess)->ArgName("rate")->Arg(44100)->Arg(48000)->Arg(96000)->Arg(192000);

/** The chorus/vibrato, stereo in and out, at its defaults (the chorus sweeping). */
void BM_VantorProcess(benchmark::State& run)
{
    const auto rate = static_cast<float>(run.range(0));
    VantorTest::Chorus chorus(rate, 2, 2);
    RunStereo(run, rate, chorus);
}
BENCHMARK(BM_VantorProcess)->ArgName("rate")->Arg(44100)->Arg(48000)->Arg(96000)->Arg(192000);

/** The four-stage phaser, stereo in and out, at its defaults (the sweep at 1 Hz). */
void BM_MorvexProcess(benchmark::State& run)
{
    const auto rate = static_cast<float>(run.range(0));
    MorvexTest::Phaser phaser(rate, 2);
    RunStereo(run, rate, phaser);
}
BENCHMARK(BM_MorvexProcess)->ArgName("rate")->Arg(44100)->Arg(48000)->Arg(96000)->Arg(192000);
} // namespace

BENCHMARK_MAIN();
