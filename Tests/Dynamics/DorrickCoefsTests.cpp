// The compressor's coefficient records, tapers, OTA curve and state set-up, from plain values.
#include "DorrickRig.h"

#include "LUT_SoftClipper1p0.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
using namespace Dorrick;

double Gain(double dB)
{
    // Decibels to a linear amplitude ratio; for example, -22 dB gives about 0.0794.
    return std::pow(10.0, dB / 20.0);
}

/** Coefficient that closes 90 % of a step in `ms` at `rate`. */
double Coefficient(double ms, double rate)
{
    // With N = ms × rate / 1000 samples, the coefficient raised to the power N is 0.1; for
    // example, 10 ms at 1000 Hz gives N = 10 and a coefficient of about 0.794.
    return std::pow(0.1, 1.0 / (ms * rate * 0.001));
}

// ---- Sustain: the four tapers -------------------------------------------------------------------------

struct SustainCase
{
    double sustain;
    // Expected values are linear gains for otaGain and threshold, and milliseconds for attackMs
    // and releaseMs.
    double otaGain, threshold, attackMs, releaseMs;
};

class SustainTapers : public ::testing::TestWithParam<SustainCase>
{
};

TEST_P(SustainTapers, GiveTheOTAGainThresholdAttackAndReleaseOfTheKnob)
{
    const SustainCase& c = GetParam();
    const SDorrickTapers tapers;
    // Checking two rates shows that the gains and threshold do not depend on rate, while the
    // coefficients scale with it.
    for (float rate : {44100.0f, 96000.0f})
    {
        const SDorrickSustain s = ComputeSustain(c.sustain, rate, tapers);
        // The knob position is the 0–10 sustain scaled into 0–1.
        EXPECT_FLOAT_EQ(s.mKnob, static_cast<float>(c.sustain * 0.1));
        EXPECT_NEAR(s.mOTAGain, c.otaGain, 1e-5 * c.otaGain);
        EXPECT_NEAR(s.mThreshold, c.threshold, 1e-5 * c.threshold);
        EXPECT_FLOAT_EQ(s.mHalfThreshold, s.mThreshold * 0.5f);
        EXPECT_EQ(s.mSampleRate, rate);
        // The 2e-6 tolerance is absolute, since coefficients near 1 leave little relative room.
        EXPECT_NEAR(s.mAttack, Coefficient(c.attackMs, rate), 2e-6);
        EXPECT_NEAR(s.mRelease, Coefficient(c.releaseMs, rate), 2e-6);
    }
}

// Sustain 5.5 puts the knob at 0.55: halfway from 0.5 (16 dB) to 0.6 (18 dB), so the expected gain
// is the average of the two gains; and 1/6 of the way from 0.5 (800 ms) to 0.8 (600 ms), so 800 -
// 200/6 ≈ 766.7 ms. The attack is 200 ms at both 0.5 and 0.8, so it stays 200.
INSTANTIATE_TEST_SUITE_P(Dorrick, SustainTapers,
                         ::testing::Values(SustainCase{0.0, Gain(-2), Gain(-22), 400, 2600},
                                           SustainCase{10.0, Gain(23), Gain(-25), 140, 500},
                                           // Between the 0.5 and 0.6 points (gains interpolate, not
                                           // decibels); the release between its 0.5 and 0.8 points.
                                           SustainCase{5.5, (Gain(16) + Gain(18)) / 2, Gain(-23), 200,
                                                       800 - 200.0 / 6.0},
                                           SustainCase{2.0, Gain(2), Gain(-22), 300, 2200}));

TEST(DorrickDetector, AZeroTimeGivesCoefficientZeroForAnInstantFollow)
{
    EXPECT_EQ(DetectorCoefficient(0.0f, 44100.0f), 0.0f);
    EXPECT_EQ(DetectorCoefficient(0.0f, 192000.0f), 0.0f);
    // 10 ms at 1000 Hz is 10 samples, so the tenth power of the coefficient is 0.1.
    EXPECT_NEAR(std::pow(DetectorCoefficient(10.0f, 1000.0f), 10.0f), 0.1f, 1e-6f); // 10 ms = 10 samples
}

TEST(DorrickTapers, EachObjectOwnsItsTablesSoDestroyingOneLeavesAnotherIntact)
{
    auto first = std::make_unique<SDorrickTapers>();
    const SDorrickTapers second;
    // Destroying the first object before the second is used tests that nothing the second reads
    // was freed with the first.
    first.reset();
    EXPECT_NEAR(ComputeSustain(10.0, 44100.0f, second).mOTAGain, Gain(23), 1e-4);
}

// ---- Gain ---------------------------------------------------------------------------------------------

TEST(DorrickGain, LineAndInstrumentPadTheInputAndMakeItUpAtTheOutput)
{
    SDorrickGainValues v;
    v.mInputTrim = 2.0f;
    v.mOutputTrim = 0.5f;
    v.mLevel = 7.0;
    v.mMix = 0.25f;
    v.mLine = true;
    SDorrickGain g = ComputeGain(v);
    // Line doubles the 10 dB pad (0.1 in total) and the 10 dB make-up (×10), each multiplied by
    // its trim.
    EXPECT_FLOAT_EQ(g.mInputGain, 2.0f * 0.1f);
    EXPECT_FLOAT_EQ(g.mOutputGain, 0.5f * 10.0f);
    // Level 7 on the 0–10 scale becomes 0.7.
    EXPECT_FLOAT_EQ(g.mLevel, 0.7f);
    EXPECT_EQ(g.mMix, 0.25f);
    v.mLine = false;
    g = ComputeGain(v);
    // Instrument alone gives one pad, 0.31622777, and one make-up, 3.1622777.
    EXPECT_NEAR(g.mInputGain, 2.0 * 0.31622777, 1e-6);
    EXPECT_NEAR(g.mOutputGain, 0.5 * 3.1622777, 1e-6);
}

// ---- Filters ------------------------------------------------------------------------------------------

/** |H| of y = b0 x + b1 x1 - k y1 at frequency f, rate r. */
double FirstOrderGain(const SDorrickFirstOrder& s, double f, double r)
{
    // Evaluates (b0 + b1 e^-jw) / (1 + k e^-jw) on the unit circle as real and imaginary parts.
    const double w = 2.0 * 3.14159265358979323846 * f / r;
    const double nr = s.mB0 + s.mB1 * std::cos(w), ni = -s.mB1 * std::sin(w);
    const double dr = 1.0 + s.mK * std::cos(w), di = -s.mK * std::sin(w);
    return std::hypot(nr, ni) / std::hypot(dr, di);
}

struct RateCase
{
    float rate;
    int32_t factor;
};

class FiltersAtRate : public ::testing::TestWithParam<RateCase>
{
};

TEST_P(FiltersAtRate, OversampleToTheTopFamilyAndPlaceEveryCorner)
{
    const RateCase c = GetParam();
    const SDorrickFilters f = ComputeFilters(c.rate);
    EXPECT_EQ(f.mOversampling, c.factor);
    // fo is the oversampled rate; for example, 44100 × 4 = 176400 Hz.
    const double fo = static_cast<double>(c.rate) * c.factor;

    // The shelf: -18 dB at DC, unity at the oversampled Nyquist frequency.
    EXPECT_NEAR(FirstOrderGain(f.mShelf, 0.0, fo), cOTAInFilterGain, 1e-6);
    EXPECT_NEAR(FirstOrderGain(f.mShelf, fo / 2, fo), 1.0, 1e-5);
    EXPECT_NEAR(f.mShelf.mK, FirstOrderCorner(9000.0, fo), 1e-7);

    // High-passes: -3 dB at the corner, nothing at DC, unity at Nyquist.
    for (auto [section, corner, rate] :
         {std::make_tuple(f.mHighPass40, 40.0, (double)c.rate), std::make_tuple(f.mHighPass10, 10.0, fo),
          std::make_tuple(f.mHighPass50, 50.0, (double)c.rate)})
    {
        // sqrt(0.5) is -3 dB at the corner; the looser 1e-3 tolerance allows for the bilinear
        // transform.
        EXPECT_NEAR(FirstOrderGain(section, corner, rate), std::sqrt(0.5), 1e-3) << corner;
        EXPECT_NEAR(FirstOrderGain(section, 0.0, rate), 0.0, 1e-7) << corner;
        EXPECT_NEAR(FirstOrderGain(section, rate / 2, rate), 1.0, 1e-6) << corner;
    }

    // The de-emphasis low-pass: unity at DC, y = a x - b y1 with b = -h.
    const double h = std::exp(-2.0 * 3.14159265358979323846 * 1250.0 / c.rate);
    EXPECT_NEAR(f.mLowPassA, 1.0 - h, 1e-7);
    EXPECT_NEAR(f.mLowPassB, -h, 1e-7);
}

// The expected factors follow 192000 / rate in integers: 44100 and 48000 give 4, 96000 gives 2,
// 192000 gives 1.
INSTANTIATE_TEST_SUITE_P(Dorrick, FiltersAtRate,
                         ::testing::Values(RateCase{44100.0f, 4}, RateCase{48000.0f, 4},
                                           RateCase{96000.0f, 2}, RateCase{192000.0f, 1}));

TEST(DorrickFilters, ARateTheDivisionCannotServeStillGivesFiniteCoefficients)
{
    const SDorrickFilters low = ComputeFilters(2000.0f);
    // At 2000 Hz the Nyquist frequency of 1000 Hz is at or below 1250 Hz, so the low-pass becomes
    // a plain pass-through.
    EXPECT_EQ(low.mLowPassA, 1.0f); // fs / 2 <= 1250 Hz: the low-pass passes
    EXPECT_EQ(low.mLowPassB, 0.0f);
    for (float rate : {0.0f, -1.0f, 250000.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        const SDorrickFilters f = ComputeFilters(rate);
        EXPECT_EQ(f.mOversampling, 1) << rate;
        // Finiteness is checked only for positive rates; for 0, -1 and NaN only the factor of 1 is
        // required.
        if (rate > 0.0f)
        {
            EXPECT_TRUE(std::isfinite(f.mShelf.mK) && std::isfinite(f.mHighPass40.mK)) << rate;
        }
    }
}

// ---- OTA curve and state ------------------------------------------------------------------------------

TEST(DorrickCurve, EveryPointIsTheSoftClipperFormula)
{
    for (int i = 0; i < LUT::cSoftClipper1p0Points; ++i)
    {
        // Point i is the tanh of its cell centre, -4 + (i + 0.5)/128, so the 1024 points cover -4
        // to 4.
        EXPECT_FLOAT_EQ(LUT::gSoftClipper1p0[i], static_cast<float>(std::tanh(-4.0 + (i + 0.5) / 128.0)))
            << i;
        // Point 1023 - i lies at 4 - (i + 0.5)/128, the negative of point i's position, so tanh's
        // odd symmetry must hold exactly.
        EXPECT_EQ(LUT::gSoftClipper1p0[i], -LUT::gSoftClipper1p0[1023 - i]) << i; // odd about the middle
    }
}

TEST(DorrickState, TheOTAStageIsSilentAtZeroWithASmallSignalSlopeOf28dB)
{
    SDorrickState s;
    ResetState(s, 44100.0f, DefaultSeeds(SDorrickTapers()));
    const auto ota = [&s](float x) { return s.mOTALookup.Lookup(s.mOTATable, x); };
    EXPECT_NEAR(ota(0.0f), 0.0f, 1e-6f);
    // A central difference over ±1e-3 measures the slope at zero, which must equal the +28 dB
    // input gain within 1 %.
    EXPECT_NEAR((ota(1e-3f) - ota(-1e-3f)) / 2e-3f, cOTAInputGain, 0.01 * cOTAInputGain);
    // Beyond the table the ends hold; a NaN lands on an end.
    EXPECT_EQ(ota(10.0f), s.mOTATable[cOTAPoints - 1]);
    EXPECT_EQ(ota(-10.0f), s.mOTATable[0]);
    // A NaN input must return the first table entry, not propagate.
    EXPECT_EQ(ota(std::numeric_limits<float>::quiet_NaN()), s.mOTATable[0]);
    // The top entry is 0.32 × (tanh of nearly 4, about 1, minus the curve's value at the 0.02
    // offset).
    EXPECT_NEAR(s.mOTATable[cOTAPoints - 1], 0.32 * (1.0 - std::tanh(0.02)), 1e-3);
}

TEST(DorrickState, SmoothersStartOnTheSeedsWithTheFamilysCoefficient)
{
    // A dry value of 0.25 appears below, so the 0.75 here is the mix (1 - 0.75 = 0.25).
    const SDorrickSeeds seeds{2.0f, 0.3f, 0.4f, 5.0f, 0.75f};
    for (auto [rate, block] : {std::pair{44100.0f, 16}, {96000.0f, 32}, {192000.0f, 64}})
    {
        SDorrickState s;
        ResetState(s, rate, seeds);
        // The coefficient closes 90 % of a step in 40 ms of blocks of the family's length, applied every 16
        // samples: settling takes 40 ms at 44.1/48 kHz, 20 ms at 88.2/96 kHz and 10 ms at 176.4/192 kHz.
        const double steps = 0.04 * rate / block;
        EXPECT_NEAR(std::pow(1.0 - s.mLevel.mCoef, steps), 0.1, 1e-4) << rate;
        EXPECT_EQ(s.mInputGain.mCoef, s.mLevel.mCoef);
        // The dry and bypass ramps use twice the level smoother's coefficient.
        EXPECT_EQ(s.mDryCoef, 2.0f * s.mLevel.mCoef);
        EXPECT_EQ(s.mBypassCoef, 2.0f * s.mLevel.mCoef);
        EXPECT_EQ(s.mOTAGain.mValue, 2.0f);
        EXPECT_EQ(s.mLevel.mValue, 0.3f);
        EXPECT_EQ(s.mInputGain.mValue, 0.4f);
        EXPECT_EQ(s.mOutputGain.mWorking, 5.0f);
        EXPECT_EQ(s.mDry, 0.25f);
        EXPECT_EQ(s.mDryRampEnd, 0.25f);
        EXPECT_EQ(s.mReduction, 0.0f);
        EXPECT_EQ(s.mBypassValue, 0.0f);
    }
}

TEST(DorrickState, TheSamplerBlockIsLoadedForTheTwoLowerFamiliesOnly)
{
    SDorrickUpDownState block;
    // Filling the block with a non-zero byte pattern makes any write by the reset visible in the
    // byte comparison.
    std::memset(&block, 0x5a, sizeof(block));
    const SDorrickUpDownState before = block;
    // A rate with no oversampling returns false and must leave every byte as it was.
    EXPECT_FALSE(ResetUpDownState(block, 176400.0f));
    EXPECT_EQ(std::memcmp(&block, &before, sizeof(block)), 0);

    EXPECT_TRUE(ResetUpDownState(block, 48000.0f));
    QVR_UpDown<16, 4, 6, true>::Coefs expected;
    expected.Init(48000);
    // The loaded coefficients must be byte-identical to the 4x sampler's own loader at 48 kHz.
    EXPECT_EQ(std::memcmp(&block.m4x.mUpCoefs, &expected, sizeof(expected)), 0);
    EXPECT_EQ(block.m4x.mUpState.mWriteIndex, 0);
    EXPECT_EQ(block.m4x.mDownState.mHistory[3][2], 0.0f);
    // 88.2 kHz loads the 2x sampler, and its history must be cleared.
    EXPECT_TRUE(ResetUpDownState(block, 88200.0f));
    EXPECT_EQ(block.m2x.mUpState.mHistory[5], 0.0f);
}
} // namespace
