// CPU cost of the distortion models' process functions per rate family, in host buffers of 512 mono samples,
// on a normal signal and on subnormal noise. Reported as CPU milliseconds per second of mono audio and as the
// factor faster than real time.
#include "AudioBenchmarks.h"
#include "FrobiskRig.h"
#include "GrixRig.h"
#include "ZeltorRig.h"

#include <vector>

namespace
{
using namespace AudioBenchmarks;

/** A 110 Hz sine at 0.5 with noise at 0.05, which drives every clipper; or, for a subnormal run, subnormal
 * noise.
 */
std::vector<float> Input(const benchmark::State& run)
{
    if (Subnormal(run))
        return Noise(run);
    std::vector<float> in = TestSignals::Sine(cHostBuffer, 110.0, Rate(run), 0.5);
    const std::vector<float> noise = TestSignals::Noise(cHostBuffer, 1, 0.05f);
    for (std::size_t i = 0; i < in.size(); ++i)
        in[i] += noise[i];
    return in;
}

template <class Model> void Run(benchmark::State& run, Model& model)
{
    SMono io{Input(run)};
    MeasureNoise(run, Rate(run), io,
                 [&]
                 {
                     model.Process(io.in.data(), io.out.data(), cHostBuffer);
                     return io.out.data();
                 });
}

void BM_FrobiskProcess(benchmark::State& run)
{
    FrobiskTest::Knobs knobs;
    knobs.sustain = 7.0f; // well into saturation: every stage's clipper works
    knobs.mix = 0.8f;
    FrobiskTest::Fuzz fuzz(Rate(run), knobs);
    Run(run, fuzz);
}
BENCHMARK(BM_FrobiskProcess)->Apply(AtEveryRateBothLevels);

template <Distortion::EDistortionModelType T> void BM_GrixProcess(benchmark::State& run)
{
    GrixTest::Knobs knobs = GrixTest::Defaults(T);
    knobs.circuit.distortion = 7.0f;
    knobs.mix = 0.8f;
    GrixTest::OpAmp amp(T, Rate(run), knobs);
    Run(run, amp);
}
BENCHMARK(BM_GrixProcess<GrixTest::cGrindel>)->Name("BM_GrindelwickProcess")->Apply(AtEveryRateBothLevels);
BENCHMARK(BM_GrixProcess<GrixTest::cMorvain>)->Name("BM_MorvainsterProcess")->Apply(AtEveryRateBothLevels);

template <Distortion::EDistortionModelType T> void BM_ZeltorProcess(benchmark::State& run)
{
    ZeltorTest::Knobs knobs = ZeltorTest::Defaults(T);
    knobs.circuit.drive = 7.0f; // the loop shaper well into its clipping
    knobs.mix = 0.8f;
    ZeltorTest::Overdrive od(T, Rate(run), knobs);
    Run(run, od);
}
BENCHMARK(BM_ZeltorProcess<ZeltorTest::cKestrowell>)
    ->Name("BM_KestrowellProcess")
    ->Apply(AtEveryRateBothLevels);
BENCHMARK(BM_ZeltorProcess<ZeltorTest::cLumtane>)->Name("BM_LumtaneProcess")->Apply(AtEveryRateBothLevels);

// The overdrive's 48 kHz cost in parts, each per second of 48 kHz audio (3000 blocks of 16 samples): the
// circuit on its 64 oversampled samples, and the 4x up- and down-sampler pair. The process function's
// figure less these two is the base-rate stages and the frame.
template <Distortion::EDistortionModelType T> void BM_ZeltorCircuitAt48k(benchmark::State& run)
{
    ZeltorTest::Knobs knobs = ZeltorTest::Defaults(T);
    knobs.circuit.drive = 7.0f;
    ZeltorTest::Overdrive od(T, 48000.0f, knobs);
    const std::vector<float> in = TestSignals::Sine(64, 110.0, 192000.0, 0.5);
    std::vector<float> out(64);
    for (auto _ : run)
    {
        Zeltor::DoZeltorDistortion(od.State(), in.data(), out.data(), 64);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    SetAudioCounters(run, 16.0 / 48000.0);
}
BENCHMARK(BM_ZeltorCircuitAt48k<ZeltorTest::cKestrowell>)->Name("BM_KestrowellCircuitAt48k");
BENCHMARK(BM_ZeltorCircuitAt48k<ZeltorTest::cLumtane>)->Name("BM_LumtaneCircuitAt48k");

void BM_ResamplersAt48k(benchmark::State& run)
{
    Ferrow::SUpDownBlock<16, 4> block{};
    block.Init(48000);
    const std::vector<float> in = TestSignals::Sine(16, 110.0, 48000.0, 0.5);
    std::vector<float> over(64), out(16);
    for (auto _ : run)
    {
        block.mUpState.ProcessUp(in.data(), over.data(), &block.mUpCoefs);
        block.mDownState.ProcessDown(over.data(), out.data(), &block.mDownCoefs);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    SetAudioCounters(run, 16.0 / 48000.0);
}
BENCHMARK(BM_ResamplersAt48k);
} // namespace

BENCHMARK_MAIN();
