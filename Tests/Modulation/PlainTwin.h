#pragma once
// A modulation model against its plain step-by-step rendering: the same two channels of noise through both in
// stretches, both moved to the next step's settings before each, and the outputs compared.
#include "ModulationRig.h"

#include "Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace ModulationTest
{
/** How a twin comparison runs. */
struct TwinRun
{
    std::size_t steps, stretch;               ///< stretches, and samples in each
    std::uint32_t leftSeed, rightSeed;        ///< of the noise (amplitude 0.5) on the two inputs
    bool stereo;                              ///< the right outputs compared too
    std::vector<std::size_t> buffers = {512}; ///< the model's host buffers
    std::size_t latency = 0;                  ///< the model's output behind the plain one, in samples
};

/**
 * Runs the noise through the model (Render(left, right, buffers)) and its plain rendering (Render(left,
 * right, outLeft, outRight)), `moveTo(step)` setting both before each stretch; expects the model's output,
 * `latency` behind, within 1e-6 of the plain one on every compared channel, and each compared channel of it
 * not silent.
 */
template <class Model, class Plain, class MoveTo>
void ExpectThePlainRendering(Model& model, Plain& plain, const TwinRun& run, MoveTo moveTo)
{
    const std::size_t n = run.steps * run.stretch;
    const std::vector<float> left = TestSignals::Noise(n, run.leftSeed, 0.5f);
    const std::vector<float> right = TestSignals::Noise(n, run.rightSeed, 0.5f);
    Channels got, want{std::vector<float>(n), std::vector<float>(n)};
    for (std::size_t s = 0; s < run.steps; ++s)
    {
        moveTo(s);
        const auto from = static_cast<std::ptrdiff_t>(s * run.stretch);
        const auto to = static_cast<std::ptrdiff_t>((s + 1) * run.stretch);
        const std::vector<float> l(left.begin() + from, left.begin() + to);
        const std::vector<float> r(right.begin() + from, right.begin() + to);
        const Channels out = model.Render(l, r, run.buffers);
        got.left.insert(got.left.end(), out.left.begin(), out.left.end());
        got.right.insert(got.right.end(), out.right.begin(), out.right.end());
        std::vector<float> wantL(run.stretch), wantR(run.stretch);
        plain.Render(l, r, wantL, wantR);
        std::copy(wantL.begin(), wantL.end(), want.left.begin() + from);
        std::copy(wantR.begin(), wantR.end(), want.right.begin() + from);
    }
    double worst = 0.0;
    for (std::size_t i = 0; i + run.latency < n; ++i)
    {
        worst = std::max(worst, static_cast<double>(std::fabs(got.left[i + run.latency] - want.left[i])));
        if (run.stereo)
            worst =
                std::max(worst, static_cast<double>(std::fabs(got.right[i + run.latency] - want.right[i])));
    }
    EXPECT_LT(worst, 1e-6);
    EXPECT_GT(TestSignals::Peak(got.left), 0.1) << "the compared left output is silent";
    if (run.stereo)
    {
        EXPECT_GT(TestSignals::Peak(got.right), 0.1) << "the compared right output is silent";
    }
}
} // namespace ModulationTest
