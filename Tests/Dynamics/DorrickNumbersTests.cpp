// The compressor's tapers, packets and state set-up against the values written out in DorrickNumbers.h,
// and one absolute small-signal level worked out from them.
#include "DorrickNumbers.h"
#include "DorrickRig.h"
#include "Signals.h"

#include "FrameResamplerNumbers.h"

#include "Dorrick_Coefs.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>

namespace
{
using namespace Dorrick;
constexpr float cRates[] = {44100.0f, 48000.0f, 88200.0f, 96000.0f, 176400.0f, 192000.0f};

void ExpectClose(double got, double want, const std::string& what, double relative = 1e-6)
{
    EXPECT_NEAR(got, want, relative * std::max(1.0, std::fabs(want))) << what;
}

// Every point of the four taper lists and every point halfway between two of them, at a rate of each family.
TEST(DorrickNumbers, TheSustainPacketFollowsTheFourTaperListsAtEveryPoint)
{
    const SDorrickTapers tapers;
    for (float fs : {44100.0f, 96000.0f, 192000.0f})
        for (int n = 0; n <= 100; n += 5)
        {
            const double sustain = 0.1 * n; // knob 0, 0.05, 0.1, ... 1.0
            const SDorrickSustain got = ComputeSustain(sustain, fs, tapers);
            const SDorrickSustain want = DorrickNumbers::Sustain(sustain, fs);
            const std::string at =
                " at Sustain " + std::to_string(sustain) + ", " + std::to_string(fs) + " Hz";
            ExpectClose(got.mKnob, want.mKnob, "knob" + at);
            ExpectClose(got.mOTAGain, want.mOTAGain, "OTA gain" + at);
            ExpectClose(got.mThreshold, want.mThreshold, "threshold" + at);
            ExpectClose(got.mHalfThreshold, want.mHalfThreshold, "half threshold" + at);
            EXPECT_EQ(got.mSampleRate, want.mSampleRate) << at;
            ExpectClose(got.mAttack, want.mAttack, "attack" + at, 2e-7);
            ExpectClose(got.mRelease, want.mRelease, "release" + at, 2e-7);
        }
}

TEST(DorrickNumbers, TheGainPacketAtBothLevelsAndAcrossTheTrims)
{
    struct Case
    {
        double level;
        float in, out, mix;
        bool line;
    };
    const Case cases[] = {{0.0, 0.1f, 3.9810717f, 0.0f, false},
                          {5.0, 1.0f, 1.0f, 1.0f, true},
                          {7.3, 2.5f, 0.4f, 0.35f, true},
                          {10.0, 3.9810717f, 0.1f, 0.8f, false}};
    for (const Case& c : cases)
    {
        SDorrickGainValues v;
        v.mLevel = c.level;
        v.mInputTrim = c.in;
        v.mOutputTrim = c.out;
        v.mMix = c.mix;
        v.mLine = c.line;
        const SDorrickGain got = ComputeGain(v);
        const SDorrickGain want = DorrickNumbers::Gain(c.level, c.in, c.out, c.mix, c.line);
        const std::string at = " at level " + std::to_string(c.level) + (c.line ? " line" : " instrument");
        ExpectClose(got.mLevel, want.mLevel, "level" + at);
        ExpectClose(got.mInputGain, want.mInputGain, "input gain" + at);
        ExpectClose(got.mOutputGain, want.mOutputGain, "output gain" + at);
        ExpectClose(got.mMix, want.mMix, "mix" + at);
    }
}

// Every corner with its rate and gain: the 9 kHz shelf at the oversampled rate with -18 dB at DC, the
// 1250 Hz low-pass, the 40, 10 and 50 Hz high-passes, and the factor, at every host rate.
TEST(DorrickNumbers, TheFiltersPacketAtEveryRate)
{
    for (float fs : cRates)
    {
        const SDorrickFilters got = ComputeFilters(fs), want = DorrickNumbers::Filters(fs);
        const std::string at = " at " + std::to_string(fs) + " Hz";
        const auto same = [&](const SDorrickFirstOrder& g, const SDorrickFirstOrder& w, const char* name)
        {
            ExpectClose(g.mK, w.mK, std::string(name) + " k" + at);
            ExpectClose(g.mB0, w.mB0, std::string(name) + " b0" + at);
            ExpectClose(g.mB1, w.mB1, std::string(name) + " b1" + at);
        };
        same(got.mShelf, want.mShelf, "shelf");
        same(got.mHighPass40, want.mHighPass40, "40 Hz");
        same(got.mHighPass10, want.mHighPass10, "10 Hz");
        same(got.mHighPass50, want.mHighPass50, "50 Hz");
        ExpectClose(got.mLowPassA, want.mLowPassA, "low-pass a" + at);
        ExpectClose(got.mLowPassB, want.mLowPassB, "low-pass b" + at);
        EXPECT_EQ(got.mOversampling, want.mOversampling) << at;
    }
}

TEST(DorrickNumbers, TheResetStateAndTheOTAStageAtEveryRate)
{
    const SDorrickGain gain = DorrickNumbers::Gain(6.0, 1.5f, 0.7f, 0.6f, false);
    const SDorrickSeeds seeds{1.7f, gain.mLevel, gain.mInputGain, gain.mOutputGain, gain.mMix};
    const DorrickNumbers::OtaStage ota;
    for (float fs : cRates)
    {
        SDorrickState got, want;
        ResetState(got, fs, seeds);
        DorrickNumbers::ResetState(want, fs, seeds.mOTAGain, gain);
        const std::string at = " at " + std::to_string(fs) + " Hz";
        ExpectClose(got.mLevel.mCoef, want.mLevel.mCoef, "smoothing" + at);
        ExpectClose(got.mOTAGain.mCoef, want.mOTAGain.mCoef, "OTA smoothing" + at);
        ExpectClose(got.mInputGain.mCoef, want.mInputGain.mCoef, "input smoothing" + at);
        ExpectClose(got.mOutputGain.mCoef, want.mOutputGain.mCoef, "output smoothing" + at);
        ExpectClose(got.mDryCoef, want.mDryCoef, "dry smoothing" + at);
        ExpectClose(got.mBypassCoef, want.mBypassCoef, "bypass smoothing" + at);
        ExpectClose(got.mLevel.mValue, want.mLevel.mValue, "level" + at);
        ExpectClose(got.mOTAGain.mValue, want.mOTAGain.mValue, "OTA gain" + at);
        ExpectClose(got.mDry, want.mDry, "dry" + at);
        ExpectClose(got.mDryRampEnd, want.mDryRampEnd, "dry ramp end" + at);
        EXPECT_EQ(got.mBypassValue, 0.0f);
        EXPECT_EQ(got.mBypassRamp, 0.0f);
        EXPECT_EQ(got.mReduction, 0.0f);
        // The OTA stage through the state's lookup, across the table and past both ends.
        for (int n = -300; n <= 300; ++n)
        {
            const float x = 2e-4f * static_cast<float>(n); // -0.06 .. 0.06, the table spans about +-0.05
            EXPECT_NEAR(got.mOTALookup.Lookup(got.mOTATable, x), ota(x), 1e-6f) << "OTA at " << x << at;
        }
    }
}

/** |H| of b0 + b1 z^-1 over 1 + a1 z^-1 at f, rate r. */
double FirstOrderMagnitude(double b0, double b1, double a1, double f, double r)
{
    const std::complex<double> z1 = std::polar(1.0, -2.0 * DorrickNumbers::cPi * f / r);
    return std::abs((b0 + b1 * z1) / (1.0 + a1 * z1));
}

// The small-signal gain at 1 kHz, far below the threshold, Sustain 0 and Level 10 at instrument level with
// the trims at 0 dB, worked out from the stages' numbers: the -10 dB and +10 dB of instrument level, the 40
// and 50 Hz high-passes, the 9 kHz shelf at the oversampled rate, the OTA stage's slope where it is read
// (0.32 x 25.118864 / 0.32 times the curve's slope at 0.02), Sustain 0's OTA gain of -2 dB and the 1250 Hz
// low-pass; and the frame's resamplers' gain at 1 kHz, worked out from their typed coefficients.
TEST(DorrickLevels, TheSmallSignalGainAt1kHzIsTheStagesArithmetic)
{
    for (float fs : {44100.0f, 48000.0f, 96000.0f, 192000.0f})
    {
        constexpr double cAmplitude = 2e-4;
        const auto n = static_cast<std::size_t>(0.5 * fs);
        const std::size_t window = static_cast<std::size_t>(0.2 * fs);
        const double f = TestSignals::BinFrequency(1000.0, window, fs);
        ASSERT_NEAR(f, 1000.0, 5.0);
        const double r = fs;
        const int m = 192000 / static_cast<int>(fs);
        const double fo = r * m;
        const double pi = DorrickNumbers::cPi;
        const auto highPass = [&](double corner)
        {
            const double k = TypedNumbers::BilinearOnePole(corner, r);
            return FirstOrderMagnitude((1.0 - k) / 2.0, -(1.0 - k) / 2.0, k, f, r);
        };
        const double g = 0.12589254117941673, ks = TypedNumbers::BilinearOnePole(9000.0, fo);
        const double shelf = FirstOrderMagnitude(((g - 1.0) * ks + (g + 1.0)) / 2.0,
                                                 ((g + 1.0) * ks + (g - 1.0)) / 2.0, ks, f, fo);
        const double h = std::exp(-2.0 * pi * 1250.0 / r);
        const double lowPass = FirstOrderMagnitude(1.0 - h, 0.0, -h, f, r);
        // The table's points at -4 + 8 i / 1023 hold tanh(-4 + (i + 0.5) / 128): the segment 0.02 lies in.
        const double step = 8.0 / 1023.0;
        const int i = static_cast<int>((0.02 + 4.0) / step);
        const double slope =
            (std::tanh(-4.0 + (i + 1.5) / 128.0) - std::tanh(-4.0 + (i + 0.5) / 128.0)) / step;
        const double ota = 25.118864315095795 * slope;
        const double expected = 20.0 * std::log10(0.31622776601683794 * 3.1622776601683795 * highPass(40.0) *
                                                  shelf * ota * std::pow(10.0, -2.0 / 20.0) * lowPass *
                                                  highPass(50.0) * TypedNumbers::ResamplerGain(f, fs));

        DorrickTest::Compressor compressor(fs, DorrickTest::Instrument(0.0));
        const std::vector<float> out = compressor.Render(TestSignals::Sine(n, f, fs, cAmplitude));
        const double measured = TestSignals::ToDb(
            TestSignals::Goertzel(TestSignals::View(out).Part(n - window, window), f, fs).magnitude /
            cAmplitude);
        EXPECT_NEAR(measured, expected, 0.01) << fs << " Hz: " << expected << " dB worked out";
    }
}
} // namespace
