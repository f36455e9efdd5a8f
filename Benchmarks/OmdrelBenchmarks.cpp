// CPU cost of the tape-loop echo's process function per rate family, in host buffers of 512 stereo samples.
// Reported as CPU milliseconds per second of stereo audio and as the factor faster than real time.
#include "OmdrelRig.h"
#include "AudioCounters.h"
#include "Signals.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
void BM_OmdrelProcess(benchmark::State& run)
{
    const auto rate = static_cast<float>(run.range(0));
    constexpr int32_t cHostBuffer = 512;
    Omdrel::SOmdrelMiscValues values; // defaults: every stage runs
    values.mTapeHiss = true;
    auto echo = OmdrelTest::Echo::Make(rate, values);

    std::vector<float> left = TestSignals::Noise(cHostBuffer, 1, 0.3f),
                       right = TestSignals::Noise(cHostBuffer, 2, 0.3f);
    std::vector<float> outLeft(cHostBuffer), outRight(cHostBuffer);
    float* inputs[2] = {left.data(), right.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
    for (auto _ : run)
    {
        echo->Process(inputs, outputs, cHostBuffer);
        benchmark::DoNotOptimize(outLeft.data());
        benchmark::ClobberMemory();
    }
    SetAudioCounters(run, cHostBuffer / static_cast<double>(rate));
}
BENCHMARK(BM_OmdrelProcess)->ArgName("rate")->Arg(44100)->Arg(48000)->Arg(96000)->Arg(192000);
} // namespace

BENCHMARK_MAIN();
