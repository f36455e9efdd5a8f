// CPU cost of the bucket-brigade delay's process function per rate family, in host buffers of 512 stereo
// samples. Reported as CPU milliseconds per second of stereo audio and as the factor faster than real time.
#include "SarnocRig.h"
#include "Signals.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
void BM_SarnocProcess(benchmark::State& run)
{
    const auto rate = static_cast<float>(run.range(0));
    constexpr int32_t cHostBuffer = 512;
    Sarnoc::SSarnocValues values; // defaults: every stage runs, the clock LFO moves
    values.mNoise = true;
    SarnocTest::Delay delay(rate, values);

    std::vector<float> left = TestSignals::Noise(cHostBuffer, 1, 0.3f),
                       right = TestSignals::Noise(cHostBuffer, 2, 0.3f);
    std::vector<float> outLeft(cHostBuffer), outRight(cHostBuffer);
    float* inputs[2] = {left.data(), right.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
    for (auto _ : run)
    {
        delay.Process(inputs, outputs, cHostBuffer);
        benchmark::DoNotOptimize(outLeft.data());
        benchmark::ClobberMemory();
    }
    const double audioSeconds = cHostBuffer / static_cast<double>(rate);
    run.counters["cpu_ms_per_audio_s"] = benchmark::Counter(
        audioSeconds / 1000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    run.counters["x_realtime"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SarnocProcess)->ArgName("rate")->Arg(44100)->Arg(48000)->Arg(96000)->Arg(192000);
} // namespace

BENCHMARK_MAIN();
