// Cost of one block of each up/down-sampler form, as the process functions call them.
#include "QVR_FastInterpolatedTableLookup.h"
#include "QVR_UpDown.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
// Writes a slow sine of peak 0.5, so every sample lies within ±0.5, inside the range -1 to 1 that
// BM_TableLookup64 gives its lookup.
void Fill(std::vector<float>& v)
{
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = 0.5f * std::sin(0.05f * static_cast<float>(i));
}

template <int B, int F, int T> void BM_Up(benchmark::State& run)
{
    using S = QVR_UpDown<B, F, T, true>;
    typename S::Coefs coefs{};
    coefs.Init(F == 4 ? 44100 : 96000);
    typename S::State state{};
    std::vector<float> in(S::cInputLength), out(S::cOutputLength);
    Fill(in);
    for (auto _ : run)
    {
        state.ProcessUp(in.data(), out.data(), &coefs);
        // DoNotOptimize on the output pointer plus ClobberMemory makes the written block count as
        // observed, so the call is kept each iteration.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // Counts the block's input samples, while BM_Down counts its output samples instead.
    run.SetItemsProcessed(run.iterations() * S::cInputLength);
}

template <int B, int F, int T> void BM_Down(benchmark::State& run)
{
    using S = QVR_UpDown<B, F, T, false>;
    typename S::Coefs coefs{};
    coefs.Init(F == 4 ? 44100 : 96000);
    typename S::State state{};
    std::vector<float> in(S::cInputLength), out(S::cOutputLength);
    Fill(in);
    for (auto _ : run)
    {
        state.ProcessDown(in.data(), out.data(), &coefs);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    run.SetItemsProcessed(run.iterations() * S::cOutputLength);
}

/** A 64-sample block through a 1024-point interpolated lookup (the models' wave shapers). */
void BM_TableLookup64(benchmark::State& run)
{
    std::vector<float> table(1024);
    // Index i maps to (i - 512) / 128, so the table spans tanh of -4 to about 3.99.
    for (int i = 0; i < 1024; ++i)
        table[i] = std::tanh(static_cast<float>(i - 512) / 128.0f);
    QVR_FastInterpolatedTableLookup<float, float> lookup{};
    lookup.Set(-1.0f, 1.0f, 1024);
    std::vector<float> block(64);
    Fill(block);
    // Holds as many samples as the 64-sample block passed to Process.
    std::vector<float> out(64);
    for (auto _ : run)
    {
        lookup.Process(table.data(), block.data(), out.data(), 64);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    run.SetItemsProcessed(run.iterations() * 64);
}
} // namespace

// Each form is timed up and down, except <16, 2, 12>, which is timed upward only.
BENCHMARK(BM_Up<16, 4, 6>);
BENCHMARK(BM_Down<16, 4, 6>);
BENCHMARK(BM_Up<32, 2, 6>);
BENCHMARK(BM_Down<32, 2, 6>);
BENCHMARK(BM_Up<16, 2, 6>);
BENCHMARK(BM_Down<16, 2, 6>);
BENCHMARK(BM_Up<16, 2, 12>);
BENCHMARK(BM_TableLookup64);

BENCHMARK_MAIN();
