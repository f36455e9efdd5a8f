// CPU cost of the multi-type reverb's process function per rate family, in host buffers of 512 stereo
// samples, reported as CPU milliseconds per second of stereo audio and as the factor faster than real time.
// A second benchmark runs silence through an instance that has had 60 s of silence after a noise burst:
// a decayed tail must cost no more than noise does.
#include "LumbraneRig.h"
#include "Signals.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr int32_t cHostBuffer = 512;

void Report(benchmark::State& run, float rate)
{
    const double audioSeconds = cHostBuffer / static_cast<double>(rate);
    run.counters["cpu_ms_per_audio_s"] = benchmark::Counter(
        audioSeconds / 1000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    run.counters["x_realtime"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsIterationInvariantRate);
}

void Loop(benchmark::State& run, LumbraneTest::Rig& rig, std::vector<float>& left, std::vector<float>& right)
{
    std::vector<float> outLeft(cHostBuffer), outRight(cHostBuffer);
    float* inputs[2] = {left.data(), right.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
    for (auto _ : run)
    {
        rig.Process(inputs, outputs, cHostBuffer);
        benchmark::DoNotOptimize(outLeft.data());
        benchmark::ClobberMemory();
    }
}

/** "Concert Hall" at Mix 7 on stereo noise. */
void BM_LumbraneProcess(benchmark::State& run)
{
    const auto rate = static_cast<float>(run.range(0));
    Reverb::SLumbraneControls controls = LumbraneTest::ControlsFor(13);
    controls.mMix = 0.7f;
    LumbraneTest::Rig rig(rate, controls);
    std::vector<float> left = TestSignals::Noise(cHostBuffer, 1, 0.3f),
                       right = TestSignals::Noise(cHostBuffer, 2, 0.3f);
    Loop(run, rig, left, right);
    Report(run, rate);
}
BENCHMARK(BM_LumbraneProcess)->ArgName("rate")->Arg(44100)->Arg(48000)->Arg(96000)->Arg(192000);

/** Silence at 48 kHz after a burst of noise and then 60 s (arg 60) or no (arg 0) silence. */
void BM_LumbraneSilence(benchmark::State& run)
{
    const float rate = 48000.0f;
    LumbraneTest::Rig rig(rate, LumbraneTest::ControlsFor(21)); // "Canyon": the longest tail
    rig.Render(TestSignals::Noise(48000, 3, 0.5f), cHostBuffer);
    const auto blocks = static_cast<int>(run.range(0) * rate / cHostBuffer);
    std::vector<float> left(cHostBuffer, 0.0f), right(cHostBuffer, 0.0f);
    std::vector<float> outLeft(cHostBuffer), outRight(cHostBuffer);
    float* inputs[2] = {left.data(), right.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
    for (int b = 0; b < blocks; ++b)
        rig.Process(inputs, outputs, cHostBuffer);
    Loop(run, rig, left, right);
    Report(run, rate);
}
BENCHMARK(BM_LumbraneSilence)->ArgName("seconds_of_silence")->Arg(0)->Arg(60);
} // namespace

BENCHMARK_MAIN();
