// CPU cost of the distortion models' process functions per rate family, in host buffers of 512 mono samples.
// Reported as CPU milliseconds per second of mono audio and as the factor faster than real time.
#include "AudioCounters.h"
#include "FrobiskRig.h"
#include "GrixRig.h"
#include "Signals.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr int32_t cHostBuffer = 512;

template <class Model> void Run(benchmark::State& run, Model& model, float rate)
{
    std::vector<float> in = TestSignals::Sine(cHostBuffer, 110.0, rate, 0.5), out(cHostBuffer);
    const std::vector<float> noise = TestSignals::Noise(cHostBuffer, 1, 0.05f);
    for (int32_t i = 0; i < cHostBuffer; ++i)
        in[static_cast<std::size_t>(i)] += noise[static_cast<std::size_t>(i)];
    for (auto _ : run)
    {
        model.Process(in.data(), out.data(), cHostBuffer);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    SetAudioCounters(run, cHostBuffer / static_cast<double>(rate));
}

void BM_FrobiskProcess(benchmark::State& run)
{
    const auto rate = static_cast<float>(run.range(0));
    FrobiskTest::Knobs knobs;
    knobs.sustain = 7.0f; // well into saturation: every stage's clipper works
    knobs.mix = 0.8f;
    FrobiskTest::Fuzz fuzz(rate, knobs);
    Run(run, fuzz, rate);
}
BENCHMARK(BM_FrobiskProcess)->ArgName("rate")->Arg(44100)->Arg(48000)->Arg(96000)->Arg(192000);

template <Distortion::EDistortionModelType T> void BM_GrixProcess(benchmark::State& run)
{
    const auto rate = static_cast<float>(run.range(0));
    GrixTest::Knobs knobs = GrixTest::Defaults(T);
    knobs.circuit.distortion = 7.0f;
    knobs.mix = 0.8f;
    GrixTest::OpAmp amp(T, rate, knobs);
    Run(run, amp, rate);
}
BENCHMARK(BM_GrixProcess<GrixTest::cGrindel>)
    ->Name("BM_GrindelwickProcess")
    ->ArgName("rate")
    ->Arg(44100)
    ->Arg(48000)
    ->Arg(96000)
    ->Arg(192000);
BENCHMARK(BM_GrixProcess<GrixTest::cMorvain>)
    ->Name("BM_MorvainsterProcess")
    ->ArgName("rate")
    ->Arg(44100)
    ->Arg(48000)
    ->Arg(96000)
    ->Arg(192000);
} // namespace

BENCHMARK_MAIN();
