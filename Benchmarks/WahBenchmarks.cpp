// CPU cost of the wah's process function at 44.1, 48, 96 and 192 kHz, in host buffers of 512 mono samples.
// Reported as CPU milliseconds per second of audio and as the factor faster than real time.
#include "WahRig.h"

#include "Signals.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
void BM_WahProcess(benchmark::State& run)
{
    const auto rate = static_cast<float>(run.range(0));
    constexpr int32_t cHostBuffer = 512;
    WahTest::Settings settings;
    settings.position = 6.0f;
    settings.mix = 0.8f; // every stage runs
    WahTest::Instance wah(rate, settings);

    std::vector<float> in = TestSignals::Noise(cHostBuffer, 1, 0.3f), out(cHostBuffer);
    for (auto _ : run)
    {
        wah.Process(in.data(), out.data(), cHostBuffer);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    const double audioSeconds = cHostBuffer / static_cast<double>(rate);
    run.counters["cpu_ms_per_audio_s"] = benchmark::Counter(
        audioSeconds / 1000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    run.counters["x_realtime"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_WahProcess)->ArgName("rate")->Arg(44100)->Arg(48000)->Arg(96000)->Arg(192000);
} // namespace

BENCHMARK_MAIN();
