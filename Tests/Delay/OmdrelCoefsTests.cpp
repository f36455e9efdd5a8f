// The tape-loop echo's coefficient records and state seeding, at the worked values the model is known by.
#include "Omdrel_CoefsCompute.h"
#include "Omdrel_Design.h"
#include "Omdrel_State.h"
#include "Omdrel_Tapers.h"
#include "Omdrel_TapeTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <memory>
#include <string>

namespace
{
using namespace Omdrel;

/** Gain in dB of a second-order section at f. */
double SectionDb(const SOmdrelEQCoefs& c, double f, double fs)
{
    // z1 is z^-1 on the unit circle at f, so the ratio below is the section's response with a0
    // taken as 1; a peaking section read at its own centre gives exactly its stated dB, which is
    // how the table's bells are checked.
    const std::complex<double> z1 = std::polar(1.0, -2.0 * M_PI * f / fs);
    const std::complex<double> h = (double(c.mB0) + double(c.mB1) * z1 + double(c.mB2) * z1 * z1) /
                                   (1.0 + double(c.mA1) * z1 + double(c.mA2) * z1 * z1);
    return 20.0 * std::log10(std::abs(h));
}

/** Gain in dB of a first-order section at f. */
double FirstOrderDb(const SOmdrelFirstOrderCoefs& c, double f, double fs)
{
    // Same evaluation for a first-order section, (b0 + b1 z^-1)/(1 + a1 z^-1); at a bilinear
    // high-pass corner this gives half power, -3.0103 dB.
    const std::complex<double> z1 = std::polar(1.0, -2.0 * M_PI * f / fs);
    return 20.0 * std::log10(std::abs((double(c.mB0) + double(c.mB1) * z1) / (1.0 + double(c.mA1) * z1)));
}

// At the defaults the delay is 16537.5 samples at 44.1 kHz, a 0.375 s delay; less one 16-sample
// block it truncates to 16537 - 16 = 16521, and at 96 kHz it is 36000 - 32.
SOmdrelCoefsMisc Misc(SOmdrelMiscValues v = {}, float fs = 44100.0f)
{
    FillOmdrelTapers();
    SOmdrelSerials serials;
    // Block length by rate: 16 samples up to 51 kHz, 32 up to 102 kHz, 64 above, the same split
    // BlockFor uses in the numbers tests.
    return ComputeCoefsMisc(v, fs, fs <= 51000.0f ? 16 : fs <= 102000.0f ? 32 : 64, serials);
}

// At the default tilt 7 the head-tilt list reads h = 0.4 at knob 0.7, so the feedback high-pass
// sits at 101 - 60 x 0.4 = 77 Hz and the comb amount is the list's 0.02.
SOmdrelCoefsHeadTilt Tilt(float tilt = 7.0f, float fs = 44100.0f)
{
    FillOmdrelTapers();
    return ComputeCoefsHeadTilt(tilt, fs);
}

// At tilt 7, V = 1 - h = 0.6: the 70 Hz bell is 1.8 + 0.6 = 2.4 dB, 270 Hz is 1.11 x 0.6 + 0.8 =
// 1.466, 180 Hz is -0.55 x 0.6 - 2.5 = -2.83, and tape treble sits at 3400 Hz with 3.4 x 0.4 -
// 0.15 = 1.21 dB; at tilt 4.9 the knob is below half, h = 0.099, so the 890 Hz bell cuts -0.45 x
// 0.901.
double EQDb(EOmdrelEQ section, double f, float tilt = 7.0f)
{
    return SectionDb(Tilt(tilt).mEQ[section], f, 44100.0);
}

std::unique_ptr<SOmdrelState> State(float fs, int32_t blockLength)
{
    auto state = std::make_unique<SOmdrelState>();
    // The fourth argument is 64 / blockLength, that is 4, 2 or 1 for blocks of 16, 32 or 64, and
    // both records are empty.
    ResetOmdrelState(*state, fs, blockLength, 64 / blockLength, 0, SOmdrelCoefsMisc{},
                     SOmdrelCoefsHeadTilt{});
    return state;
}

// Starts from the parameters' default values and applies one change, so each row differs from the
// defaults only where its lambda writes.
template <class F> SOmdrelMiscValues With(F change)
{
    SOmdrelMiscValues v;
    change(v);
    return v;
}

// One table row: actual is evaluated only when the test runs, and name labels any failure through
// SCOPED_TRACE.
struct WorkedValue
{
    std::string name;
    std::function<double()> actual;
    double expected;
    // Absolute tolerance; 0.0 demands exact equality.
    double tolerance;
};

// Default Mix 3.5 is knob 0.35, halfway between the mix list's 29000 and 18000, so 23500; phi =
// 0.235 x pi/2 gives wet 2.1 sin phi = 0.7577 and dry cos phi = 0.9326. Full mix reads 100000, so
// phi = pi/2, wet 2.1 and dry rounds to 6.123e-17. Feedback 0.05495 is 5495 x 1e-5, midway between
// the list's 6130 and 4860; record level 0.056 is half of 0.112; wow depth 297.22 is 0.0035 x
// 42460 x 2.
const WorkedValue cWorkedValues[] = {
    // Misc record at the parameters' defaults, 44.1 kHz.
    {"WetGainAtDefaultMix", [] { return Misc().mWetGain; }, 0.7577, 5e-5},
    {"DryGainAtDefaultMix", [] { return Misc().mDryGain; }, 0.9326, 5e-5},
    {"FeedbackAtDefault", [] { return Misc().mFeedback; }, 0.05495, 1e-7},
    {"RecordLevelAtDefault", [] { return Misc().mRecordLevel; }, 0.056, 1e-7},
    {"WowDepthInSamples", [] { return Misc().mWowDepth; }, 297.22, 1e-3},
    {"LineLevelCutsTheInputBy10dB", [] { return Misc().mInputGain; }, 0.3162278, 1e-7},
    {"LineLevelRaisesTheOutputBy10dB", [] { return Misc().mOutputGain; }, 3.1622777, 1e-6},
    {"InstrumentLevelKeepsTheTrim",
     []
     {
         return Misc(With(
                         [](auto& v)
                         {
                             // With line level off the trim is not scaled, so the input gain is
                             // exactly 2.
                             v.mLineLevel = false;
                             v.mInputTrim = 2.0f;
                         }))
             .mInputGain;
     },
     2.0, 0.0},
    {"WetGainAtFullMix", [] { return Misc(With([](auto& v) { v.mMix = 9.0f; })).mWetGain; }, 2.1, 1e-6},
    {"DryGainAtFullMixIsTheDoubleCosine", [] { return Misc(With([](auto& v) { v.mMix = 9.0f; })).mDryGain; },
     6.123e-17, 1e-19},
    {"WetGainAtLeastMix", [] { return Misc(With([](auto& v) { v.mMix = 1.0f; })).mWetGain; },
     2.1 * std::sin(0.0002511 * M_PI / 2.0), 1e-8},
    {"HissGainWithHissOn", [] { return Misc(With([](auto& v) { v.mTapeHiss = true; })).mHissGain; }, 0.74,
     1e-6},
    {"HissGainIsZeroWhileBypassed",
     []
     {
         return Misc(With(
                         [](auto& v)
                         {
                             v.mTapeHiss = true;
                             // Master bypass zeroes the hiss gain even with hiss on; with hiss on
                             // alone the default tilt gives 1.3 - 0.08 x 7 = 0.74.
                             v.mMasterBypass = true;
                         }))
             .mHissGain;
     },
     0.0, 0.0},
    {"SettleFilterPole", [] { return Misc().mSettleA1; }, -0.9972682, 1e-7},
    {"SettleFilterPoleWhileExpanded",
     [] { return Misc(With([](auto& v) { v.mExpanded = true; })).mSettleA1; }, -0.9994530, 1e-7},
    {"SettleFilterHasUnityDCGain",
     []
     {
         const auto m = Misc();
         // Both b coefficients are (1 + a1)/2, so this ratio is 1 by construction; the 1e-4
         // tolerance allows for float rounding, since 1 + a1 is only about 0.0027 at the 19.2 Hz
         // corner.
         return (m.mSettleB0 + m.mSettleB1) / (1.0 + m.mSettleA1);
     },
     1.0, 1e-4},
    {"DelayInSamples", [] { return Misc().mDelaySamples; }, 16537.5, 0.0},
    {"DelayLessOneBlock", [] { return Misc().mDelayLessBlock; }, 16521.0, 0.0},
    {"DelayLessOneBlockAt96k", [] { return Misc({}, 96000.0f).mDelayLessBlock; }, 36000.0 - 32.0, 0.0},
    {"SerialsRiseWithEveryRecord",
     []
     {
         FillOmdrelTapers();
         SOmdrelSerials s;
         ComputeCoefsMisc({}, 44100.0f, 16, s);
         // Both calls share one serials object, and a fresh one gives serial 1 to its first
         // record, so 22 reads as serial 2 on the second record with a delay count of 2.
         return ComputeCoefsMisc({}, 44100.0f, 16, s).mSerialA * 10 + s.mDelayCount;
     },
     22.0, 0.0},

    // Head-tilt record at the default tilt (h = 0.4): each bell's gain at its centre.
    {"Bell70Hz", [] { return EQDb(kEQ70, 70.0); }, 2.4, 1e-4},
    {"Bell270Hz", [] { return EQDb(kEQ270, 270.0); }, 1.466, 1e-4},
    {"Bell490Hz", [] { return EQDb(kEQ490, 490.0); }, 2.9, 1e-4},
    {"Bell180Hz", [] { return EQDb(kEQ180, 180.0); }, -2.83, 1e-4},
    {"Bell410Hz", [] { return EQDb(kEQ410, 410.0); }, -1.933, 1e-4},
    {"Bell590Hz", [] { return EQDb(kEQ590, 590.0); }, -0.833, 1e-4},
    {"Bell890HzFlatInTheUpperHalf", [] { return EQDb(kEQ890, 890.0); }, 0.0, 1e-6},
    {"Bell1310HzFlatInTheUpperHalf", [] { return EQDb(kEQ1310, 1310.0); }, 0.0, 1e-6},
    {"Bell890HzCutsJustBelowHalf", [] { return EQDb(kEQ890, 890.0, 4.9f); }, -0.45 * (1.0 - 0.099), 1e-4},
    {"Bell1310HzFlatAtHalf", [] { return EQDb(kEQ1310, 1310.0, 5.0f); }, 0.0, 1e-6},
    {"FeedbackBell714Hz", [] { return EQDb(kEQ714, 714.0); }, 0.6, 1e-4},
    {"TapeTrebleAt3400Hz", [] { return EQDb(kEQTapeTreble, 3400.0); }, 1.21, 1e-4},
    {"PreEmphasisFlatAtDefault", [] { return EQDb(kEQPreEmphasis, 6000.0); }, 0.0, 1e-6},
    {"FeedbackHighPassCornerAt77Hz", [] { return FirstOrderDb(Tilt().mFeedbackHighPass, 77.0, 44100.0); },
     -3.0103, 1e-3},
    {"CombAmount", [] { return Tilt().mCombAmount; }, 0.02, 1e-7},

    // State seeding.
    {"BlockSmoothingFactor", [] { return State(44100.0f, 16)->mFeedback.mFactor; }, 0.0206685, 1e-6},
    {"BypassAndTrimsSmoothTwiceAsFast",
     []
     {
         const auto s = State(44100.0f, 16);
         return s->mBypass.mFactor / s->mFeedback.mFactor + s->mInputGain.mFactor / s->mFeedback.mFactor;
     },
     4.0, 1e-6},
    {"MufflerOpenPairIsPassThroughAt48k",
     []
     {
         const auto s = State(48000.0f, 16);
         return s->mMuffle25k.mB0 * 10 + s->mMuffle25k.mA1;
     },
     10.0, 0.0},
    {"MufflerOpenPairIsAOnePoleAt96k", [] { return State(96000.0f, 32)->mMuffle25k.mA1; },
     -std::exp(-2.0 * M_PI * 25000.0 / 96000.0), 1e-7},
    {"DelayLineLengthAt192k", [] { return State(192000.0f, 64)->mDelayLineLength; }, 524288.0, 0.0},
    {"TapeTableIsCentredOnZero",
     []
     {
         const auto s = State(44100.0f, 16);
         // Input 0 lands at index 511.5, where the centred table is zero.
         return s->mTapeLookup.Lookup(s->mTapeTable, 0.0f);
     },
     0.0, 1e-7},
    {"TapeCurveSmallSignalSlope",
     []
     {
         const auto s = State(44100.0f, 16);
         // The small-signal slope: an input of 0.1 comes out near 0.0998.
         return s->mTapeLookup.Lookup(s->mTapeTable, 0.1f) / 0.1;
     },
     0.998, 1e-3},
    {"TapeCurveLimit",
     []
     {
         const auto s = State(44100.0f, 16);
         // Input 5 lies past the top of the range, 1.3774049, and the expected value is the last
         // point, 1023, shifted by the centring offset.
         return s->mTapeLookup.Lookup(s->mTapeTable, 5.0f);
     },
     0.990628 + 0.000328, 1e-6},
};

// One process for the whole table: each case is a few arithmetic operations.
TEST(OmdrelRecords, RecordsAndStateHoldTheModelsKnownValues)
{
    for (const WorkedValue& c : cWorkedValues)
    {
        SCOPED_TRACE(c.name);
        // EXPECT_NEAR keeps going after a failure, so one run lists every wrong row.
        EXPECT_NEAR(c.actual(), c.expected, c.tolerance);
    }
}

TEST(OmdrelRecords, SeedCopyKeepsOnlyTheSmoothedWords)
{
    SOmdrelCoefsMisc record = Misc();
    SOmdrelCoefsMisc seed{};
    // The seed takes the smoothed words (wet gain, settle b1 here) and leaves the serial, the
    // delay and the wow depth at their zeroed values.
    CopyMiscSeed(record, seed);
    EXPECT_EQ(seed.mWetGain, record.mWetGain);
    EXPECT_EQ(seed.mSettleB1, record.mSettleB1);
    EXPECT_EQ(seed.mSerialA, 0);
    EXPECT_EQ(seed.mDelaySamples, 0.0f);
    EXPECT_EQ(seed.mWowDepth, 0.0f);
}

TEST(OmdrelTapeCurve, PassesThroughEveryMeasuredPointSmoothly)
{
    struct Point
    {
        std::size_t index;
        float value;
    };
    // Spot values across the curve; indices 511 and 512 straddle its zero crossing.
    const Point measured[] = {{0, -0.96391f},    {100, -0.954422f}, {200, -0.807359f}, {300, -0.571266f},
                              {400, -0.302097f}, {511, -0.001673f}, {512, 0.001017f},  {600, 0.23745f},
                              {700, 0.505089f},  {800, 0.754545f},  {900, 0.934544f},  {1000, 0.998425f},
                              {1023, 0.990628f}};
    for (const Point& p : measured)
        EXPECT_NEAR(LUT::gOmdrelTape[p.index], p.value, 1e-7f) << "point " << p.index;

    // No kinks anywhere: the slope (about 0.0027 per point near 0) changes by tiny steps.
    for (std::size_t i = 1; i + 1 < LUT::gOmdrelTape.size(); ++i)
    {
        const float y = LUT::gOmdrelTape[i];
        ASSERT_TRUE(std::isfinite(y)) << i;
        // The second difference bounds the curvature: with a slope near 0.0027 per point, any kink
        // would show as a jump far above 3e-5.
        ASSERT_LT(std::fabs(LUT::gOmdrelTape[i + 1] - 2.0f * y + LUT::gOmdrelTape[i - 1]), 3e-5f) << i;
    }

    // The state's copy is centred on the curve's value at input 0, halfway between points 511 and 512.
    const auto s = State(44100.0f, 16);
    // The curve at input 0 is the mean of points 511 and 512, (-0.001673 + 0.001017)/2 =
    // -0.000328, so the state's copy is shifted by +0.000328, checked here at point 512 and at
    // point 1023 by TapeCurveLimit.
    EXPECT_NEAR(s->mTapeTable[512] - LUT::gOmdrelTape[512], 0.000328f, 1e-7f);
    EXPECT_EQ(s->mTapeLookup.mLastIndexInt, 1023);
    // Scale and minimum map inputs -1.3774049 to 1.3774049 onto indices 0 to 1023, so input 0 maps
    // to 1.3774049 x 1023 / 2.7548098 = 511.5.
    EXPECT_FLOAT_EQ(s->mTapeLookup.mIndexScale, 1023.0f / 2.7548098f);
    EXPECT_FLOAT_EQ(s->mTapeLookup.mInputMinimum, -1.3774049f);
}
} // namespace
