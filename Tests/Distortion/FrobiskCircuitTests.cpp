// The fuzz judged by what it does to signals.
#include "FrobiskPlain.h"
#include "FrobiskRig.h"
#include "Signals.h"

#include "LUT_SoftClippers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace
{
using FrobiskTest::Fuzz;
using FrobiskTest::Knobs;

constexpr double cTwoPi = 6.283185307179586;

/** Settled level of the output at `frequency`, after half a second. */
double LevelAt(const std::vector<float>& y, double frequency, double rate)
{
    const std::size_t start = static_cast<std::size_t>(rate / 2);
    const std::size_t n = static_cast<std::size_t>(rate / 2); // a whole number of cycles at the test tones
    return TestSignals::Goertzel(TestSignals::View(y).Part(start, n), frequency, rate).magnitude;
}

TEST(FrobiskSignals, VolumeRatiosAreExactlyTheTapersAtAnyDrive)
{
    const std::vector<float> x = TestSignals::Sine(8000, 220.0, 44100.0, 0.3);
    for (float sustain : {0.0f, 10.0f})
    {
        Knobs k;
        k.sustain = sustain;
        k.line = false;
        k.volume = 5.0f;
        const std::vector<float> half = Fuzz(44100.0f, k).Render(x);
        k.volume = 8.0f;
        const std::vector<float> louder = Fuzz(44100.0f, k).Render(x);
        for (std::size_t i = 0; i < x.size(); ++i)
            ASSERT_NEAR(louder[i], half[i] * (0.9f / 0.54f), 1e-6f * (1.0f + std::fabs(louder[i]))) << i;
    }
}

/** |H| of the tone stack at position `tone` and frequency f, from its analog prototype through the bilinear
    map at the oversampled rate, with the output stage's gain and the tone compensation. */
double DesignedToneGain(float tone, double f, double rate)
{
    double num[3], den[3];
    FrobiskPlain::Prototype(FrobiskPlain::cTone(tone / 10.0), num, den);
    const std::complex<double> s(0.0, 2.0 * rate * std::tan(cTwoPi * f / rate / 2.0));
    return std::abs((num[0] * s * s + num[1] * s + num[2]) / (den[0] * s * s + den[1] * s + den[2])) *
           std::fabs(FrobiskPlain::cQ4Gain) * FrobiskPlain::cToneGainComp(tone / 10.0);
}

TEST(FrobiskSignals, ToneRatioAtTheFundamentalIsTheDesignedToneStacksRatio)
{
    // The tone stack darkens clockwise: Tone 2 is the brighter setting, Tone 9 the darker.
    const double rate = 48000.0, f = 500.0;
    const std::vector<float> x = TestSignals::Sine(48000, f, rate, 0.5);
    Knobs k;
    k.sustain = 6.0f;
    k.tone = 2.0f;
    const double bright = LevelAt(Fuzz(48000.0f, k).Render(x), f, rate);
    k.tone = 9.0f;
    const double dark = LevelAt(Fuzz(48000.0f, k).Render(x), f, rate);
    const double expected = DesignedToneGain(9.0f, f, 192000.0) / DesignedToneGain(2.0f, f, 192000.0);
    EXPECT_NEAR(dark / bright, expected, 2e-3 * expected);
}

TEST(FrobiskSignals, TheToneDarkensClockwise)
{
    // Against the 500 Hz fundamental, the 3 kHz part of the output is lower at Tone 9 than at Tone 2, as the
    // designed stack's tilt says.
    const double rate = 48000.0;
    EXPECT_LT(DesignedToneGain(9.0f, 3000.0, 192000.0) / DesignedToneGain(9.0f, 500.0, 192000.0),
              DesignedToneGain(2.0f, 3000.0, 192000.0) / DesignedToneGain(2.0f, 500.0, 192000.0));
    Knobs k;
    k.sustain = 6.0f;
    const std::vector<float> x = TestSignals::Sine(48000, 500.0, rate, 0.5);
    k.tone = 2.0f;
    const std::vector<float> bright = Fuzz(48000.0f, k).Render(x);
    k.tone = 9.0f;
    const std::vector<float> dark = Fuzz(48000.0f, k).Render(x);
    const double brightTilt = LevelAt(bright, 3000.0, rate) / LevelAt(bright, 500.0, rate);
    const double darkTilt = LevelAt(dark, 3000.0, rate) / LevelAt(dark, 500.0, rate);
    EXPECT_LT(darkTilt, brightTilt);
}

TEST(FrobiskSignals, AfterALoudPositiveBurstTheInputBiasRecoversWithTheFourHertzTimeConstant)
{
    Fuzz fuzz(44100.0f);
    Frobisk::SFrobisk_Alg_Context context{};
    context.mState = &fuzz.State();
    const float gain = fuzz.State().mBlockInputGain1 = 1.0f;

    // A loud tone charges the envelope; a small one (below the 0.1 threshold) follows.
    std::vector<float> x = TestSignals::Sine(44100, 100.0, 44100.0, 2.0);
    const std::vector<float> small = TestSignals::Sine(44100, 100.0, 44100.0, 0.05);
    std::copy(small.begin() + 22050, small.end(), x.begin() + 22050);
    std::vector<float> y(x.size());
    for (std::size_t b = 0; b + 16 <= x.size(); b += 16)
        Frobisk::SFrobiskModel<16>::InputStages(context, x.data() + b, y.data() + b, 0, 16);

    // Over whole periods of the small tone the output's mean is the subtracted bias, -m.
    const auto bias = [&](double seconds)
    {
        const std::size_t start = static_cast<std::size_t>(seconds * 44100.0);
        double sum = 0.0;
        for (std::size_t i = start; i < start + 441; ++i)
            sum += y[i] / gain;
        return -sum / 441.0;
    };
    const double early = bias(0.6), late = bias(0.7);
    EXPECT_GT(early, 0.05);
    EXPECT_NEAR(late / early, std::exp(-cTwoPi * 4.0 * 0.1), 0.01);
}

TEST(FrobiskSignals, LoudInputsAtEverySustainStayFiniteAndBounded)
{
    for (float rate : {44100.0f, 96000.0f, 192000.0f})
        for (float sustain = 0.0f; sustain <= 10.0f; sustain += 2.5f)
        {
            Knobs k;
            k.sustain = sustain;
            k.tone = 10.0f;
            k.volume = 10.0f;
            k.outputTrim = 3.981072f;
            std::vector<float> x = TestSignals::Sine(static_cast<std::size_t>(rate / 4), 80.0, rate, 30.0);
            const std::vector<float> noise = TestSignals::Noise(x.size(), 3, 30.0f);
            for (std::size_t i = 0; i < x.size(); ++i)
                x[i] += noise[i];
            const std::vector<float> y = Fuzz(rate, k).Render(x);
            for (float v : y)
                ASSERT_TRUE(std::isfinite(v) && std::fabs(v) < 50.0f) << rate << " Hz, Sustain " << sustain;
        }
}

TEST(FrobiskSignals, SmallSignalGainAtOneKilohertzMatchesAcrossRateFamilies)
{
    double gains[3];
    const float rates[3] = {44100.0f, 96000.0f, 192000.0f};
    for (int r = 0; r < 3; ++r)
    {
        const std::vector<float> x =
            TestSignals::Sine(static_cast<std::size_t>(rates[r]), 1000.0, rates[r], 1e-4);
        const std::vector<float> y = Fuzz(rates[r]).Render(x);
        gains[r] = LevelAt(y, 1000.0, rates[r]) / LevelAt(x, 1000.0, rates[r]);
    }
    EXPECT_GT(gains[0], 1.0); // the fuzz amplifies a small signal
    EXPECT_NEAR(TestSignals::ToDb(gains[1] / gains[0]), 0.0, 0.5);
    EXPECT_NEAR(TestSignals::ToDb(gains[2] / gains[0]), 0.0, 0.5);
}
} // namespace
