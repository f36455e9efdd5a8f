// CPU cost of the compressor's process function per rate family, in host buffers of 512 mono samples at a
// setting that keeps the detector working. Reported as CPU milliseconds per second of audio (at the rate
// benchmarked) and as the factor faster than real time.
#include "DorrickRig.h"
#include "Signals.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
void BM_DorrickProcess(benchmark::State& run)
{
    const auto rate = static_cast<float>(run.range(0));
    constexpr int32_t cHostBuffer = 512;
    DorrickTest::Compressor compressor(rate, DorrickTest::Instrument(8.0, 5.0));

    std::vector<float> in = TestSignals::Noise(cHostBuffer, 1, 0.3f), out(cHostBuffer);
    for (auto _ : run)
    {
        compressor.ProcessBuffers(in.data(), out.data(), cHostBuffer);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    const double audioSeconds = cHostBuffer / static_cast<double>(rate);
    run.counters["cpu_ms_per_audio_s"] = benchmark::Counter(
        audioSeconds / 1000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    run.counters["x_realtime"] =
        benchmark::Counter(audioSeconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DorrickProcess)->ArgName("rate")->Arg(44100)->Arg(48000)->Arg(96000)->Arg(192000);
} // namespace

BENCHMARK_MAIN();
