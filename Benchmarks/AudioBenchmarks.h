#pragma once
// What every process-function benchmark shares: host buffers of 512 samples, one rate of each rate family,
// the input noise (at a normal level, or the same noise scaled into the subnormal range, as an earlier
// effect's decaying tail leaves it), the timed loop, and the counters: CPU milliseconds per second of audio
// and the factor faster than real time.
//
// A benchmark registered with ->Apply(AtEveryRateBothLevels) runs each rate twice side by side, with normal
// noise (subnormal:0) and with subnormal noise (subnormal:1), so that the ratio of the two costs can be read
// off one listing. Some processors take subnormal arithmetic at almost full speed, so each timed loop also
// reports whether any floating-point operation in it met a subnormal operand (denormal_operands, 1 or 0: the
// processor's sticky denormal flag), which shows a path that is not clean on any processor.
#include "DenormalOperandFlag.h"
#include "Signals.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace AudioBenchmarks
{
inline constexpr int32_t cHostBuffer = 512;

/** The peak of normal input noise, and of subnormal input noise (below float's smallest normal 1.18e-38). */
inline constexpr float cNormalLevel = 0.3f;
inline constexpr float cSubnormalLevel = 1e-39f;

/** One host rate of each rate family. */
inline constexpr int64_t cRates[] = {44100, 48000, 96000, 192000};

/** Argument "rate" at every rate of cRates. */
inline void AtEveryRate(benchmark::internal::Benchmark* b)
{
    b->ArgName("rate");
    for (int64_t rate : cRates)
        b->Arg(rate);
}

/** Arguments "rate" and "subnormal": every rate of cRates with normal (0) and with subnormal (1) noise. */
inline void AtEveryRateBothLevels(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"rate", "subnormal"});
    for (int64_t rate : cRates)
        for (int64_t subnormal : {0, 1})
            b->Args({rate, subnormal});
}

/** The rate argument. */
inline float Rate(const benchmark::State& run)
{
    return static_cast<float>(run.range(0));
}

/** Whether the run takes subnormal input (the second argument of AtEveryRateBothLevels). */
inline bool Subnormal(const benchmark::State& run)
{
    return run.range(1) != 0;
}

/** One host buffer of noise for input channel `channel` (each channel its own), at the run's level. */
inline std::vector<float> Noise(const benchmark::State& run, int channel = 0)
{
    return TestSignals::Noise(static_cast<std::size_t>(cHostBuffer), static_cast<std::uint32_t>(channel + 1),
                              Subnormal(run) ? cSubnormalLevel : cNormalLevel);
}

/** CPU milliseconds per second of audio and the factor faster than real time, for iterations of
    `audioSeconds` of audio each. */
inline void SetAudioCounters(benchmark::State& run, double audioSeconds)
{
    run.counters["cpu_ms_per_audio_s"] = benchmark::Counter(
        audioSeconds / 1000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    run.counters["x_realtime"] =
        benchmark::Counter(audioSeconds, benchmark::Counter::kIsIterationInvariantRate);
}

/** One mono host buffer in and out. */
struct SMono
{
    std::vector<float> in, out = std::vector<float>(cHostBuffer);

    std::vector<std::vector<float>*> Inputs() { return {&in}; }
};

/** One stereo host buffer in and out, with the channel pointer arrays a process call takes. */
struct SStereo
{
    std::vector<float> left, right, outLeft = std::vector<float>(cHostBuffer),
                                    outRight = std::vector<float>(cHostBuffer);
    float* inputs[2] = {left.data(), right.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};

    SStereo(std::vector<float> l, std::vector<float> r) : left(std::move(l)), right(std::move(r)) {}
    SStereo(const SStereo&) = delete;
    SStereo& operator=(const SStereo&) = delete;

    std::vector<std::vector<float>*> Inputs() { return {&left, &right}; }
};

/** Stereo noise at the run's level. */
inline SStereo StereoNoise(const benchmark::State& run)
{
    return SStereo(Noise(run, 0), Noise(run, 1));
}

/** Times `process` (one host buffer per call, returning the output it wrote) and reports the counters for
    buffers of cHostBuffer samples at `rate`. */
template <class Process> void Measure(benchmark::State& run, double rate, Process&& process)
{
    QVRTest::ClearDenormalOperandFlag();
    for (auto _ : run)
    {
        benchmark::DoNotOptimize(process());
        benchmark::ClobberMemory();
    }
#if defined(__SSE__)
    run.counters["denormal_operands"] = QVRTest::DenormalOperandFlag() ? 1.0 : 0.0;
#endif
    SetAudioCounters(run, cHostBuffer / rate);
}

/** Measure for a run of AtEveryRateBothLevels on the input in `io`. A subnormal run first plays half a second
   of normal noise, so that its timed loop starts on the tail of a normal signal decaying while subnormal
   input arrives (as after the end of a track): denormal_operands then also covers every decay to silence. */
template <class Buffers, class Process>
void MeasureNoise(benchmark::State& run, double rate, Buffers& io, Process&& process)
{
    if (Subnormal(run))
    {
        std::vector<std::vector<float>> subnormal;
        int channel = 0;
        for (std::vector<float>* in : io.Inputs())
        {
            subnormal.push_back(*in);
            const std::vector<float> normal = TestSignals::Noise(
                static_cast<std::size_t>(cHostBuffer), static_cast<std::uint32_t>(++channel), cNormalLevel);
            std::copy(normal.begin(), normal.end(), in->begin()); // in place: process calls hold its address
        }
        for (double played = 0.0; played < 0.5 * rate; played += cHostBuffer)
            process();
        for (std::size_t c = 0; c < subnormal.size(); ++c)
            std::copy(subnormal[c].begin(), subnormal[c].end(), io.Inputs()[c]->begin());
    }
    Measure(run, rate, process);
}
} // namespace AudioBenchmarks
