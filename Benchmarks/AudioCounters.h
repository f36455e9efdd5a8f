#pragma once
// The counters every process-function benchmark reports: CPU milliseconds per second of audio and the factor
// faster than real time, for iterations of `audioSeconds` of audio each.
#include <benchmark/benchmark.h>

inline void SetAudioCounters(benchmark::State& run, double audioSeconds)
{
    run.counters["cpu_ms_per_audio_s"] = benchmark::Counter(
        audioSeconds / 1000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    run.counters["x_realtime"] =
        benchmark::Counter(audioSeconds, benchmark::Counter::kIsIterationInvariantRate);
}
