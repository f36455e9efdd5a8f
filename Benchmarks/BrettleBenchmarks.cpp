// CPU cost of the spring reverb's process function per rate family, in host buffers of 512 mono samples,
// reported as CPU milliseconds per second of audio and as the factor faster than real time.
#include "BrettleRig.h"
#include "Signals.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr int32_t cHostBuffer = 512;

void BM_BrettleProcess(benchmark::State& run)
{
    const auto rate = static_cast<float>(run.range(0));
    BrettleTest::Rig rig(rate, {5.0f, 5.0f, 7.0f});
    std::vector<float> in = TestSignals::Noise(cHostBuffer, 1, 0.3f), out(cHostBuffer);
    for (auto _ : run)
    {
        rig.Process(in.data(), out.data(), cHostBuffer);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    const double audioSeconds = cHostBuffer / static_cast<double>(rate);
    run.counters["cpu_ms_per_audio_s"] = benchmark::Counter(
        audioSeconds / 1000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    run.counters["x_realtime"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BrettleProcess)->ArgName("rate")->Arg(44100)->Arg(48000)->Arg(96000)->Arg(192000);

/** Silence at 48 kHz after a burst of noise and then 60 s (arg 60) or no (arg 0) silence: a decayed spring
    must cost no more than a ringing one. */
void BM_BrettleSilence(benchmark::State& run)
{
    BrettleTest::Rig rig(48000.0f, {10.0f, 5.0f, 7.0f});
    rig.Render(TestSignals::Noise(48000, 3, 0.5f), cHostBuffer);
    std::vector<float> in(cHostBuffer, 0.0f), out(cHostBuffer);
    const auto blocks = static_cast<int>(run.range(0) * 48000 / cHostBuffer);
    for (int b = 0; b < blocks; ++b)
        rig.Process(in.data(), out.data(), cHostBuffer);
    for (auto _ : run)
    {
        rig.Process(in.data(), out.data(), cHostBuffer);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    const double audioSeconds = cHostBuffer / 48000.0;
    run.counters["cpu_ms_per_audio_s"] = benchmark::Counter(
        audioSeconds / 1000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BrettleSilence)->ArgName("seconds_of_silence")->Arg(0)->Arg(60);
} // namespace

BENCHMARK_MAIN();
