// The bucket-brigade delay's generated curves, its coefficient records for known settings, and the state
// block a reset builds from the last records.
#include "Sarnoc_CoefsCompute.h"
#include "Sarnoc_State.h"
#include "Sarnoc_Tables.h"
#include "Sarnoc_Tapers.h"

#include "LUT_SoftClippers.h"
#include "SarnocReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
using namespace Sarnoc;

// Checks the delay's sampled curves against worked points, the coefficient records returned by
// ComputeCoefsMixGain, ComputeCoefsChorusNoise and ComputeCoefsDelayTime for known settings, and
// the state that ResetSarnocState builds. Each compute returns its record and also copies it into
// a shared SSarnocLastCoefs, which ResetSarnocState later reads, so the reset test calls all three
// computes first. Taper tables are matched point by point against the hand-typed lists in
// SarnocReference.h. Filter sections are judged by their magnitude at chosen frequencies, through
// FirstOrderGain and SectionGain.
constexpr double cPi = 3.14159265358979323846;

/** Linear interpolation of a table of n points over [minimum, maximum] at x. */
template <class Table> double At(const Table& table, double minimum, double maximum, double x)
{
    // Maps x onto the index scale. For a 256-point table over [0, 1], x = 0.125 gives position
    // 31.875, so i = 31 and f = 0.875.
    const double position = (x - minimum) / (maximum - minimum) * static_cast<double>(table.size() - 1);
    // Capping i at size - 2 keeps table[i + 1] in range. x = maximum gives i = size - 2 and f = 1,
    // which returns the last point exactly.
    const auto i = std::min(static_cast<std::size_t>(position), table.size() - 2);
    const double f = position - static_cast<double>(i);
    return table[i] * (1.0 - f) + table[i + 1] * f;
}

// ---------------------------------------------------------------------------------------------- curves

struct CurvePoint
{
    const char* name;
    // Called inside the test body, so a table is read only when its case runs.
    std::function<double()> value;
    double expected, tolerance;
};

void PrintTo(const CurvePoint& p, std::ostream* os)
{
    *os << p.name;
}

// Reads the soft clipper over [-2, 2] and removes its value at 0, so SoftClip(0) is 0 and the
// expected points are offsets from the curve's centre.
double SoftClip(double x)
{
    // As the model reads it: minus its value at 0.
    return At(LUT::gSoftClipper16p0, -2.0, 2.0, x) - At(LUT::gSoftClipper16p0, -2.0, 2.0, 0.0);
}
// Reads the delay-line curve over the input range declared with its table.
double Line(double x)
{
    return At(LUT::gSarnocDlyTable, LUT::cSarnocDlyMinInput, LUT::cSarnocDlyMaxInput, x);
}
// Drops the last table point and spreads the remaining 255 over phase [0, 1]. Phase 0.25 then
// lands at position 63.5, between points 63 and 64.
double Lfo(double phase)
{
    // The first 255 points span one cycle.
    return At(std::vector<float>(LUT::gSarnocLFO.begin(), LUT::gSarnocLFO.end() - 1), 0.0, 1.0, phase);
}

class CurvesMeetTheirPoints : public ::testing::TestWithParam<CurvePoint>
{
};

// Runs the case's lambda and compares its result within that case's own tolerance.
TEST_P(CurvesMeetTheirPoints, Exactly)
{
    EXPECT_NEAR(GetParam().value(), GetParam().expected, GetParam().tolerance);
}

// Case names become test suffixes through the last lambda, so they must stay unique identifiers.
// Inner points are interpolated with At, while end points read the table directly. The wrap case
// requires point 254 to equal point 0, so the 255-point cycle closes on itself.
INSTANTIATE_TEST_SUITE_P(
    Sarnoc, CurvesMeetTheirPoints,
    ::testing::Values(
        CurvePoint{"SoftClipAtMinusHalf", [] { return SoftClip(-0.5); }, -0.498, 0.003},
        CurvePoint{"SoftClipAtHalf", [] { return SoftClip(0.5); }, 0.502, 0.003},
        CurvePoint{"SoftClipReachesMinusOneAt1p5", [] { return SoftClip(-1.5); }, -1.0, 0.01},
        CurvePoint{"SoftClipReachesOneAt1p5", [] { return SoftClip(1.5); }, 1.0, 0.01},
        CurvePoint{"SoftClipFlatBeyond", [] { return SoftClip(2.0) - SoftClip(1.6); }, 0.0, 1e-6},
        CurvePoint{"LineBottom", [] { return double(LUT::gSarnocDlyTable.front()); }, -0.9697, 1e-5},
        CurvePoint{"LineTop", [] { return double(LUT::gSarnocDlyTable.back()); }, 0.9986, 1e-5},
        CurvePoint{"LineSlopeAtZero", [] { return (Line(0.01) - Line(-0.01)) / 0.02; }, 1.0, 0.01},
        CurvePoint{"CompressorAt0", [] { return double(LUT::gCompGain[0]); }, 16.0, 1e-4},
        CurvePoint{"CompressorAtSecondPoint", [] { return double(LUT::gCompGain[1]); }, 6.345, 1e-4},
        CurvePoint{"CompressorAtEighth", [] { return At(LUT::gCompGain, 0.0, 1.0, 0.125); }, 1.144, 2e-3},
        CurvePoint{"CompressorAt1", [] { return double(LUT::gCompGain[255]); }, 0.4814, 1e-4},
        CurvePoint{"ExpanderAt0", [] { return double(LUT::gExpGain[0]); }, 0.00001, 1e-8},
        CurvePoint{"ExpanderAtEighth", [] { return At(LUT::gExpGain, 0.0, 1.0, 0.125); }, 0.49, 2e-3},
        CurvePoint{"ExpanderAtThreeEighths", [] { return At(LUT::gExpGain, 0.0, 1.0, 0.375); }, 1.15, 2e-3},
        CurvePoint{"ExpanderAt1", [] { return double(LUT::gExpGain[255]); }, 2.0969, 1e-4},
        CurvePoint{"LfoAt0", [] { return double(LUT::gSarnocLFO[0]); }, 0.9273, 1e-4},
        CurvePoint{"LfoAtQuarter", [] { return Lfo(0.25); }, 0.4767, 1e-3},
        CurvePoint{"LfoAtThreeQuarters", [] { return Lfo(0.75); }, 0.3621, 1e-3},
        CurvePoint{"LfoMinimum",
                   [] { return double(*std::min_element(LUT::gSarnocLFO.begin(), LUT::gSarnocLFO.end())); },
                   -0.0485, 2e-4},
        CurvePoint{"LfoMaximum",
                   [] { return double(*std::max_element(LUT::gSarnocLFO.begin(), LUT::gSarnocLFO.end())); },
                   0.9325, 2e-4},
        CurvePoint{"LfoMeetsItselfAtTheWrap",
                   [] { return double(LUT::gSarnocLFO[254] - LUT::gSarnocLFO[0]); }, 0.0, 1e-5}),
    [](const ::testing::TestParamInfo<CurvePoint>& info) { return std::string(info.param.name); });

// Checks shape. Compressor gain never rises with its input, while expander gain and the line curve
// never fall. The LFO's lowest point among its first 255 lies near the middle of the cycle.
TEST(SarnocCurves, CompanderCurvesAreMonotonicAndTheLfoDipsNearHalfACycle)
{
    // Sorted in reverse means non-increasing from the first point to the last.
    EXPECT_TRUE(std::is_sorted(LUT::gCompGain.rbegin(), LUT::gCompGain.rend()));
    EXPECT_TRUE(std::is_sorted(LUT::gExpGain.begin(), LUT::gExpGain.end()));
    EXPECT_TRUE(std::is_sorted(LUT::gSarnocDlyTable.begin(), LUT::gSarnocDlyTable.end()));
    const auto lowest = std::min_element(LUT::gSarnocLFO.begin(), LUT::gSarnocLFO.begin() + 255);
    // The minimum's index over 254 is its phase. The 0.03 tolerance allows indices from 120 to
    // 134.
    EXPECT_NEAR(static_cast<double>(lowest - LUT::gSarnocLFO.begin()) / 254.0, 0.5, 0.03);
}

// --------------------------------------------------------------------------------------------- records

class Records : public ::testing::Test
{
  protected:
    // Fills the taper tables before each test runs any compute.
    void SetUp() override { FillSarnocTapers(); }
    // Receives a copy of each record a compute returns (the tests compare its fields with the
    // return values), and is what ResetSarnocState reads.
    SSarnocLastCoefs mLast{};
    // Passed to every chorus/noise compute; the serial returned goes 1, 2, 3 over successive calls
    // that share it.
    int32_t mCount = 0;
};

// One mix/gain setting (mix, input level, line switch) and the record fields it should yield.
struct MixCase
{
    const char* name;
    float mix, inputLevel;
    bool line;
    float wet, dry, inputGain, outputGain, divider;
};

void PrintTo(const MixCase& c, std::ostream* os)
{
    *os << c.name;
}

class MixGainRecord : public Records, public ::testing::WithParamInterface<MixCase>
{
};

TEST_P(MixGainRecord, HoldsTheWorkedValues)
{
    // Sets only the three fields a case varies and leaves the rest of SSarnocValues at its
    // defaults.
    const MixCase& c = GetParam();
    SSarnocValues v;
    v.mMix = c.mix;
    v.mInputLevel = c.inputLevel;
    v.mLineLevel = c.line;
    const SSarnocCoefsMixGain r = ComputeCoefsMixGain(v, 48000.0f, mLast);
    EXPECT_NEAR(r.mWetGain, c.wet, 1e-5);
    EXPECT_NEAR(r.mDryGain, c.dry, 1e-5);
    EXPECT_NEAR(r.mInputGain, c.inputGain, 1e-6);
    EXPECT_NEAR(r.mOutputGain, c.outputGain, 1e-6);
    EXPECT_NEAR(r.mDivider, c.divider, 1e-6);
    // Exact equality: the inverse drive is the float reciprocal of the drive.
    EXPECT_EQ(r.mInverseDrive, 1.0f / r.mDrive);
    // The compute copied its record into mLast.
    EXPECT_EQ(mLast.mWetGain, r.mWetGain);
    EXPECT_EQ(mLast.mDivider, r.mDivider);
}

// Worked dividers: the input-level pot reads 104700 ohms at 5, so (104700 + 21700) / 129000 =
// 0.9798. At 0 it reads 25 ohms, giving 0.168411, and at 10 it reads 1130000 ohms, giving
// 8.927907. Mix 3.5 reads 2480, so the angle is 0.248, and wet and dry are its sine and cosine
// over a quarter turn. Mix 0 reads 2.7, so wet is sin(pi/2 * 0.00027) = 0.000424.
INSTANTIATE_TEST_SUITE_P(
    Sarnoc, MixGainRecord,
    ::testing::Values(MixCase{"MixAt0", 0.0f, 5.0f, false, 0.000424f, 1.0f, 1.0f, 1.0f,
                              (104700.0f + 21700.0f) / 129000.0f},
                      MixCase{"MixAt10", 10.0f, 5.0f, false, 1.0f, 0.0f, 1.0f, 1.0f, 126400.0f / 129000.0f},
                      MixCase{"LineLevel", 3.5f, 0.0f, true, std::sin(0.5 * cPi * 0.248f),
                              std::cos(0.5 * cPi * 0.248f), 0.3162278f, 3.1622777f, 0.168411f},
                      MixCase{"InputLevel10", 3.5f, 10.0f, false, std::sin(0.5 * cPi * 0.248f),
                              std::cos(0.5 * cPi * 0.248f), 1.0f, 1.0f, 8.927907f}),
    [](const ::testing::TestParamInfo<MixCase>& info) { return std::string(info.param.name); });

// The corner is 1 / (2 pi (R + 21700) 27 pF), capped at 24 kHz. At 25 ohms the cap applies and
// equals half of 48 kHz, so the stage passes through. At 1130000 ohms the corner is about 5118 Hz,
// with pole p = exp(-2 pi fc / fs).
TEST_F(Records, TheInputLowPassFollowsThePotAndPassesAboveHalfTheRate)
{
    SSarnocValues v;
    v.mInputLevel = 0.0f; // 25 ohms: 24 kHz, not below half of 48 kHz
    SSarnocCoefsMixGain r = ComputeCoefsMixGain(v, 48000.0f, mLast);
    EXPECT_EQ(r.mInputLowPassGain, 1.0f);
    EXPECT_EQ(r.mInputLowPassA1, 0.0f);
    v.mInputLevel = 10.0f; // 1.13 Mohm: about 5118 Hz
    r = ComputeCoefsMixGain(v, 48000.0f, mLast);
    const double p = std::exp(-2.0 * cPi * 5118.3 / 48000.0);
    // a1 holds -p and the gain holds 1 - p, which gives unity gain at 0 Hz.
    EXPECT_NEAR(r.mInputLowPassA1, -p, 2e-4);
    EXPECT_NEAR(r.mInputLowPassGain, 1.0 - p, 2e-4);
}

// Checks one record per switch setting; each call with the same mCount raises the serial by one.
TEST_F(Records, ChorusNoiseCarriesFeedbackDepthLfoAndASerialThatOnlyGrows)
{
    SSarnocValues v;
    v.mFeedback = 0.0f;
    v.mDepth = 0.0f;
    v.mVibrato = true;
    SSarnocCoefsChorusNoise r = ComputeCoefsChorusNoise(v, 48000.0f, 16, mCount, mLast);
    // Feedback 0 reads 1.6 on its taper, times 0.0001. Depth 0 reads 5, times 0.00001.
    EXPECT_NEAR(r.mFeedbackGain, 0.00016f, 1e-9);
    EXPECT_NEAR(r.mLfoDepth, 0.00005f, 1e-10);
    EXPECT_EQ(r.mSerial, 1);
    // 16-sample blocks at 48 kHz make 3000 blocks per second.
    EXPECT_DOUBLE_EQ(r.mBlockRate, 3000.0);
    // The phase step is in cycles per block, so step times block rate is the rate in Hz.
    EXPECT_NEAR(r.mLfoPhaseStep * r.mBlockRate, 3.35, 1e-12) << "the vibrato's rate";
    // The LFO lookup indexes 255 points: last index 254, scale 254.
    EXPECT_EQ(r.mLfo.mLastIndexInt, 254);
    EXPECT_EQ(r.mLfo.mIndexScale, 254.0f);
    EXPECT_EQ(r.mLfo.mCount, 255.0f);
    EXPECT_EQ(r.mLfo.mIsSet, 1);
    EXPECT_EQ(r.mNoiseFilter.mB0, 0.0f) << "noise off";
    EXPECT_EQ(mLast.mFeedbackGain, r.mFeedbackGain);
    EXPECT_EQ(mLast.mFeedbackBell.mB0, r.mFeedbackBell.mB0);

    v.mVibrato = false;
    v.mNoise = true;
    r = ComputeCoefsChorusNoise(v, 48000.0f, 16, mCount, mLast);
    EXPECT_EQ(r.mSerial, 2);
    EXPECT_NEAR(r.mLfoPhaseStep * r.mBlockRate, 0.7272, 1e-12) << "the chorus's rate";
    const SSarnocFirstOrderCoefs& n = r.mNoiseFilter;
    // The shelf's gain is 15 times the noise level at 0 Hz and the level itself at half the rate.
    EXPECT_NEAR((n.mB0 + n.mB1) / (1.0 + n.mA1), 15.0 * 5.62e-5, 1e-8) << "below 100 Hz";
    EXPECT_NEAR((n.mB0 - n.mB1) / (1.0 - n.mA1), 5.62e-5, 1e-9) << "at the top";

    // Bypass zeroes the noise filter even with Noise still on.
    v.mMasterBypass = true;
    r = ComputeCoefsChorusNoise(v, 48000.0f, 16, mCount, mLast);
    EXPECT_EQ(r.mNoiseFilter.mB0, 0.0f) << "silent while bypassed";
    EXPECT_EQ(r.mNoiseFilter.mB1, 0.0f);
}

TEST_F(Records, TheDelayTimeSetsTheClockForOneBlockLessThanTheDelay)
{
    SSarnocValues v; // 0.26 s
    // Default delay 0.26 s at 48 kHz with 16-sample blocks: 0.26 * 48000 = 12480 samples, less one
    // block gives 12464. The base clock therefore steps 4096 / 12464 stages per sample.
    SSarnocCoefsDelayTime r = ComputeCoefsDelayTime(v, 48000.0f, 16, mLast);
    EXPECT_EQ(r.mStages, 4096);
    EXPECT_NEAR(r.mBaseClock, 4096.0 / 12464.0, 1e-6);
    // 0.26 s lies between 0.234 s (knob 0.5) and 0.292 s (0.65); the clock offset at that knob between 1600
    // (0.5) and 1450 (0.65) stages per second.
    const double k = 0.5 + (0.26 - 0.234) * 0.15 / (0.292 - 0.234);
    // Stages per second are 4096 / 0.26 plus the interpolated offset. Here k is about 0.567 and
    // the offset about 1533, so the clock is about 17287 stages per second.
    const double clock = 4096.0 / 0.26 + (1600.0 + (k - 0.5) * (1450.0 - 1600.0) / 0.15);
    // Base clock plus depth is the full clock in stages per sample.
    EXPECT_NEAR(r.mClockDepth + r.mBaseClock, clock / 48000.0, 1e-6) << "X / rate";
    EXPECT_EQ(mLast.mLowPass1.mB0, r.mLowPass1.mB0);
    EXPECT_EQ(mLast.mOutputLowPass.mA1, r.mOutputLowPass.mA1);

    // Expanded at 1.04 s, the filters look up 1.04 / 4 = 0.26 s, the same knob position. The
    // stages rise to 16384 and the base clock to 16384 / (49920 - 16).
    v.mExpanded = true;
    v.mDelay = 1.04f;
    const SSarnocCoefsDelayTime expanded = ComputeCoefsDelayTime(v, 48000.0f, 16, mLast);
    EXPECT_EQ(expanded.mStages, 16384);
    EXPECT_NEAR(expanded.mBaseClock, 16384.0 / (1.04 * 48000.0 - 16.0), 1e-6);
    EXPECT_EQ(expanded.mLowPass1.mB0, r.mLowPass1.mB0) << "the filters follow the knob, the same at 0.26 s";
}

TEST_F(Records, TheStateStartsFromTheLastValuesInTheWorkingOrder)
{
    SSarnocValues v;
    // Computes all three records at 44.1 kHz so mLast is complete. The state is then reset from it
    // with 16-sample blocks, oversampling 4 and last argument 2.
    ComputeCoefsMixGain(v, 44100.0f, mLast);
    ComputeCoefsChorusNoise(v, 44100.0f, 16, mCount, mLast);
    ComputeCoefsDelayTime(v, 44100.0f, 16, mLast);
    auto state = std::make_unique<SSarnocState>();
    ResetSarnocState(*state, 44100.0f, 16, 4, 2, mLast);

    // Record order a1, a2, b0, b1, b2 becomes b0, b1, b2, a1, a2.
    const SSarnocBiquadCoefs& lp = mLast.mLowPass1;
    const float expected[5] = {lp.mB0, lp.mB1, lp.mB2, lp.mA1, lp.mA2};
    for (int i = 0; i < 5; ++i)
    {
        // Both the smoothing pairs' current values and the working coefficients start on the
        // record's values, in working order.
        EXPECT_EQ(state->mLowPass1.mPairs[i].mCurrent, expected[i]) << i;
        EXPECT_EQ(state->mLowPass1.mWorking[i], expected[i]) << i;
    }
    EXPECT_EQ(state->mOnePole.mWorking[0], mLast.mOnePole.mB0);
    // The one-pole uses the same five-slot working layout, with slot 2 holding 1 and slot 3 its
    // a1.
    EXPECT_EQ(state->mOnePole.mWorking[2], 1.0f);
    EXPECT_EQ(state->mOnePole.mWorking[3], mLast.mOnePole.mA1);
    EXPECT_EQ(state->mFeedbackBell.mWorking[3], mLast.mFeedbackBell.mA1);
    EXPECT_EQ(state->mWetGain.mCurrent, mLast.mWetGain);
    EXPECT_EQ(state->mInputGain, mLast.mInputGain);
    // Last argument 2 gives these gains; the fixed-part test passes 0 and gets the other pair.
    EXPECT_EQ(state->mModeGainA, 0.5623f) << "mono mixes the clipped input stage";
    EXPECT_EQ(state->mModeGainB, 0.0f);
    // Noise seed, the same value the reference starts from.
    EXPECT_EQ(state->mNoise, 16073505u);
    EXPECT_EQ(state->mOversampleFactor, 4);
    // Last indices follow the table lengths: 1024 points for the soft clipper, 256 for the
    // compressor gain.
    EXPECT_EQ(state->mSoftClipLookup.mLastIndexInt, 1023);
    EXPECT_EQ(state->mCompGainLookup.mLastIndexInt, 255);
    EXPECT_EQ(state->mLfoTable[0], LUT::gSarnocLFO[0]);
    // 10 ms and 100 ms to 90 %.
    EXPECT_NEAR(std::pow(state->mCompressor.mAttack, 441.0), 0.1, 1e-4);
    EXPECT_NEAR(std::pow(state->mCompressor.mRelease, 4410.0), 0.1, 1e-4);
}

// ------------------------------------------------------------------------ the model's lists, typed by hand

struct TaperList
{
    const char* name;
    const QVR_PotTaperTable* table;
    // The (key, value) points the filled table is compared with.
    const SarnocTest::Typed::Points* points;
};

void PrintTo(const TaperList& t, std::ostream* os)
{
    *os << t.name;
}

class SarnocTapers : public ::testing::TestWithParam<TaperList>
{
  protected:
    // Fills the tables under test before each case.
    void SetUp() override { FillSarnocTapers(); }
};

TEST_P(SarnocTapers, ReadEveryPointOfTheirListAndTheLineBetweenPoints)
{
    const TaperList& t = GetParam();
    TypedNumbers::ExpectTheTypedTaper(*t.table, *t.points, 0.01, 1e-12, t.name);
}

// Each taper is paired with its typed list from SarnocReference.h, and its name becomes the test
// suffix.
INSTANTIATE_TEST_SUITE_P(
    Sarnoc, SarnocTapers,
    ::testing::Values(TaperList{"Mix", &gSrnMixTaper, &SarnocTest::Typed::cMix},
                      TaperList{"Feedback", &gSrnFeedbackTaper, &SarnocTest::Typed::cFeedback},
                      TaperList{"FeedbackDip", &gSrnFeedbackDip, &SarnocTest::Typed::cFeedbackDip},
                      TaperList{"LFO", &gSrnLFOTaper, &SarnocTest::Typed::cLfo},
                      TaperList{"InLevel", &gSrnInLevelTaper, &SarnocTest::Typed::cInLevel},
                      TaperList{"HPFGain", &gSrnHPFGain, &SarnocTest::Typed::cHpf},
                      TaperList{"DistortGain", &gSrnDistortGain, &SarnocTest::Typed::cDistort},
                      TaperList{"DlyOutGain", &gSrnDlyOutGain, &SarnocTest::Typed::cDlyOut},
                      TaperList{"DelayToKnobSetting", &gSrnDelayToKnobSetting,
                                &SarnocTest::Typed::cDelayToKnob},
                      TaperList{"DlyOutScaler", &gSrnDlyOutScaler, &SarnocTest::Typed::cDlyOutScaler},
                      TaperList{"LFOOffset", &gSrnLFOOffset, &SarnocTest::Typed::cLfoOffset},
                      TaperList{"LFOSpread", &gSrnLFOSpread, &SarnocTest::Typed::cLfoSpread},
                      TaperList{"LPFCutoff", &gSrnLPFCutoff, &SarnocTest::Typed::cLpfCutoff},
                      TaperList{"LPFQ", &gSrnLPFQ, &SarnocTest::Typed::cLpfQ},
                      TaperList{"BellDipGain", &gSrnBellDipGain, &SarnocTest::Typed::cBellDip},
                      TaperList{"OutCutoff", &gSrnOutCutoff, &SarnocTest::Typed::cOutCutoff},
                      TaperList{"LPFLeakGain", &gSrnLPFLeakGain, &SarnocTest::Typed::cLeakGain}),
    [](const ::testing::TestParamInfo<TaperList>& info) { return std::string(info.param.name); });

/** Gain of y = b0 x + b1 x1 - a1 y1 at f. */
double FirstOrderGain(double b0, double b1, double a1, double f, double fs)
{
    // z^-1 on the unit circle at f. At f = 0 it is 1 and at f = fs / 2 it is -1, which reduces the
    // gain to (b0 + b1) / (1 + a1) and (b0 - b1) / (1 - a1).
    const std::complex<double> z1 = std::polar(1.0, -2.0 * cPi * f / fs);
    return std::abs((b0 + b1 * z1) / (1.0 + a1 * z1));
}

/** Gain of a section stored b0, b1, b2, a1, a2 at f. */
double SectionGain(const float* c, double f, double fs)
{
    const std::complex<double> z1 = std::polar(1.0, -2.0 * cPi * f / fs);
    // Reads working order: numerator coefficients first, then the two feedback terms.
    const double b0 = c[0], b1 = c[1], b2 = c[2], a1 = c[3], a2 = c[4];
    return std::abs((b0 + b1 * z1 + b2 * z1 * z1) / (1.0 + a1 * z1 + a2 * z1 * z1));
}

struct FixedSection
{
    const char* name;
    // Pointer to a member of SSarnocState, so one test body checks each fixed section.
    SSarnocFirstOrder SSarnocState::*section;
    double corner, lowGain, highGain;
};

void PrintTo(const FixedSection& c, std::ostream* os)
{
    *os << c.name;
}

class SarnocFixedSections : public ::testing::TestWithParam<std::tuple<FixedSection, float>>
{
};

TEST_P(SarnocFixedSections, SitAtTheirCornersWithTheirGains)
{
    const auto& [c, fs] = GetParam();
    auto state = std::make_unique<SSarnocState>();
    // Block size follows the rate as in the reference (16, 32 or 64). Oversampling is 1, the last
    // argument 0, and the records empty, since the fixed sections are expected not to depend on
    // them.
    ResetSarnocState(*state, fs, fs <= 51000.0f ? 16 : fs <= 102000.0f ? 32 : 64, 1, 0, SSarnocLastCoefs{});
    const SSarnocFirstOrder& s = (*state).*c.section;
    // a1 alone fixes the corner of a bilinear one-pole.
    EXPECT_NEAR(s.mA1, TypedNumbers::BilinearOnePole(c.corner, fs), 1e-7) << "the corner";
    EXPECT_NEAR(FirstOrderGain(s.mB0, s.mB1, s.mA1, 0.0, fs), c.lowGain, 1e-5) << "at 0 Hz";
    EXPECT_NEAR(FirstOrderGain(s.mB0, s.mB1, s.mA1, fs / 2.0, fs), c.highGain, 1e-5) << "at half the rate";
}

// Gains are read at 0 Hz and at half the rate: the shelves lift or cut the bottom and are flat at
// the top, and the high-passes block 0 Hz. Every section is checked at 44.1, 96 and 192 kHz.
INSTANTIATE_TEST_SUITE_P(
    Sarnoc, SarnocFixedSections,
    ::testing::Combine(
        ::testing::Values(FixedSection{"WetLowShelf500Hz", &SSarnocState::mLowShelf500, 500.0, 1.122, 1.0},
                          FixedSection{"InputHighPass15Hz", &SSarnocState::mInputHighPass, 15.0, 0.0, 0.825},
                          FixedSection{"WetHighPass8p5Hz", &SSarnocState::mOutputHighPass, 8.5, 0.0, 1.0},
                          FixedSection{"FeedbackLowShelf65Hz", &SSarnocState::mLowShelf65, 65.0, 0.556, 1.0},
                          FixedSection{"FeedbackHighPass15Hz", &SSarnocState::mFeedbackHighPass, 15.0, 0.0,
                                       1.0}),
        ::testing::Values(44100.0f, 96000.0f, 192000.0f)),
    [](const ::testing::TestParamInfo<std::tuple<FixedSection, float>>& info)
    {
        // Builds suffixes such as WetLowShelf500Hz_44100Hz.
        return std::string(std::get<0>(info.param).name) + "_" +
               std::to_string(static_cast<int>(std::get<1>(info.param))) + "Hz";
    });

TEST(SarnocState, TheOtherFixedPartsHoldTheirCornersTimesAndGains)
{
    for (float fs : {44100.0f, 96000.0f, 192000.0f})
    {
        auto state = std::make_unique<SSarnocState>();
        const int32_t block = fs <= 51000.0f ? 16 : fs <= 102000.0f ? 32 : 64;
        // Oversampling is 64 / block, so 4, 2 and 1 at the three rates.
        ResetSarnocState(*state, fs, block, 64 / block, 0, SSarnocLastCoefs{});
        const SSarnocState& s = *state;
        // The 400 Hz high-pass before the line's curve.
        EXPECT_NEAR(s.mCurveA1, TypedNumbers::BilinearOnePole(400.0, fs), 1e-7) << fs;
        EXPECT_NEAR(FirstOrderGain(s.mCurveB0, s.mCurveB1, s.mCurveA1, fs / 2.0, fs), 1.0, 1e-5) << fs;
        // The feedback's 1920 Hz one-pole: p = exp(-2 pi 1920 / fs).
        const double p = std::exp(-2.0 * cPi * 1920.0 / fs);
        // Stored as gain 1 - p and feedback -p.
        EXPECT_NEAR(s.mFeedbackLowPassGain, 1.0 - p, 1e-7) << fs;
        EXPECT_NEAR(s.mFeedbackLowPassFeedback, -p, 1e-7) << fs;
        // The feedback's fixed bell: -2.5 dB at 1500 Hz, flat far from it.
        EXPECT_NEAR(20.0 * std::log10(SectionGain(s.mFixedBell.mWorking, 1500.0, fs)), -2.5, 1e-4) << fs;
        // Unity gain at 0 Hz.
        EXPECT_NEAR(SectionGain(s.mFixedBell.mWorking, 0.0, fs), 1.0, 1e-4) << fs;
        // Compander: 90 % of a step in 10 and 100 ms (compressor), 35 and 120 ms (expander).
        const std::pair<float, double> times[] = {{s.mCompressor.mAttack, 10.0},
                                                  {s.mCompressor.mRelease, 100.0},
                                                  {s.mExpander.mAttack, 35.0},
                                                  {s.mExpander.mRelease, 120.0}};
        // Each coefficient raised to its time in samples must leave 0.1 of a step.
        for (const auto& [coefficient, ms] : times)
            EXPECT_NEAR(std::pow(static_cast<double>(coefficient), ms * 0.001 * fs), 0.1, 1e-4)
                << ms << " ms";
        // Smoothing: 90 % in 40 ms of blocks; the gains and the bypass twice as fast.
        const double c = 1.0 - s.mDivider.mCoef;
        EXPECT_NEAR(std::pow(c, 0.04 * fs / block), 0.1, 1e-4) << fs;
        // The bypass closes twice the divider's fraction per block.
        EXPECT_NEAR(s.mBypassCoef, 2.0 * s.mDivider.mCoef, 1e-7);
        // Last argument 0 gives this gain pair.
        EXPECT_EQ(s.mModeGainB, 0.92779505f) << "stereo mixes the trimmed input";
        EXPECT_EQ(s.mModeGainA, 0.0f);
        EXPECT_EQ(s.mNoise, 16073505u);
    }
}

TEST_F(Records, TheirSectionsSitWhereTheDelayKnobPutsThem)
{
    // Delay 0.032 s: the knob at 0; Feedback 10; 48 kHz.
    SSarnocValues v;
    // 0.032 s is the lowest key of the delay-to-knob list, so every knob-driven lookup reads its
    // value at knob 0.
    v.mDelay = 0.032f;
    v.mFeedback = 10.0f;
    constexpr double fs = 48000.0;
    const SSarnocCoefsDelayTime r = ComputeCoefsDelayTime(v, 48000.0f, 16, mLast);
    const SSarnocCoefsChorusNoise chorus = ComputeCoefsChorusNoise(v, 48000.0f, 16, mCount, mLast);
    // Converts record order to the b0, b1, b2, a1, a2 order that SectionGain reads.
    auto ordered = [](const SSarnocBiquadCoefs& c) {
        return std::vector<float>{c.mB0, c.mB1, c.mB2, c.mA1, c.mA2};
    };
    // A low-pass section gains Q at its corner: 3280 Hz with Q 0.93; the third 140 Hz higher.
    EXPECT_NEAR(SectionGain(ordered(r.mLowPass1).data(), 3280.0, fs), 0.93, 1e-4);
    EXPECT_NEAR(SectionGain(ordered(r.mLowPass2).data(), 3280.0, fs), 0.93, 1e-4);
    EXPECT_NEAR(SectionGain(ordered(r.mLowPass3).data(), 3420.0, fs), 0.93, 1e-4);
    EXPECT_NEAR(r.mOnePole.mA1, TypedNumbers::BilinearOnePole(3280.0, fs), 1e-7);
    EXPECT_NEAR(r.mOutputLowPass.mA1, TypedNumbers::BilinearOnePole(4200.0, fs), 1e-7);
    EXPECT_NEAR(FirstOrderGain(r.mOutputLowPass.mB0, r.mOutputLowPass.mB1, r.mOutputLowPass.mA1, 0.0, fs),
                1.0, 1e-6);
    // A peaking section has its designed gain at its centre, so 0 dB gives 1.
    EXPECT_NEAR(SectionGain(ordered(r.mBell1500).data(), 1500.0, fs), 1.0, 1e-5) << "0 dB at the knob's 0";
    EXPECT_FLOAT_EQ(r.mLeakGain, 0.085f);
    EXPECT_FLOAT_EQ(r.mLfoSpread, 0.1184474006f);
    // The 600 Hz feedback bell at Feedback 10: -1.5 dB.
    EXPECT_NEAR(20.0 * std::log10(SectionGain(ordered(chorus.mFeedbackBell).data(), 600.0, fs)), -1.5, 1e-4);

    // 0.4 s lies above the list's top key of 0.38, and the expectations are the lists' values at
    // knob 1.
    v.mDelay = 0.4f; // the knob past 1: -1.2 dB at 1500 Hz, low-pass 3780 Hz with Q 0.825, output 15 kHz
    const SSarnocCoefsDelayTime top = ComputeCoefsDelayTime(v, 48000.0f, 16, mLast);
    EXPECT_NEAR(20.0 * std::log10(SectionGain(ordered(top.mBell1500).data(), 1500.0, fs)), -1.2, 1e-4);
    EXPECT_NEAR(SectionGain(ordered(top.mLowPass1).data(), 3780.0, fs), 0.825, 1e-4);
    EXPECT_NEAR(top.mOutputLowPass.mA1, TypedNumbers::BilinearOnePole(15000.0, fs), 1e-7);
    EXPECT_FLOAT_EQ(top.mLeakGain, 0.05f);
}
} // namespace
