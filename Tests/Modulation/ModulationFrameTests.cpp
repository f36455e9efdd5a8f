// The modulation frame, judged through the rotary speaker: open blocks, mix and bypass crossfades, channel
// modes of the dry path, the input rule, several instances per call.
#include "ModulationRig.h"
#include "TornvelRig.h"

#include "Modulation_Frame.h"
#include "Signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace TornvelTest;
using TestSignals::MaxDifference;
using TestSignals::Noise;

namespace
{
// Input and output channel counts of the rotary under test.
struct Layout
{
    int inputs, outputs;
};

class FrameLayouts : public ::testing::TestWithParam<Layout>
{
  protected:
    // Every instance of a case gets the same rate and channel counts, so their outputs can be
    // compared sample for sample.
    Rotary Make(const Settings& settings = {})
    {
        return Rotary(44100.0f, GetParam().inputs, GetParam().outputs, settings);
    }
};

// Fixed seeds 7 and 8 at amplitude 0.5 give distinct left and right signals that are the same on
// every call.
std::vector<float> Left(std::size_t n)
{
    return Noise(n, 7, 0.5f);
}
std::vector<float> Right(std::size_t n)
{
    return Noise(n, 8, 0.5f);
}
} // namespace

TEST_P(FrameLayouts, OutputIsTheSameBitForBitWhateverTheHostBufferLengths)
{
    constexpr std::size_t n = 4000;
    Rotary whole = Make(), ragged = Make(), single = Make();
    // New settings after the reset, so mix and balance glide while the blocks are split.
    Settings moving;
    moving.mix = 0.3f;
    moving.balance = 80.0f;
    moving.speed = Tornvel::kSpeedSlow;
    // The new settings differ from those the instances were built with, so the mix and balance
    // glides are still under way while the buffers are split differently.
    for (Rotary* r : {&whole, &ragged, &single})
        r->Set(moving);
    const Channels a = whole.Render(Left(n), Right(n), {512});
    const Channels b = ragged.Render(Left(n), Right(n), ModulationTest::RaggedBuffers());
    // Lengths 1, 15 and 17 lie on both sides of the 16-sample block.
    const Channels c = single.Render(Left(n), Right(n), {1, 15, 17, 3});
    ASSERT_EQ(a.left.size(), n);
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right);
    EXPECT_EQ(a.left, c.left);
    EXPECT_EQ(a.right, c.right);
}

TEST_P(FrameLayouts, MixAtZeroGivesExactlyTheDryInputOnEveryOutput)
{
    Settings dry;
    dry.mix = 0.0f;
    Rotary rotary = Make(dry);
    const std::vector<float> left = Left(2000), right = Right(2000);
    const Channels out = rotary.Render(left, right, ModulationTest::RaggedBuffers());
    const bool stereoIn = GetParam().inputs == 2;
    EXPECT_EQ(out.left, left);
    if (GetParam().outputs == 2)
    {
        // With one input and two outputs, both outputs must equal that input.
        EXPECT_EQ(out.right, stereoIn ? right : left); // mono to stereo fades both outputs to the one input
    }
}

TEST_P(FrameLayouts, AStateResetWhileBypassedStartsFullyBypassed)
{
    Settings bypassed;
    bypassed.bypass = true;
    // The bypass is part of the settings from construction, so the output must equal the input
    // from the first sample on, with no fade.
    Rotary rotary = Make(bypassed);
    const std::vector<float> left = Left(1000), right = Right(1000);
    const Channels out = rotary.Render(left, right);
    EXPECT_EQ(out.left, left);
}

TEST_P(FrameLayouts, ANonFiniteInputSampleIsTakenAsSilence)
{
    std::vector<float> zeros = Left(3000), bad = zeros;
    const float specials[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity()};
    for (std::size_t i = 0; i < 300; ++i)
    {
        // Samples 1000 to 1299 cycle through NaN, +inf and -inf; the clean signal holds zeros
        // there, and both outputs must match exactly.
        bad[1000 + i] = specials[i % 3];
        zeros[1000 + i] = 0.0f;
    }
    Rotary clean = Make(), dirty = Make();
    const Channels a = clean.Render(zeros, zeros), b = dirty.Render(bad, bad);
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right);
}

TEST_P(FrameLayouts, ExtremeFiniteInputGivesFiniteOutput)
{
    std::vector<float> huge(3000);
    for (std::size_t i = 0; i < huge.size(); ++i)
        huge[i] = (i / 7) % 2 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
    Settings half;
    half.mix = 0.5f;
    Rotary rotary = Make(half);
    const Channels out = rotary.Render(huge, huge);
    for (float v : out.left)
        ASSERT_TRUE(std::isfinite(v));
    for (float v : out.right)
        ASSERT_TRUE(std::isfinite(v));
}

TEST_P(FrameLayouts, SilenceAfterASignalDecaysToExactZeros)
{
    std::vector<float> signal = Left(44100);
    // Noise for the first 4410 samples (0.1 s), then silence; from sample 40000 every output
    // sample must be exactly 0.
    std::fill(signal.begin() + 4410, signal.end(), 0.0f);
    Rotary rotary = Make();
    const Channels out = rotary.Render(signal, signal);
    for (std::size_t i = 40000; i < out.left.size(); ++i)
        ASSERT_EQ(out.left[i], 0.0f) << i;
}

INSTANTIATE_TEST_SUITE_P(Rotary, FrameLayouts, ::testing::Values(Layout{1, 1}, Layout{2, 2}, Layout{1, 2}),
                         [](const auto& info) {
                             // Names the cases 1in1out, 2in2out and 1in2out.
                             return std::to_string(info.param.inputs) + "in" +
                                    std::to_string(info.param.outputs) + "out";
                         });

TEST(ModulationFrame, BypassSettlesToTheDryInputClosingAFactorTwoCMinusOnePerBlock)
{
    Rotary rotary(44100.0f, 1, 1);
    const std::vector<float> noise = Left(44100);
    // 1600 samples are 100 blocks of 16.
    rotary.Render(std::vector<float>(noise.begin(), noise.begin() + 1600)); // 100 blocks, not bypassed
    Settings bypassed;
    bypassed.bypass = true;
    rotary.Set(bypassed);
    // 0.02 s is 55 blocks at 44.1 kHz: the distance to the target falls to about a tenth.
    rotary.Render(std::vector<float>(noise.begin() + 1600, noise.begin() + 1600 + 55 * 16));
    EXPECT_NEAR(rotary.State().mFrame.mBypassValue, 0.9f, 0.01f);
    // The render runs on while bypassed, and the output settles on the dry input exactly.
    const std::vector<float> rest(noise.begin() + 1600 + 55 * 16, noise.end());
    const Channels out = rotary.Render(rest);
    // The compared range starts 30000 samples into the remaining 42620, long after the fade.
    EXPECT_EQ(MaxDifference(TestSignals::View(out.left).Part(30000, 5000),
                            TestSignals::View(rest).Part(30000, 5000)),
              0.0);
    // A nonzero horn phase shows that the state kept moving while bypassed.
    EXPECT_NE(rotary.State().mHornPhase, 0.0f);
}

TEST(ModulationFrame, TheMixRampStartsAtTheSmoothedValueAndKeepsTheSlopeFromTheLastEnd)
{
    // A step of the target from 0 to 1: the first block's ramp runs from k towards k + 16 k / 17.
    Rotary rotary(44100.0f, 1, 1);
    const float k = rotary.State().mFrame.mMixCoef;
    // 44100 / 16 * 0.04 is 110.25 blocks, so k = 2 * (1 - 0.1^(1 / 110.25)).
    EXPECT_NEAR(k, 2.0f * (1.0f - std::pow(0.1f, 1.0f / (44100.0f / 16.0f * 0.04f))), 1e-6f);
    Settings dry;
    dry.mix = 0.0f;
    rotary.Set(dry);
    const std::vector<float> ones(16, 1.0f);
    rotary.Render(ones);
    EXPECT_FLOAT_EQ(rotary.State().mFrame.mMixValue, k);
    EXPECT_FLOAT_EQ(rotary.State().mFrame.mMixRampEnd, k + 16.0f * k / 17.0f);
}

TEST(ModulationFrame, InstancesInOneCallAreProcessedIndependently)
{
    Rotary a(44100.0f, 1, 1), b(44100.0f, 1, 1);
    Settings other;
    other.type = 7;
    Rotary c(44100.0f, 1, 1, other), d(44100.0f, 1, 1, other);
    const std::vector<float> x = Left(1000), y = Right(700);
    // References rendered alone, one instance per call.
    const Channels aloneA = a.Render(x), aloneC = c.Render(y);

    // b and d in one call, with their own lengths.
    std::vector<float> inB = x, inD = y, outB(x.size()), outD(y.size());
    float* inputsB[1] = {inB.data()};
    float* outputsB[1] = {outB.data()};
    float* inputsD[1] = {inD.data()};
    float* outputsD[1] = {outD.data()};
    int32_t lengthB = static_cast<int32_t>(x.size()), lengthD = static_cast<int32_t>(y.size());
    int32_t bypass = 0;
    float oneMinusMix = 0.0f;
    auto stateB = b.State(), stateD = d.State();
    const auto coefsB = b.Coefs();
    const auto coefsD = d.Coefs();
    Tornvel::STornvelAlg_Context contextB{
        {inputsB, outputsB, &lengthB, &bypass, &oneMinusMix}, &coefsB, &stateB};
    Tornvel::STornvelAlg_Context contextD{
        {inputsD, outputsD, &lengthD, &bypass, &oneMinusMix}, &coefsD, &stateD};
    // The null entry between the two contexts must be passed over; b runs 1000 samples and d 700
    // in the same call, and each must match its rendering alone.
    Tornvel::STornvelAlg_Context* instances[3] = {&contextB, nullptr, &contextD};
    Tornvel::Tornvel_AlgorithmProcessFunction<1, 1, 16>(instances, instances + 3);
    EXPECT_EQ(outB, aloneA.left);
    EXPECT_EQ(outD, aloneC.left);
}
