// The fuzz judged by what it does to signals, and its circuit against a plain step-by-step reference.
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

/**
 * The circuit exactly as written down: each stage over the whole block before the next, plain table reads
 * (position clamped to the table, (1 - f) T[i] + f T[i + 1]), every recursion flushed.
 */
void ReferenceCircuit(Frobisk::SFrobiskState& s, const float* x, float* y, int count)
{
    const auto flush = &DistortionTest::PlainFlush;
    const auto shaper = [&s](int k, float v)
    { return DistortionTest::PlainRead(s.mShaperLookup[k], s.mShaperTable[k], v); };
    const auto highPass = [&flush](Frobisk::SHighPass& h, float v)
    {
        const float out = flush(h.mB0 * v + h.mB1 * h.mX1 - h.mA1 * h.mY1);
        h.mX1 = v;
        h.mY1 = out;
        return out;
    };
    float a[64], y2[64], y3[64];
    const float bias = s.mBlockBias1;
    const float s1b = shaper(0, bias);
    for (int i = 0; i < count; ++i)
    {
        const float u = shaper(0, x[i] - s.mLoop1 + bias) - s1b;
        s.mLoop1 = flush(s.mBlockLoopCoef1 * u);
        a[i] = highPass(s.mFirstOutputHighPass, u) * s.mWorkingSustainGain;
    }
    for (int i = 0; i < count; ++i)
    {
        const float b = (s.mBiasLowPass.mM + a[i]) * (1.0f / 3.0f) + 1.2f;
        const float c = b > 1.0f ? 0.0f : (-1.2f * b * b + 3.6f) * b - 2.4f;
        const float d = highPass(s.mBiasHighPass, c);
        s.mBiasLowPass.mM = flush(s.mBiasLowPass.mK * d - s.mBiasLowPass.mP * s.mBiasLowPass.mM);
        const float g = shaper(1, a[i] * s.mBlockInputGain2 + s.mLoop2);
        s.mLoop2 = flush(s.mBlockLoopCoef2 * g);
        y2[i] = d + g - s.mBiasLowPass.mM;
    }
    for (int i = 0; i < count; ++i)
    {
        const float e = highPass(s.mThirdInputHighPass, y2[i]);
        s.mThirdLowPass.mM = flush(s.mThirdLowPass.mK * e - s.mThirdLowPass.mP * s.mThirdLowPass.mM);
        const float c3 = shaper(2, e - s.mLoop3);
        s.mLoop3 = flush(s.mK3 * c3);
        y3[i] = s.mThirdLowPass.mM + c3;
    }
    Frobisk::SFrobiskTone& t = s.mTone;
    for (int i = 0; i < count; ++i)
    {
        const float v = y3[i];
        const float out = flush(t.mWorkingB0 * v + t.mS1);
        t.mS1 = flush(t.mWorkingB1 * v + t.mS2 - t.mWorkingA1 * out);
        t.mS2 = flush(t.mWorkingB2 * v - t.mWorkingA2 * out);
        y[i] = out;
    }
}

TEST(FrobiskCircuit, MatchesThePlainStepByStepCircuit)
{
    for (float sustain : {0.0f, 5.0f, 10.0f})
    {
        Knobs k;
        k.sustain = sustain;
        k.tone = 3.0f;
        Fuzz fuzz(44100.0f, k);
        fuzz.Render(TestSignals::Sine(64, 200.0, 44100.0, 0.5)); // every block's drive values taken over
        Frobisk::SFrobiskState reference = fuzz.State();
        const std::vector<float> x = TestSignals::Sine(64 * 50, 300.0, 176400.0, 2.0);
        std::vector<float> fast(64), plain(64);
        for (std::size_t b = 0; b < x.size(); b += 64)
        {
            Frobisk::DoFrobiskDistortion(fuzz.State(), x.data() + b, fast.data(), 64);
            ReferenceCircuit(reference, x.data() + b, plain.data(), 64);
            for (int i = 0; i < 64; ++i)
                ASSERT_NEAR(fast[static_cast<std::size_t>(i)], plain[static_cast<std::size_t>(i)], 1e-6f)
                    << "Sustain " << sustain << ", sample " << b + static_cast<std::size_t>(i);
        }
    }
}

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
    Frobisk::ToneStackPrototype(Frobisk::gFrobiskToneTaper.Lookup(tone / 10.0), num, den);
    const std::complex<double> s(0.0, 2.0 * rate * std::tan(cTwoPi * f / rate / 2.0));
    return std::abs((num[0] * s * s + num[1] * s + num[2]) / (den[0] * s * s + den[1] * s + den[2])) *
           std::fabs(Frobisk::cQ4Gain) * Frobisk::gFrobiskToneGainCompTaper.Lookup(tone / 10.0);
}

TEST(FrobiskSignals, ToneRatioAtTheFundamentalIsTheDesignedToneStacksRatio)
{
    const double rate = 48000.0, f = 500.0;
    const std::vector<float> x = TestSignals::Sine(48000, f, rate, 0.5);
    Knobs k;
    k.sustain = 6.0f;
    k.tone = 2.0f;
    const double dark = LevelAt(Fuzz(48000.0f, k).Render(x), f, rate);
    k.tone = 9.0f;
    const double bright = LevelAt(Fuzz(48000.0f, k).Render(x), f, rate);
    const double expected = DesignedToneGain(9.0f, f, 192000.0) / DesignedToneGain(2.0f, f, 192000.0);
    EXPECT_NEAR(bright / dark, expected, 2e-3 * expected);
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
