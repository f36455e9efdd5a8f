// The bucket-brigade delay's generated curves, its coefficient records for known settings, and the state block
// a reset builds from the last records.
#include "Sarnoc_CoefsCompute.h"
#include "Sarnoc_State.h"
#include "Sarnoc_Tables.h"
#include "Sarnoc_Tapers.h"

#include "LUT_SoftClippers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace Sarnoc;

constexpr double cPi = 3.14159265358979323846;

/** Linear interpolation of a table of n points over [minimum, maximum] at x. */
template <class Table> double At(const Table& table, double minimum, double maximum, double x)
{
    const double position = (x - minimum) / (maximum - minimum) * static_cast<double>(table.size() - 1);
    const auto i = std::min(static_cast<std::size_t>(position), table.size() - 2);
    const double f = position - static_cast<double>(i);
    return table[i] * (1.0 - f) + table[i + 1] * f;
}

// ---------------------------------------------------------------------------------------------- curves

struct CurvePoint
{
    const char* name;
    std::function<double()> value;
    double expected, tolerance;
};

void PrintTo(const CurvePoint& p, std::ostream* os)
{
    *os << p.name;
}

double SoftClip(double x)
{
    // As the model reads it: minus its value at 0.
    return At(LUT::gSoftClipper16p0, -2.0, 2.0, x) - At(LUT::gSoftClipper16p0, -2.0, 2.0, 0.0);
}
double Line(double x)
{
    return At(LUT::gSarnocDlyTable, LUT::cSarnocDlyMinInput, LUT::cSarnocDlyMaxInput, x);
}
double Lfo(double phase)
{
    // The first 255 points span one cycle.
    return At(std::vector<float>(LUT::gSarnocLFO.begin(), LUT::gSarnocLFO.end() - 1), 0.0, 1.0, phase);
}

class CurvesMeetTheirPoints : public ::testing::TestWithParam<CurvePoint>
{
};

TEST_P(CurvesMeetTheirPoints, Exactly)
{
    EXPECT_NEAR(GetParam().value(), GetParam().expected, GetParam().tolerance);
}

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
        CurvePoint{"LfoMinimum", [] { return double(*std::min_element(LUT::gSarnocLFO.begin(), LUT::gSarnocLFO.end())); },
                   -0.0485, 2e-4},
        CurvePoint{"LfoMaximum", [] { return double(*std::max_element(LUT::gSarnocLFO.begin(), LUT::gSarnocLFO.end())); },
                   0.9325, 2e-4},
        CurvePoint{"LfoMeetsItselfAtTheWrap", [] { return double(LUT::gSarnocLFO[254] - LUT::gSarnocLFO[0]); }, 0.0, 1e-5}),
    [](const ::testing::TestParamInfo<CurvePoint>& info) { return std::string(info.param.name); });

TEST(SarnocCurves, CompanderCurvesAreMonotonicAndTheLfoDipsNearHalfACycle)
{
    EXPECT_TRUE(std::is_sorted(LUT::gCompGain.rbegin(), LUT::gCompGain.rend()));
    EXPECT_TRUE(std::is_sorted(LUT::gExpGain.begin(), LUT::gExpGain.end()));
    EXPECT_TRUE(std::is_sorted(LUT::gSarnocDlyTable.begin(), LUT::gSarnocDlyTable.end()));
    const auto lowest = std::min_element(LUT::gSarnocLFO.begin(), LUT::gSarnocLFO.begin() + 255);
    EXPECT_NEAR(static_cast<double>(lowest - LUT::gSarnocLFO.begin()) / 254.0, 0.5, 0.03);
}

// --------------------------------------------------------------------------------------------- records

class Records : public ::testing::Test
{
  protected:
    void SetUp() override { FillSarnocTapers(); }
    SSarnocLastCoefs mLast{};
    int32_t mCount = 0;
};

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
    EXPECT_EQ(r.mInverseDrive, 1.0f / r.mDrive);
    EXPECT_EQ(mLast.mWetGain, r.mWetGain);
    EXPECT_EQ(mLast.mDivider, r.mDivider);
}

INSTANTIATE_TEST_SUITE_P(
    Sarnoc, MixGainRecord,
    ::testing::Values(MixCase{"MixAt0", 0.0f, 5.0f, false, 0.000424f, 1.0f, 1.0f, 1.0f, (104700.0f + 21700.0f) / 129000.0f},
                      MixCase{"MixAt10", 10.0f, 5.0f, false, 1.0f, 0.0f, 1.0f, 1.0f, 126400.0f / 129000.0f},
                      MixCase{"LineLevel", 3.5f, 0.0f, true, std::sin(0.5 * cPi * 0.248f), std::cos(0.5 * cPi * 0.248f),
                              0.3162278f, 3.1622777f, 0.168411f},
                      MixCase{"InputLevel10", 3.5f, 10.0f, false, std::sin(0.5 * cPi * 0.248f),
                              std::cos(0.5 * cPi * 0.248f), 1.0f, 1.0f, 8.927907f}),
    [](const ::testing::TestParamInfo<MixCase>& info) { return std::string(info.param.name); });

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
    EXPECT_NEAR(r.mInputLowPassA1, -p, 2e-4);
    EXPECT_NEAR(r.mInputLowPassGain, 1.0 - p, 2e-4);
}

TEST_F(Records, ChorusNoiseCarriesFeedbackDepthLfoAndASerialThatOnlyGrows)
{
    SSarnocValues v;
    v.mFeedback = 0.0f;
    v.mDepth = 0.0f;
    v.mVibrato = true;
    SSarnocCoefsChorusNoise r = ComputeCoefsChorusNoise(v, 48000.0f, 16, mCount, mLast);
    EXPECT_NEAR(r.mFeedbackGain, 0.00016f, 1e-9);
    EXPECT_NEAR(r.mLfoDepth, 0.00005f, 1e-10);
    EXPECT_EQ(r.mSerial, 1);
    EXPECT_DOUBLE_EQ(r.mBlockRate, 3000.0);
    EXPECT_NEAR(r.mLfoPhaseStep * r.mBlockRate, 3.35, 1e-12) << "the vibrato's rate";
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
    EXPECT_NEAR((n.mB0 + n.mB1) / (1.0 + n.mA1), 15.0 * 5.62e-5, 1e-8) << "below 100 Hz";
    EXPECT_NEAR((n.mB0 - n.mB1) / (1.0 - n.mA1), 5.62e-5, 1e-9) << "at the top";

    v.mMasterBypass = true;
    r = ComputeCoefsChorusNoise(v, 48000.0f, 16, mCount, mLast);
    EXPECT_EQ(r.mNoiseFilter.mB0, 0.0f) << "silent while bypassed";
    EXPECT_EQ(r.mNoiseFilter.mB1, 0.0f);
}

TEST_F(Records, TheDelayTimeSetsTheClockForOneBlockLessThanTheDelay)
{
    SSarnocValues v; // 0.26 s
    SSarnocCoefsDelayTime r = ComputeCoefsDelayTime(v, 48000.0f, 16, mLast);
    EXPECT_EQ(r.mStages, 4096);
    EXPECT_NEAR(r.mBaseClock, 4096.0 / 12464.0, 1e-6);
    const double k = gSrnDelayToKnobSetting.Lookup(0.26);
    const double clock = 4096.0 / 0.26 + gSrnLFOOffset.Lookup(k);
    EXPECT_NEAR(r.mClockDepth + r.mBaseClock, clock / 48000.0, 1e-6) << "X / rate";
    EXPECT_EQ(mLast.mLowPass1.mB0, r.mLowPass1.mB0);
    EXPECT_EQ(mLast.mOutputLowPass.mA1, r.mOutputLowPass.mA1);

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
        EXPECT_EQ(state->mLowPass1.mPairs[i].mCurrent, expected[i]) << i;
        EXPECT_EQ(state->mLowPass1.mWorking[i], expected[i]) << i;
    }
    EXPECT_EQ(state->mOnePole.mWorking[0], mLast.mOnePole.mB0);
    EXPECT_EQ(state->mOnePole.mWorking[2], 1.0f);
    EXPECT_EQ(state->mOnePole.mWorking[3], mLast.mOnePole.mA1);
    EXPECT_EQ(state->mFeedbackBell.mWorking[3], mLast.mFeedbackBell.mA1);
    EXPECT_EQ(state->mWetGain.mCurrent, mLast.mWetGain);
    EXPECT_EQ(state->mInputGain, mLast.mInputGain);
    EXPECT_EQ(state->mModeGainA, 0.5623f) << "mono mixes the clipped input stage";
    EXPECT_EQ(state->mModeGainB, 0.0f);
    EXPECT_EQ(state->mNoise, 16073505u);
    EXPECT_EQ(state->mOversampleFactor, 4);
    EXPECT_EQ(state->mSoftClipLookup.mLastIndexInt, 1023);
    EXPECT_EQ(state->mCompGainLookup.mLastIndexInt, 255);
    EXPECT_EQ(state->mLfoTable[0], LUT::gSarnocLFO[0]);
    // 10 ms and 100 ms to 90 %.
    EXPECT_NEAR(std::pow(state->mCompressor.mAttack, 441.0), 0.1, 1e-4);
    EXPECT_NEAR(std::pow(state->mCompressor.mRelease, 4410.0), 0.1, 1e-4);
}
} // namespace
