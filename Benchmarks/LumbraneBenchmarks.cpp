// CPU cost of the multi-type reverb's process function per rate family, in host buffers of 512 stereo
// samples, on normal and on subnormal noise. A second benchmark runs silence through an instance that has had
// 60 s of silence after a noise burst: a decayed tail must cost no more than noise does.
#include "AudioBenchmarks.h"
#include "LumbraneRig.h"

#include <vector>

namespace
{
using namespace AudioBenchmarks;

/** One host buffer through the rig. */
auto Step(LumbraneTest::Rig& rig, SStereo& io)
{
    return [&rig, &io]
    {
        rig.Process(io.inputs, io.outputs, cHostBuffer);
        return io.outLeft.data();
    };
}

/** "Concert Hall" at Mix 7 on stereo noise. */
void BM_LumbraneProcess(benchmark::State& run)
{
    Reverb::SLumbraneControls controls = LumbraneTest::ControlsFor(13);
    controls.mMix = 0.7f;
    LumbraneTest::Rig rig(Rate(run), controls);
    SStereo io = StereoNoise(run);
    MeasureNoise(run, Rate(run), io, Step(rig, io));
}
BENCHMARK(BM_LumbraneProcess)->Apply(AtEveryRateBothLevels);

/** Silence at 48 kHz after a burst of noise and then 60 s (arg 60) or no (arg 0) silence. */
void BM_LumbraneSilence(benchmark::State& run)
{
    const float rate = 48000.0f;
    LumbraneTest::Rig rig(rate, LumbraneTest::ControlsFor(21)); // "Canyon": the longest tail
    rig.Render(TestSignals::Noise(48000, 3, 0.5f), cHostBuffer);
    SStereo io(std::vector<float>(cHostBuffer, 0.0f), std::vector<float>(cHostBuffer, 0.0f));
    const auto blocks = static_cast<int>(run.range(0) * rate / cHostBuffer);
    for (int b = 0; b < blocks; ++b)
        rig.Process(io.inputs, io.outputs, cHostBuffer);
    Measure(run, rate, Step(rig, io));
}
BENCHMARK(BM_LumbraneSilence)->ArgName("seconds_of_silence")->Arg(0)->Arg(60);
} // namespace

BENCHMARK_MAIN();
