// The bucket-brigade delay against its plain step-by-step reference, and what a listener hears of its loop:
// the inverted repeats, the wet path's response, the way repeats of a burst decay through the compander, and
// a click-free switch out of the expanded delay. Every expected number is worked out here from the model's
// description, never read from the code's tables, records or state.
#include "DelaySignals.h"
#include "SarnocReference.h"
#include "SarnocRig.h"
#include "Signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace
{
using namespace SarnocTest;
using namespace TestSignals;
using Complex = std::complex<double>;
using DelayTest::Samples;
using DelayTest::Silence;

int BlockFor(float fs)
{
    return fs <= 51000.0f ? 16 : fs <= 102000.0f ? 32 : 64;
}

// ------------------------------------------------------------------------------------------- the reference

/** A setting for every stage: noise, a moving clock, a driven input, feedback, a short delay. */
SSarnocValues Busy()
{
    SSarnocValues v;
    v.mMix = 6.0f;
    v.mFeedback = 7.0f;
    v.mInputLevel = 7.0f;
    v.mInputTrim = 1.6f;
    v.mOutputTrim = 0.8f;
    v.mLineLevel = false;
    v.mDepth = 8.0f;
    v.mVibrato = true;
    v.mNoise = true;
    v.mDelay = 0.05f;
    return v;
}

/** Changes made while the signal runs; together they move every parameter at least once. */
std::vector<std::function<void(SSarnocValues&)>> Changes()
{
    return {[](SSarnocValues& v) { v.mMix = 9.0f, v.mFeedback = 9.2f, v.mDelay = 0.2f; },
            [](SSarnocValues& v) { v.mInputLevel = 2.0f, v.mInputTrim = 0.5f, v.mOutputTrim = 1.3f; },
            [](SSarnocValues& v) { v.mLineLevel = true, v.mDepth = 2.0f, v.mVibrato = false; },
            [](SSarnocValues& v) { v.mExpanded = true, v.mDelay *= 4.0f, v.mNoise = false; },
            [](SSarnocValues& v) { v.mMasterBypass = true; },
            [](SSarnocValues& v) { v.mMasterBypass = false, v.mExpanded = false, v.mDelay *= 0.25f; }};
}

TEST(SarnocReferenceModel, TypesTheTapersAsThePointsOfTheLists)
{
    // The taper reading of the reference itself: held at both ends, linear between points.
    EXPECT_EQ(TypedNumbers::TaperLookup(Typed::cMix, -1.0), 2.7);
    EXPECT_EQ(TypedNumbers::TaperLookup(Typed::cMix, 2.0), 10000.0);
    EXPECT_DOUBLE_EQ(TypedNumbers::TaperLookup(Typed::cMix, 0.15), (7.2 + 195.0) / 2.0);
    EXPECT_EQ(TypedNumbers::TaperLookup(Typed::cDelayToKnob, 0.234), 0.5);
}

class SarnocMatchesTheReference : public ::testing::TestWithParam<std::tuple<float, bool>>
{
};

TEST_P(SarnocMatchesTheReference, SampleForSampleWhileEveryParameterChanges)
{
    const float fs = std::get<0>(GetParam());
    const bool stereo = std::get<1>(GetParam());
    const auto B = static_cast<std::size_t>(BlockFor(fs));
    SSarnocValues v = Busy();
    Delay delay(fs, v, stereo);
    Reference reference(fs, v, stereo);

    const auto changes = Changes();
    const std::size_t piece = Samples(0.06, fs) / B * B;
    const std::size_t n = piece * (changes.size() + 1);
    std::vector<float> left = Sine(n, 220.0, fs, 0.4);
    const std::vector<float> noise = Noise(n, 3u, 0.2f);
    for (std::size_t i = 0; i < n; ++i)
        left[i] += noise[i];
    const std::vector<float> right = Noise(n, 5u, 0.4f);

    double worst = 0.0, loudest = 0.0;
    for (std::size_t k = 0; k <= changes.size(); ++k)
    {
        if (k > 0)
        {
            changes[k - 1](v);
            delay.Set(v);
            reference.Set(v);
        }
        const std::vector<float> l(left.begin() + k * piece, left.begin() + (k + 1) * piece);
        const std::vector<float> r(right.begin() + k * piece, right.begin() + (k + 1) * piece);
        const Channels out = delay.Render(l, r, 512);
        std::vector<float> refLeft(piece), refRight(piece);
        reference.Process(l.data(), r.data(), refLeft.data(), refRight.data(), piece);
        worst = std::max(worst, MaxDifference(out.left, refLeft));
        loudest = std::max(loudest, Peak(refLeft));
        if (stereo)
            worst = std::max(worst, MaxDifference(out.right, refRight));
    }
    EXPECT_GT(loudest, 0.05) << "the comparison runs on sound";
    EXPECT_LE(worst, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Sarnoc, SarnocMatchesTheReference,
                         ::testing::Combine(::testing::Values(44100.0f, 48000.0f, 88200.0f, 96000.0f,
                                                              176400.0f, 192000.0f),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<float, bool>>& info)
                         {
                             return std::to_string(static_cast<int>(std::get<0>(info.param))) + "Hz" +
                                    (std::get<1>(info.param) ? "_Stereo" : "_Mono");
                         });

// ------------------------------------------------------------------------------------------------ levels

TEST(SarnocLevels, AtMixZeroTheTrimmedInputComesOutAtTheDryPathsGain)
{
    // Stereo, Instrument (trims 1), Input Level 5: the input pot's divider (104700 + 21700) / 129000, the
    // stereo dry gain 0.92779505 and the dry gain cos(pi/2 x 0.00027) of the mix taper's 2.7 at 0; the wet
    // gain sin(pi/2 x 0.00027) leaves the echo some 70 dB down.
    constexpr float fs = 48000.0f;
    SSarnocValues v;
    v.mMix = 0.0f;
    v.mLineLevel = false;
    Delay delay(fs, v);
    const std::vector<float> tone = Sine(Samples(0.5, fs), 1000.0, fs, 0.1);
    const Channels out = delay.Render(tone, tone, 512);
    const std::size_t from = Samples(0.3, fs), length = Samples(0.2, fs);
    const double expected = 20.0 * std::log10(0.92779505 * (104700.0 + 21700.0) / 129000.0 *
                                              std::cos(Typed::cPi / 2.0 * 0.00027));
    EXPECT_NEAR(GainDb(View(tone).Part(from, length), View(out.left).Part(from, length), 1000.0, fs),
                expected, 0.02);
    EXPECT_NEAR(expected, -0.828, 0.001);
}

// ------------------------------------------------------------------------------------------------ the loop

TEST(SarnocLoop, TheSecondEchoIsInvertedAgainstTheFirst)
{
    // The feedback is subtracted at the line's input: each pass round the loop turns the echo over.
    constexpr float fs = 48000.0f;
    SSarnocValues v = WetOnly();
    v.mDelay = 0.25f;
    Delay delay(fs, v);
    std::vector<float> burst = Sine(Samples(0.02, fs), 440.0, fs, 0.3);
    burst.resize(Samples(0.7, fs), 0.0f);
    const std::vector<float> out = delay.Render(burst).left;
    // The echoes come S - B and 2 S - B samples after the burst.
    const auto first = static_cast<std::size_t>(0.25 * fs) - 16, length = Samples(0.03, fs);
    const auto second = first + static_cast<std::size_t>(0.25 * fs);
    double cross = 0.0, a = 0.0, b = 0.0;
    for (std::size_t i = 0; i < length; ++i)
    {
        cross += static_cast<double>(out[first + i]) * out[second + i];
        a += static_cast<double>(out[first + i]) * out[first + i];
        b += static_cast<double>(out[second + i]) * out[second + i];
    }
    ASSERT_GT(b, 1e-4 * a) << "a second echo";
    EXPECT_LT(cross / std::sqrt(a * b), -0.8);
}

// ------------------------------------------------------------------------------------- the wet response

/** The wet path's linear sections at `fs` for the settings below, each built from the description's numbers.
 */
Complex WetResponse(double f, double fs)
{
    using Typed::Design;
    using Typed::Section;
    using TypedNumbers::BilinearOnePole;
    const Complex z1 = std::polar(1.0, -2.0 * Typed::cPi * f / fs), z2 = z1 * z1;
    auto firstOrder = [&](double b0, double b1, double a1) { return (b0 + b1 * z1) / (1.0 + a1 * z1); };
    auto lowPass1 = [&](double corner)
    {
        const double e = BilinearOnePole(corner, fs);
        return firstOrder((1 + e) / 2, (1 + e) / 2, e);
    };
    auto highPass1 = [&](double corner)
    {
        const double e = BilinearOnePole(corner, fs);
        return firstOrder((1 - e) / 2, -(1 - e) / 2, e);
    };
    auto shelf = [&](double corner, double low)
    {
        const double e = BilinearOnePole(corner, fs);
        return firstOrder(((low - 1) * e + low + 1) / 2, ((low + 1) * e + low - 1) / 2, e);
    };
    auto section = [&](const Section& s)
    {
        const double b0 = s.b0, b1 = s.b1, b2 = s.b2, a1 = s.a1, a2 = s.a2;
        return (b0 + b1 * z1 + b2 * z2) / (1.0 + a1 * z1 + a2 * z2);
    };
    // Delay 32 ms: the delay knob at 0; Input Level 5.
    const double cutoff = 3280.0, q = 0.93, outCutoff = 4200.0, leak = 0.085, bellDip = 0.0;
    const double hpLeak = std::pow(0.98, 4.0);
    // The input pot's low-pass: 27 pF and 104.7 k + 21.7 k ohms, above 24 kHz held at 24 kHz.
    const double pole = std::exp(-2.0 * Typed::cPi * 24000.0 / fs);
    const Complex input = highPass1(15.0) * ((1.0 - pole) / (1.0 - pole * z1));
    const Complex antiAlias = section(Design(false, fs, cutoff, 0.0, q)) * lowPass1(cutoff);
    const double e400 = BilinearOnePole(400.0, fs);
    const Complex curveHighPass =
        ((1 - e400) / 2 - hpLeak * (1 - e400) / 2 * z1) / (1.0 + hpLeak * e400 * z1);
    const Complex reconstruction =
        section(Design(false, fs, cutoff, 0.0, q)) * section(Design(false, fs, cutoff + 140.0, 0.0, q)) +
        leak;
    const Complex wet = section(Design(true, fs, 1500.0, bellDip, 0.7)) * shelf(500.0, 1.122) *
                        highPass1(8.5) * lowPass1(outCutoff);
    return input * antiAlias * curveHighPass * reconstruction * wet;
}

TEST(SarnocWetPath, FollowsItsFilterSectionsFrom100HzTo10kHz)
{
    // Two tones at once, a reference and the one measured: the compander's gains, which follow the overall
    // level, are the same for both, so the ratio of the two is the linear sections' alone. At 192 kHz and the
    // shortest delay the line's clock runs far above 10 kHz and adds no response of its own worth counting.
    constexpr float fs = 192000.0f;
    constexpr double reference = 830.0;
    SSarnocValues v = WetOnly();
    v.mDelay = 0.032f;
    v.mFeedback = 0.0f;
    const std::size_t settle = Samples(0.4, fs), window = Samples(0.2, fs);
    for (double f : {100.0, 250.0, 510.0, 1570.0, 2930.0, 4470.0, 6150.0, 10030.0})
    {
        Delay delay(fs, v);
        std::vector<float> in = Sine(settle + window, reference, fs, 0.005);
        const std::vector<float> tone = Sine(settle + window, f, fs, 0.005);
        for (std::size_t i = 0; i < in.size(); ++i)
            in[i] += tone[i];
        const std::vector<float> out = delay.Render(in).left;
        const View steady = View(out).Part(settle, window);
        const double measured =
            ToDb(Goertzel(steady, f, fs).magnitude / Goertzel(steady, reference, fs).magnitude);
        const double expected = ToDb(std::abs(WetResponse(f, fs)) / std::abs(WetResponse(reference, fs)));
        EXPECT_NEAR(measured, expected, 0.5) << f << " Hz";
    }
}

// ----------------------------------------------------------------------------------- the repeats' decay

/**
 * RMS in dBFS of each of the first five echoes of a 20 ms, 440 Hz burst at the defaults but Mix 10 and Delay
 * 250 ms, in windows of `length` seconds from `before` seconds ahead of each multiple of the delay.
 */
std::vector<double> EchoLevels(float fs, float burst, double before, double length)
{
    SSarnocValues v;
    v.mMix = 10.0f;
    v.mDelay = 0.25f;
    Delay delay(fs, v);
    std::vector<float> in = Sine(Samples(0.02, fs), 440.0, fs, burst);
    in.resize(Samples(1.5, fs), 0.0f);
    const std::vector<float> out = delay.Render(in).left;
    std::vector<double> levels;
    for (int k = 1; k <= 5; ++k)
        levels.push_back(ToDb(Rms(View(out).Part(Samples(0.25 * k - before, fs), Samples(length, fs)))));
    return levels;
}

struct DecayCase
{
    float burst;
    double levels[5];
};

class SarnocRepeats : public ::testing::TestWithParam<DecayCase>
{
};

TEST_P(SarnocRepeats, DecayThroughTheCompanderHeldOpenByTheLinesOperatingPoint)
{
    // At 48 kHz, each echo's RMS over 50 ms from 15 ms before its time. The first echo is within 1 dB of the
    // table; the later ones, whose envelopes fall where the expander's curve is pinned only at 0 and at 1/8,
    // within 3 dB. Without the operating point's constant the expander gates them: 10 to 300 dB lower.
    const DecayCase& c = GetParam();
    const std::vector<double> at48 = EchoLevels(48000.0f, c.burst, 0.015, 0.05);
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(at48[k], c.levels[k], k == 0 ? 1.0 : 3.0) << "echo " << k + 1;
    // At every rate each repeat is weaker than the one before by a few dB, neither gated nor growing. The
    // clock LFO's spread and the curve's high-pass leak work per sample, so the higher rates' echoes arrive a
    // little earlier and decay a little more slowly; the windows are wider.
    for (float fs : {48000.0f, 96000.0f, 192000.0f})
    {
        const std::vector<double> levels = EchoLevels(fs, c.burst, 0.07, 0.1);
        for (int k = 1; k < 5; ++k)
        {
            EXPECT_LT(levels[k], levels[k - 1] - 2.0) << fs << " Hz, echo " << k + 1;
            EXPECT_GT(levels[k], levels[k - 1] - 15.0) << fs << " Hz, echo " << k + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sarnoc, SarnocRepeats,
                         ::testing::Values(DecayCase{0.3f, {-16.0, -27.8, -37.5, -44.1, -51.7}},
                                           DecayCase{0.03f, {-30.3, -38.9, -45.6, -52.4, -60.4}},
                                           DecayCase{0.003f, {-45.8, -51.7, -57.9, -64.4, -72.2}}),
                         [](const ::testing::TestParamInfo<DecayCase>& info) {
                             return "Burst" + std::to_string(static_cast<int>(info.param.burst * 1000.0f)) +
                                    "m";
                         });

// ------------------------------------------------------------------------------ leaving the expanded delay

TEST(SarnocExpandedDelay, SwitchingItOffDoesNotClickWhereverTheLineStands)
{
    // Switched off, the line keeps a quarter of its stages and the write position wraps by that many: the
    // line plays on from where it stood, the sound read on jumping by whole quarters of the expanded line,
    // each about the delay (0.26 s, 13 periods of a 50 Hz tone). A 50 Hz tone goes on all but seamless; a
    // jump to any other point of the line leaves a step in it.
    constexpr float fs = 48000.0f;
    constexpr double f = 50.0;
    SSarnocValues v = WetOnly();
    v.mFeedback = 0.0f;
    v.mExpanded = true;
    v.mDelay = 1.04f;
    auto largestStep = [](View x)
    {
        double step = 0.0;
        for (std::size_t i = 1; i < x.size; ++i)
            step = std::max(step, std::fabs(static_cast<double>(x[i]) - x[i - 1]));
        return step;
    };
    // Switch points a sixteenth of the line apart, give or take a few blocks.
    const std::size_t filled = Samples(1.2, fs) / 16 * 16,
                      spacing = Samples(1.04 / 16.0, fs) / 16 * 16 + 7 * 16;
    for (int k = 0; k < 16; ++k)
    {
        Delay delay(fs, v);
        const std::size_t at = filled + static_cast<std::size_t>(k) * spacing;
        const std::vector<float> tone = Sine(at + Samples(0.05, fs), f, fs, 0.1);
        const std::vector<float> before =
            delay.Render(std::vector<float>(tone.begin(), tone.begin() + at)).left;
        const float position = delay.State().mWritePosition;
        SSarnocValues off = v;
        off.mExpanded = false;
        off.mDelay = 0.26f; // a quarter: what the parameter object makes of the switch
        delay.Set(off);
        const std::vector<float> after = delay.Render(std::vector<float>(tone.begin() + at, tone.end())).left;
        const double steady = largestStep(View(before).Part(at - Samples(0.1, fs), Samples(0.1, fs)));
        EXPECT_LE(largestStep(View(after).Part(0, Samples(0.002, fs))), 2.0 * steady)
            << "switched off at stage " << position;
    }
}
} // namespace
