// The category frame (trims, crossfades, meters, open blocks, the factor check), driven through the fuzz.
#include "FrobiskRig.h"
#include "Signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace
{
using FrobiskTest::Fuzz;
using FrobiskTest::Knobs;
using TestSignals::MaxDifference;

// Adds noise from TestSignals to a 196 Hz sine at 0.3, so the input has both a tone and broadband
// content.
std::vector<float> Guitarish(std::size_t n, float rate)
{
    std::vector<float> x = TestSignals::Sine(n, 196.0, rate, 0.3);
    const std::vector<float> noise = TestSignals::Noise(n, 7, 0.05f);
    for (std::size_t i = 0; i < n; ++i)
        x[i] += noise[i];
    return x;
}

/** One frame behaviour: the knobs it runs at and what the output must be. */
struct FrameCase
{
    const char* name;
    Knobs knobs;
    /** The expected output for input x, or empty to compare with another rendering (linearity). */
    float (*expected)(float x);
};

std::ostream& operator<<(std::ostream& os, const FrameCase& c)
{
    return os << c.name;
}

// Bypass with high sustain and non-unit trims: once bypass has settled, none of these settings may
// reach the output.
Knobs Bypassed()
{
    Knobs k;
    k.sustain = 10.0f;
    k.inputTrim = 3.0f;
    k.outputTrim = 0.2f;
    k.bypass = true;
    return k;
}

Knobs AllDry()
{
    Knobs k;
    k.sustain = 7.0f;
    k.mix = 0.0f;
    k.line = false;
    k.inputTrim = 1.5f;
    k.outputTrim = 3.981072f;
    return k;
}

class FrameAtEachRate : public ::testing::TestWithParam<std::tuple<FrameCase, float>>
{
};

TEST_P(FrameAtEachRate, SettledWeightsGiveTheExactOutput)
{
    const FrameCase& c = std::get<0>(GetParam());
    const float rate = std::get<1>(GetParam());
    Fuzz fuzz(rate, c.knobs);
    const std::vector<float> x = Guitarish(2000, rate);
    // The second argument is the length of each call, as in the host-buffer test.
    const std::vector<float> y = fuzz.Render(x, 100);
    // Exact from the first sample, because the knobs are given at construction and no crossfade is
    // running.
    for (std::size_t i = 0; i < x.size(); ++i)
        ASSERT_EQ(y[i], c.expected(x[i])) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Distortion, FrameAtEachRate,
    ::testing::Combine(::testing::Values(FrameCase{"SettledBypassPassesTheRawInput", Bypassed(),
                                                   [](float x) { return x; }},
                                         FrameCase{"MixZeroIsTheInputTimesBothTrims", AllDry(),
                                                   [](float x) { return (x * 1.5f) * 3.981072f; }}),
                       ::testing::Values(44100.0f, 96000.0f, 192000.0f)),
    [](const auto& info)
    {
        // Names combine the case name and the rate as an integer, because gtest test names cannot
        // contain the decimal point of a float.
        return std::string(std::get<0>(info.param).name) + "_" +
               std::to_string(static_cast<int>(std::get<1>(info.param)));
    });

TEST(DistortionFrame, MixIsLinearBetweenDryAndWet)
{
    const std::vector<float> x = Guitarish(3000, 48000.0f);
    Knobs k;
    k.sustain = 8.0f;
    std::vector<float> out[3];
    const float mixes[3] = {0.0f, 0.5f, 1.0f};
    for (int m = 0; m < 3; ++m)
    {
        k.mix = mixes[m];
        out[m] = Fuzz(48000.0f, k).Render(x);
    }
    // The 0.5 mix must be the average of the mix 0 and mix 1 renders within 1e-6, so mix is a
    // linear crossfade.
    for (std::size_t i = 0; i < x.size(); ++i)
        ASSERT_NEAR(out[1][i], 0.5f * (out[0][i] + out[2][i]), 1e-6f) << i;
}

TEST(DistortionFrame, OutputTrimOfPlusTwelveDecibelsScalesByExactly3_981072)
{
    const std::vector<float> x = Guitarish(3000, 44100.0f);
    Knobs k;
    k.sustain = 4.0f;
    k.line = false;
    const std::vector<float> unity = Fuzz(44100.0f, k).Render(x);
    k.outputTrim = 3.981072f;
    const std::vector<float> louder = Fuzz(44100.0f, k).Render(x);
    // Exact equality shows that the output trim is one final multiply applied to the unity-trim
    // output.
    for (std::size_t i = 0; i < x.size(); ++i)
        ASSERT_EQ(louder[i], unity[i] * 3.981072f) << i;
}

TEST(DistortionFrame, TheInputMeterShowsTheTrimmedInputAndTheOutputMeterTheFinalOutput)
{
    Knobs k;
    k.sustain = 5.0f;
    k.line = false;
    k.inputTrim = 2.0f;
    Fuzz fuzz(44100.0f, k);
    const std::vector<float> x = Guitarish(1024, 44100.0f);
    const std::vector<float> y = fuzz.Render(x, 1024);
    // Meter 1 holds the peak of the trimmed input and meter 0 the peak of the final output, both
    // compared exactly.
    EXPECT_EQ(fuzz.mMeters[1], static_cast<float>(TestSignals::Peak(x)) * 2.0f);
    EXPECT_EQ(fuzz.mMeters[0], static_cast<float>(TestSignals::Peak(y)));

    // Bypassed and settled, the output meter shows the raw input, which the trims do not reach.
    k.bypass = true;
    Fuzz bypassed(44100.0f, k);
    bypassed.Render(x, 1024);
    // In bypass, meter 0 reads the raw input peak, while meter 1 still reads the trimmed input.
    EXPECT_EQ(bypassed.mMeters[0], static_cast<float>(TestSignals::Peak(x)));
    EXPECT_EQ(bypassed.mMeters[1], static_cast<float>(TestSignals::Peak(x)) * 2.0f);
}

TEST(DistortionFrame, TheCrossfadeRampStartsAtTheNewlySmoothedValueAndEndsWhereTheRampWouldReachSampleB)
{
    Knobs k;
    // Constructing with the default knobs starts settled; Set then moves the dry target from 0 to
    // 1, which starts a crossfade.
    Fuzz fuzz(44100.0f, k); // dry weight 0, settled
    k.mix = 0.0f;           // dry weight 1
    fuzz.Set(k);
    std::vector<float> x(16, 0.0f);
    fuzz.Render(x, 16);
    const Distortion::SCrossfade& dry = fuzz.State().mFrame.mDry;
    const float step = dry.mStep;
    // After one 16-sample block, the smoothed value has taken one step from 0 toward 1, so it
    // equals step.
    EXPECT_EQ(dry.mValue, step); // 0 + (1 - 0) * step
    // The expected ramp end extends the per-sample slope (step − 0)/17 by 16 more samples beyond
    // step.
    const float slope = (step - 0.0f) / 17.0f;
    EXPECT_EQ(dry.mRampEnd, step + 16.0f * slope);
}

class HostBuffers : public ::testing::TestWithParam<std::tuple<float, std::size_t>>
{
};

TEST_P(HostBuffers, AnyHostBufferLengthGivesTheSameSamples)
{
    const float rate = std::get<0>(GetParam());
    const std::size_t buffer = std::get<1>(GetParam());
    Knobs k;
    k.sustain = 6.0f;
    k.mix = 0.7f;
    const std::vector<float> x = Guitarish(1500, rate);
    // One fuzz always gets 64-sample calls and the other gets the parameter's call length; both
    // receive the same knob change.
    Fuzz reference(rate, k), other(rate, k);
    // A knob change halfway through, delivered between calls at the same sample in both renderings.
    std::vector<float> first(x.begin(), x.begin() + 640), second(x.begin() + 640, x.end());
    // Splitting at 640 delivers the change between calls at the same sample in both renderings.
    std::vector<float> a = reference.Render(first, 64), b = other.Render(first, buffer);
    k.tone = 1.0f;
    k.bypass = true;
    reference.Set(k);
    other.Set(k);
    const std::vector<float> a2 = reference.Render(second, 64), b2 = other.Render(second, buffer);
    a.insert(a.end(), a2.begin(), a2.end());
    b.insert(b.end(), b2.begin(), b2.end());
    // Sample-exact equality shows that internal block processing does not depend on how the host
    // slices the stream.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        ASSERT_EQ(a[i], b[i]) << i;
    EXPECT_EQ(reference.mMeters[0], other.mMeters[0]);
    EXPECT_EQ(reference.mMeters[1], other.mMeters[1]);
}

INSTANTIATE_TEST_SUITE_P(Distortion, HostBuffers,
                         ::testing::Combine(::testing::Values(44100.0f, 88200.0f, 176400.0f),
                                            ::testing::Values(std::size_t{1}, std::size_t{7},
                                                              std::size_t{512}, std::size_t{1000})));

TEST(DistortionFrame, ShortAndEmptyCallsProcessWhatTheyGet)
{
    Fuzz fuzz(44100.0f);
    std::vector<float> in(5, 0.1f), out(5, 99.0f);
    // Zero and negative counts write no output and leave the meters at 0.
    fuzz.Process(in.data(), out.data(), 0);
    EXPECT_EQ(out[0], 99.0f);
    EXPECT_EQ(fuzz.mMeters[0], 0.0f);
    fuzz.Process(in.data(), out.data(), -3);
    EXPECT_EQ(out[0], 99.0f);
    // 5 samples are fewer than one 16-sample block, so the block stays open with position 5.
    fuzz.Process(in.data(), out.data(), 5); // a part of a block is processed, and the block stays open
    for (float y : out)
        EXPECT_NE(y, 99.0f);
    EXPECT_EQ(fuzz.State().mFrame.mPosition, 5);
}

TEST(DistortionFrame, InPlaceProcessingEqualsSeparateBuffers)
{
    Knobs k;
    k.sustain = 9.0f;
    const std::vector<float> x = Guitarish(700, 96000.0f);
    Fuzz a(96000.0f, k), b(96000.0f, k);
    const std::vector<float> separate = a.Render(x, 100);
    std::vector<float> inPlace = x;
    for (std::size_t start = 0; start < inPlace.size(); start += 100)
        b.Process(inPlace.data() + start, inPlace.data() + start,
                  static_cast<int32_t>(std::min<std::size_t>(100, inPlace.size() - start)));
    // With input and output at the same pointer, the result must be bit-identical to separate
    // buffers.
    EXPECT_EQ(MaxDifference(separate, inPlace), 0.0);
}

TEST(DistortionFrame, AStateSetUpForAnotherRateFamilyPassesTheInputAndTouchesNothingElse)
{
    Fuzz fuzz(44100.0f); // blocks of 16
    // This oversample factor does not match the block setup for 44.1 kHz, so the state no longer
    // fits the rate.
    fuzz.State().mFrame.mOversampleFactor = 2;
    // A byte snapshot of the whole state, compared afterwards with memcmp, shows that processing
    // writes nothing into it.
    const std::vector<uint8_t> before(reinterpret_cast<const uint8_t*>(&fuzz.State()),
                                      reinterpret_cast<const uint8_t*>(&fuzz.State()) + sizeof(fuzz.State()));
    std::vector<float> x = Guitarish(100, 44100.0f);
    x[3] = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> y = fuzz.Render(x, 100);
    // The input passes through unchanged, except that the NaN sample becomes 0.
    for (std::size_t i = 0; i < x.size(); ++i)
        EXPECT_EQ(y[i], i == 3 ? 0.0f : x[i]) << i;
    EXPECT_EQ(std::memcmp(before.data(), &fuzz.State(), before.size()), 0);
    EXPECT_EQ(fuzz.mMeters[0], 0.0f);
    EXPECT_EQ(fuzz.mMeters[1], 0.0f);
}

TEST(DistortionFrame, NonFiniteInputIsSilenceAndTheOutputStaysFinite)
{
    Knobs k;
    k.sustain = 10.0f;
    k.mix = 0.5f;
    Fuzz withBad(48000.0f, k), withZeros(48000.0f, k);
    std::vector<float> x = Guitarish(2000, 48000.0f), zeroed = x;
    const float bad[3] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
    // Every third sample from 100 to 399 becomes NaN, +inf or −inf in turn; the twin input has
    // zeros at the same places.
    for (std::size_t i = 100; i < 400; i += 3)
    {
        x[i] = bad[(i / 3) % 3];
        zeroed[i] = 0.0f;
    }
    // A difference of exactly zero means non-finite samples act exactly like zeros, including
    // their effect on later samples.
    EXPECT_EQ(MaxDifference(withBad.Render(x, 333), withZeros.Render(zeroed, 333)), 0.0);
}

TEST(DistortionFrame, ExtremeFiniteInputGivesFiniteOutput)
{
    Knobs k;
    k.inputTrim = 3.981072f;
    k.outputTrim = 3.981072f;
    for (float mix : {0.0f, 1.0f})
        for (bool bypass : {false, true})
        {
            k.mix = mix;
            k.bypass = bypass;
            Fuzz fuzz(44100.0f, k);
            std::vector<float> x(512);
            // Alternating ±float max multiplied by a 3.981072 trim exceeds the float range, yet
            // every output must stay finite for all four mix and bypass combinations.
            for (std::size_t i = 0; i < x.size(); ++i)
                x[i] = (i % 2 ? 1.0f : -1.0f) * std::numeric_limits<float>::max();
            for (float y : fuzz.Render(x, 512))
                ASSERT_TRUE(std::isfinite(y));
        }
}

TEST(DistortionFrame, SilenceGivesExactZeros)
{
    for (float rate : {44100.0f, 96000.0f, 192000.0f})
    {
        Knobs k;
        k.sustain = 10.0f;
        k.mix = 0.5f;
        Fuzz fuzz(rate, k);
        // The loud signal first drives every recursive stage away from zero.
        fuzz.Render(Guitarish(4000, rate));
        // The loud signal decays away; afterwards every sample is an exact zero.
        // The slowest recursion, the 2 Hz bias high-pass at the oversampled rate, needs about 4 s to fall
        // below the flush threshold.
        const std::vector<float> y =
            fuzz.Render(std::vector<float>(static_cast<std::size_t>(rate * 6), 0.0f));
        // Only the last quarter second of the 6 s of silence is checked, which comes well after
        // the roughly 4 s decay noted above.
        const std::size_t tail = static_cast<std::size_t>(rate * 0.25);
        for (std::size_t i = y.size() - tail; i < y.size(); ++i)
            ASSERT_EQ(y[i], 0.0f) << rate << " Hz, sample " << i;
    }
}
} // namespace
