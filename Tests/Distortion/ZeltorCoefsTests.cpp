// The overdrive/boost's tapers, coefficient packet, diode curve and state set-up.
#include "ZeltorRig.h"

#include "LUT_ZeltorDiodes.h"

#include "Distortion_FirstOrder.h"
#include "Distortion_Rates.h"
#include "LUT_SoftClippers.h"
#include "ZeltorPlain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace
{
using Distortion::EDistortionModelType;
using ZeltorTest::cKestrowell;
using ZeltorTest::cLumtane;

// Tests the overdrive/boost model's coefficients by filling the shared taper tables for one model
// type and then computing a coefficient packet from knobs, which `Coefs` does in that order.
// `Field` reads the packet as a row of floats so that edge cases can sweep its fields by index.
// Parameterised suites check the taper points, the packet's edge cases (tone ends, the line
// switch, rate boundaries, fields left at zero), the gain stage's gains at DC and half the rate,
// the linear loop, the diode table's shape, and the state a rig starts in. The taper tables are
// globals shared by both types, so every test fills them for its own type before reading them.
std::string Name(EDistortionModelType type)
{
    return type == cKestrowell ? "Kestrowell" : "Lumtane";
}

// The fill comes before the computation so that the packet reads this type's tapers rather than
// whichever type a previous test filled. The rate defaults to 44100, which oversamples by 4 to the
// 176400 used in the gain-stage checks.
Zeltor::SZeltorCoefs Coefs(EDistortionModelType type, const Zeltor::SZeltorKnobs& knobs,
                           float rate = 44100.0f)
{
    Zeltor::FillZeltorTapers(type);
    return Zeltor::ComputeZeltorCoefs(type, knobs, rate);
}

// Treats the packet as contiguous floats and returns the one at `index`. The edge cases below
// sweep indices 0 to 18, tone fields 8 to 12 and shelf fields 13 to 18.
const float* Field(const Zeltor::SZeltorCoefs& c, int index)
{
    return reinterpret_cast<const float*>(&c) + index;
}

// ---- Tapers ---------------------------------------------------------------------------------------------

struct TaperCase
{
    const char* name;
    EDistortionModelType type;
    const QVR_PotTaperTable* table;
    // A knob position from 0 to 1 and the taper value expected there, in linear units, not
    // decibels.
    double position, value;
};

std::ostream& operator<<(std::ostream& os, const TaperCase& c)
{
    return os << c.name << " at " << c.position;
}

class Tapers : public ::testing::TestWithParam<TaperCase>
{
};

TEST_P(Tapers, ReadTheirPointsAndInterpolateBetween)
{
    const TaperCase& c = GetParam();
    Zeltor::FillZeltorTapers(c.type);
    // The tolerance is relative, so the tone case at 0, whose expected value is 0, must match
    // exactly.
    EXPECT_NEAR(c.table->Lookup(c.position), c.value, 1e-9 * std::fabs(c.value)) << c;
}

double Db(double dB)
{
    return std::pow(10.0, dB / 20.0);
}

// Mid-points are interpolated linearly in gain. At 0.45 the overdrive gain is the mean of Db(26) ≈
// 19.95 and Db(24) ≈ 15.85, about 17.90, not Db(25).
INSTANTIATE_TEST_SUITE_P(
    Zeltor, Tapers,
    ::testing::Values(
        TaperCase{"overdrive gain", cKestrowell, &Zeltor::gDistortionGainTaper, 1.0, Db(38)},
        TaperCase{"overdrive gain", cKestrowell, &Zeltor::gDistortionGainTaper, 0.0, Db(18)},
        TaperCase{"overdrive gain", cKestrowell, &Zeltor::gDistortionGainTaper, 0.45, (Db(26) + Db(24)) / 2},
        TaperCase{"boost gain", cLumtane, &Zeltor::gDistortionGainTaper, 1.0, Db(34)},
        TaperCase{"boost gain", cLumtane, &Zeltor::gDistortionGainTaper, 0.0, Db(12)},
        TaperCase{"overdrive corner", cKestrowell, &Zeltor::gOpAmp1FeedbackFilterFreqTaper, 1.0, 6400},
        TaperCase{"overdrive corner", cKestrowell, &Zeltor::gOpAmp1FeedbackFilterFreqTaper, 0.5, 24000},
        TaperCase{"overdrive corner", cKestrowell, &Zeltor::gOpAmp1FeedbackFilterFreqTaper, 0.0, 45000},
        TaperCase{"boost corner", cLumtane, &Zeltor::gOpAmp1FeedbackFilterFreqTaper, 1.0, 3200},
        TaperCase{"boost corner", cLumtane, &Zeltor::gOpAmp1FeedbackFilterFreqTaper, 0.0, 20000},
        TaperCase{"fudge", cKestrowell, &Zeltor::gZeltorFeedToGndFilterGainFudgeFactor, 0.4, 2.6},
        TaperCase{"fudge", cKestrowell, &Zeltor::gZeltorFeedToGndFilterGainFudgeFactor, 0.3, 3.3},
        TaperCase{"fudge", cKestrowell, &Zeltor::gZeltorFeedToGndFilterGainFudgeFactor, 0.0, 4},
        TaperCase{"tone", cKestrowell, &Zeltor::gZeltorToneTaper, 0.9, 0.986},
        TaperCase{"tone", cKestrowell, &Zeltor::gZeltorToneTaper, 0.5, 0.54},
        TaperCase{"tone", cKestrowell, &Zeltor::gZeltorToneTaper, 0.0, 0.0},
        TaperCase{"treble corner", cLumtane, &Zeltor::gCallowinTrebFreqTaper, 1.0, 8400},
        TaperCase{"treble corner", cLumtane, &Zeltor::gCallowinTrebFreqTaper, 0.0, 1200},
        TaperCase{"treble gain", cLumtane, &Zeltor::gCallowinTrebGainTaper, 1.0, Db(18)},
        TaperCase{"treble gain", cLumtane, &Zeltor::gCallowinTrebGainTaper, 0.5, 1.0},
        TaperCase{"treble gain", cLumtane, &Zeltor::gCallowinTrebGainTaper, 0.0, Db(-28)},
        TaperCase{"bass corner", cLumtane, &Zeltor::gCallowinBassFreqTaper, 1.0, 40},
        TaperCase{"bass corner", cLumtane, &Zeltor::gCallowinBassFreqTaper, 0.0, 450},
        TaperCase{"bass gain", cLumtane, &Zeltor::gCallowinBassGainTaper, 1.0, Db(21.5)},
        TaperCase{"bass gain", cLumtane, &Zeltor::gCallowinBassGainTaper, 0.5, 1.0},
        TaperCase{"bass gain", cLumtane, &Zeltor::gCallowinBassGainTaper, 0.0, Db(-24.5)}));

// The Lumtane fill followed by the Kestrowell fill shows that each fill empties the other type's
// own tables. The shared gain taper holding 7 points after the second fill shows its points were
// replaced, not appended.
TEST(ZeltorTapers, EachTypeFillsOnlyItsOwnTables)
{
    Zeltor::FillZeltorTapers(cLumtane);
    EXPECT_FALSE(Zeltor::gZeltorToneTaper.IsFilled());
    EXPECT_TRUE(Zeltor::gCallowinBassGainTaper.IsFilled());
    Zeltor::FillZeltorTapers(cKestrowell);
    EXPECT_TRUE(Zeltor::gZeltorToneTaper.IsFilled());
    EXPECT_FALSE(Zeltor::gCallowinBassGainTaper.IsFilled());
    EXPECT_EQ(Zeltor::gDistortionGainTaper.getcr().size(), 7u) << "the other type's points are gone";
}

// ---- Edge cases of the packet and the set-up, one table --------------------------------------------------

struct EdgeCase
{
    const char* name;
    std::function<void()> check;
};

std::ostream& operator<<(std::ostream& os, const EdgeCase& c)
{
    return os << c.name;
}

class PacketEdges : public ::testing::TestWithParam<EdgeCase>
{
};

TEST_P(PacketEdges, Hold)
{
    GetParam().check();
}

void ToneAtAnEnd(float tone)
{
    // At either end one half of the pot is 0 ohms: the parallel part vanishes and N is the 220 ohms alone.
    // (The analog section's constant term 5000 wN with N = 220 is pinned with every other field by the packet
    // list against the typed formulas.)
    Zeltor::SZeltorKnobs k;
    k.tone = tone;
    const Zeltor::SZeltorCoefs c = Coefs(cKestrowell, k);
    // Fields 8 to 12 are the tone filter, the same range the boost leaves at zero.
    for (int i = 8; i <= 12; ++i)
        EXPECT_TRUE(std::isfinite(*Field(c, i))) << "field " << i;
    EXPECT_NE(c.mToneB1, 0.0f);
}

// Line mode scales the input trim by -10 dB (× 0.316…) and the output trim by +10 dB (× 3.162…).
// With trims 2 and 0.5 that gives 0.632… and 1.581…, compared exactly after the product is rounded
// to float. Instrument mode passes 2 and 0.5 unchanged.
void LineScales(bool line)
{
    Zeltor::SZeltorKnobs k;
    k.inputTrim = 2.0f;
    k.outputTrim = 0.5f;
    k.line = line;
    for (EDistortionModelType type : {cKestrowell, cLumtane})
    {
        const Zeltor::SZeltorCoefs c = Coefs(type, k);
        EXPECT_EQ(c.mInputGain, line ? static_cast<float>(2.0 * 0.31622776601683794) : 2.0f);
        EXPECT_EQ(c.mOutputGain, line ? static_cast<float>(0.5 * 3.1622776601683795) : 0.5f);
    }
}

// Checks that the reset state's factor, the oversampled rate and the block length agree. For
// example, 51000 Hz uses factor 4, giving 204000 Hz and blocks of 16.
void RateFamily(float rate, int32_t factor)
{
    auto state = std::make_unique<Zeltor::SZeltorState>();
    Zeltor::ResetZeltorState(cKestrowell, *state, rate, rate, {});
    EXPECT_EQ(state->mFrame.mOversampleFactor, factor);
    EXPECT_EQ(Zeltor::OversampledRate(rate), static_cast<double>(rate) * factor);
    EXPECT_EQ(Distortion::RateFamily(rate).mBlockLength, 64 / factor);
    // The packet's loop corner is designed at the oversampled rate.
    Zeltor::SZeltorKnobs k;
    k.drive = 10.0f;
    // Drive 10 puts the overdrive corner taper at its 6400 Hz end, and the loop's input
    // coefficient is the one-pole coefficient at the oversampled rate minus 1.
    EXPECT_FLOAT_EQ(Coefs(cKestrowell, k, rate).mLoopInputCoef,
                    static_cast<float>(TypedNumbers::BilinearOnePole(6400.0, rate * factor) - 1.0));
}

void UnusedFieldsStayZero(EDistortionModelType type)
{
    Zeltor::SZeltorKnobs k;
    k.drive = 7.0f;
    k.tone = 3.0f;
    k.treble = 8.0f;
    k.bass = 1.0f;
    const Zeltor::SZeltorCoefs c = Coefs(type, k);
    // The boost leaves the tone filter (8 to 12) at zero and the overdrive leaves the shelves (13
    // to 18). Every other field except field 0 must then be nonzero, with all four knobs set away
    // from zero.
    const int first = type == cLumtane ? 8 : 13, last = type == cLumtane ? 12 : 18;
    for (int i = 0; i < 19; ++i)
    {
        if (i >= first && i <= last)
        {
            EXPECT_EQ(*Field(c, i), 0.0f) << "field " << i;
        }
        else if (i != 0)
        {
            EXPECT_NE(*Field(c, i), 0.0f) << "field " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Zeltor, PacketEdges,
    ::testing::Values(EdgeCase{"Tone0GivesN220AndFiniteCoefficients", [] { ToneAtAnEnd(0.0f); }},
                      EdgeCase{"Tone10GivesN220AndFiniteCoefficients", [] { ToneAtAnEnd(10.0f); }},
                      EdgeCase{"LineScalesTheTrimsByTenDecibels", [] { LineScales(true); }},
                      EdgeCase{"InstrumentPassesTheTrims", [] { LineScales(false); }},
                      EdgeCase{"ACornerAboveHalfTheRateIsHeldThere",
                               []
                               {
                                   // At 44100 Hz any corner at or above half the rate, 22050 Hz,
                                   // gives the coefficient 1.0. A high-pass design at 40000 Hz
                                   // therefore has b0 near 0, while one at 10 Hz passes nearly
                                   // everything, with b0 within 1e-3 of 1.
                                   EXPECT_DOUBLE_EQ(Distortion::CornerCoefficient(30000.0, 44100.0), 1.0);
                                   EXPECT_DOUBLE_EQ(Distortion::CornerCoefficient(22050.0, 44100.0), 1.0);
                                   EXPECT_NEAR(Distortion::HighPassDesign(40000.0, 44100.0).b0, 0.0, 1e-15);
                                   EXPECT_NEAR(Distortion::HighPassDesign(10.0, 44100.0).b0, 1.0, 1e-3);
                               }},
                      EdgeCase{"At51000HzTheFactorIs4", [] { RateFamily(51000.0f, 4); }},
                      EdgeCase{"At51001HzTheFactorIs2", [] { RateFamily(51001.0f, 2); }},
                      EdgeCase{"At102001HzTheFactorIs1", [] { RateFamily(102001.0f, 1); }},
                      EdgeCase{"TheBoostLeavesTheToneFilterZero", [] { UnusedFieldsStayZero(cLumtane); }},
                      EdgeCase{"TheOverdriveLeavesTheShelvesZero",
                               [] { UnusedFieldsStayZero(cKestrowell); }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The gain stage and the loop -------------------------------------------------------------------------

class ZeltorPacket : public ::testing::TestWithParam<EDistortionModelType>
{
};

// For the first-order gain stage, (b0 + b1)/(1 + a1) is its gain at DC (z = 1) and (b0 - b1)/(1 -
// a1) its gain at half the rate (z = -1). The expected values are built from the plain model's
// typed tapers at 176400 Hz, which is 44100 oversampled by 4.
TEST_P(ZeltorPacket, TheGainStageIsGTimesgAtDcAndGAtHalfTheRate)
{
    const EDistortionModelType type = GetParam();
    for (float drive : {0.0f, 3.0f, 7.5f, 10.0f})
    {
        Zeltor::SZeltorKnobs k;
        k.drive = drive;
        const Zeltor::SZeltorCoefs c = Coefs(type, k);
        const double d = drive / 10.0;
        const bool boost = type == cLumtane;
        const double gain = boost ? ZeltorPlain::cBoostGain(d) : ZeltorPlain::cOverdriveGain(d);
        const double aL = TypedNumbers::BilinearOnePole(
            boost ? ZeltorPlain::cBoostCorner(d) : ZeltorPlain::cOverdriveCorner(d), 176400.0);
        // G is the taper's gain times the low-pass factor (1 + aL)/2 from the drive-dependent
        // corner.
        const double G = gain * (1.0 + aL) / 2.0;
        // The boost has g = 1, so its DC and high-frequency gains are both G. The overdrive's DC
        // gain is reduced by 1/(gain × fudge).
        const double g = boost ? 1.0 : 1.0 / (gain * ZeltorPlain::cFudge(d));
        const double b0 = c.mGainStageB0, b1 = c.mGainStageB1, a1 = c.mGainStageA1;
        EXPECT_NEAR((b0 + b1) / (1.0 + a1), g * G, 1e-3 * g * G) << Name(type) << " drive " << drive;
        EXPECT_NEAR((b0 - b1) / (1.0 - a1), G, 2e-5 * G) << Name(type) << " drive " << drive;
        // The pole stays at 820 Hz at 176400 Hz for every drive; only the numerator follows the
        // knob.
        EXPECT_EQ(c.mGainStageA1, static_cast<float>(TypedNumbers::BilinearOnePole(820.0, 176400.0)));
    }
}

TEST_P(ZeltorPacket, WithoutTheShaperTheLoopsDcGainCancelsTheFactorInG)
{
    // The linear loop J = v - m, m <- kJ J - kG m settles on J = v (1 + kG) / (1 + kG + kJ) for a constant v;
    // with the gain stage's DC gain g G in front the chain's DC gain is g times the taper's gain.
    const EDistortionModelType type = GetParam();
    for (float drive : {0.0f, 5.0f, 10.0f})
    {
        Zeltor::SZeltorKnobs k;
        k.drive = drive;
        const Zeltor::SZeltorCoefs c = Coefs(type, k);
        // x1 and y1 are the gain stage's memories, and m is the loop's memory. The simulation runs
        // in double for 20000 samples of a constant 1, so J has settled before it is compared.
        double x1 = 0.0, y1 = 0.0, m = 0.0, J = 0.0;
        for (int n = 0; n < 20000; ++n)
        {
            const double v = c.mGainStageB0 * 1.0 + c.mGainStageB1 * x1 - c.mGainStageA1 * y1;
            x1 = 1.0;
            y1 = v;
            J = v - m;
            m = c.mLoopInputCoef * J - c.mLoopMemoryCoef * m;
        }
        const double d = drive / 10.0;
        const double gain = type == cLumtane ? ZeltorPlain::cBoostGain(d) : ZeltorPlain::cOverdriveGain(d);
        const double g = type == cLumtane ? 1.0 : 1.0 / (gain * ZeltorPlain::cFudge(d));
        // The expected J is g × gain, which for the overdrive reduces to 1/fudge and for the boost
        // is the taper's gain itself.
        EXPECT_NEAR(J, g * gain, 1e-3 * g * gain) << Name(type) << " drive " << drive;
    }
}

INSTANTIATE_TEST_SUITE_P(Zeltor, ZeltorPacket, ::testing::Values(cKestrowell, cLumtane),
                         [](const auto& info) { return Name(info.param); });

// ---- The diode curve -------------------------------------------------------------------------------------

float PointInput(int i)
{
    // Spreads the 1024 table points evenly over [-2, 2]. Points 511 and 512 sit at about ∓0.00196,
    // on either side of zero.
    return static_cast<float>(-2.0 + 4.0 * i / 1023.0);
}

TEST(ZeltorDiodes, IsOddRisingWithSlopeOneAtZero)
{
    const auto& c = LUT::gZeltorDiodes;
    for (std::size_t i = 0; i < 1024; ++i)
    {
        // Odd symmetry is exact: each entry is the negation of its mirror. The curve never falls,
        // and it strictly rises wherever the input is within ±1.4.
        ASSERT_EQ(c[i], -c[1023 - i]) << i;
        if (i > 0)
        {
            ASSERT_GE(c[i], c[i - 1]) << i;
        }
        if (std::fabs(PointInput(static_cast<int>(i))) < 1.4f && i > 0)
        {
            ASSERT_GT(c[i], c[i - 1]) << i;
        }
    }
    // Points 511 and 512 straddle zero, so this difference quotient is the slope at the origin.
    EXPECT_NEAR((c[512] - c[511]) / (PointInput(512) - PointInput(511)), 1.0f, 1e-5f);
}

TEST(ZeltorDiodes, MeetsItsReferencePointAndLimit)
{
    const auto& c = LUT::gZeltorDiodes;
    // Entry 768 lies at an input of about 1.0029.
    EXPECT_NEAR(c[768], 0.708166f, 5e-7f);
    for (int i = 0; i < 1024; ++i)
    {
        if (std::fabs(PointInput(i)) >= 1.5f)
        {
            // From an input magnitude of 1.5 outward, the table is flat at the limit.
            ASSERT_EQ(std::fabs(c[static_cast<std::size_t>(i)]), static_cast<float>(LUT::cZeltorDiodesLimit))
                << i;
        }
    }
    // Index lround(3.3 × 1023 / 4) = 844 is the point at an input of about 1.3, which must still
    // be below the limit.
    EXPECT_LT(c[static_cast<std::size_t>(std::lround((1.3 + 2.0) * 1023.0 / 4.0))], 0.714286f);
    EXPECT_EQ(LUT::cZeltorDiodesLimit, 0.714286);
}

// ---- The state set-up ------------------------------------------------------------------------------------

TEST_P(ZeltorPacket, TheStateStartsOnThePacketWithItsShapers)
{
    const EDistortionModelType type = GetParam();
    ZeltorTest::Knobs k = ZeltorTest::Defaults(type);
    k.circuit.drive = 6.0f;
    k.mix = 0.25f;
    k.bypass = true;
    // The rig is built at 48000 Hz, which oversamples by 4 to 192000, with drive, mix and bypass
    // set so that each appears in the reset state.
    ZeltorTest::Overdrive od(type, 48000.0f, k);
    const Zeltor::SZeltorState& s = od.State();
    const Zeltor::SZeltorCoefs& c = od.Coefs();
    EXPECT_EQ(s.mModelType, type);
    EXPECT_EQ(s.mGainStage.mWorkingB0, c.mGainStageB0);
    EXPECT_EQ(s.mGainStage.mA1.mValue, c.mGainStageA1);
    EXPECT_EQ(s.mWorkingLoopInputCoef, c.mLoopInputCoef);
    EXPECT_EQ(s.mFrame.mInputTrim, c.mInputGain);
    EXPECT_EQ(s.mWorkingLevel, c.mLevel);
    // The level smoothing step is computed per 16-sample block at 48000 Hz with 0.04 s. The dry
    // crossfade moves at twice that step.
    const float r = Distortion::SmoothingStep(48000.0f, 16, 0.04f);
    EXPECT_EQ(s.mLevel.mRate, r);
    // A mix of 0.25 gives a dry weight of 0.75, and a bypass that is on starts with its ramp
    // already at 1.
    EXPECT_EQ(s.mFrame.mDry.mValue, 0.75f);
    EXPECT_EQ(s.mFrame.mDry.mStep, 2.0f * r);
    EXPECT_EQ(s.mFrame.mBypass.mRampEnd, 1.0f);
    // The input high-pass is designed at the base rate, at 12 Hz for the boost and 18 Hz for the
    // overdrive.
    EXPECT_EQ(s.mInputHighPass.mA1,
              static_cast<float>(TypedNumbers::BilinearOnePole(type == cLumtane ? 12.0 : 18.0, 48000.0)));
    if (type == cLumtane)
    {
        EXPECT_EQ(s.mBranchShelf.mB0, 1.0f);
        // With b0 = 1 and b1 = a1 the shelf is (1 + a1 z^-1)/(1 + a1 z^-1), which is exactly 1.
        EXPECT_EQ(s.mBranchShelf.mB1, s.mBranchShelf.mA1) << "the boost's branch passes the signal";
        EXPECT_EQ(s.mTone.mWorkingB0, 0.0f);
    }
    else
    {
        // The overdrive's branch shelf is designed at the oversampled 192000 Hz, with b0 = ((g +
        // 1) + (g - 1)a)/2 for the given g.
        const double a = TypedNumbers::BilinearOnePole(820.0, 192000.0), g = 0.5956621435290104;
        EXPECT_FLOAT_EQ(s.mBranchShelf.mB0, static_cast<float>(((g + 1) + (g - 1) * a) / 2));
        EXPECT_EQ(s.mTrebleShelf.mWorkingB0, 0.0f);
    }

    // Each shaper reads 0 at 0, and far outside its range the curve's end value.
    for (int shaper = 0; shaper < Zeltor::kNumShapers; ++shaper)
    {
        const auto& lookup = s.mShaperLookup[shaper];
        const float* table = s.mShaperTable[shaper];
        // Each shaper reads near 0 at an input of 0, and the state keeps that exact reading as its
        // zero. Inputs far outside the range read the end entries.
        EXPECT_NEAR(lookup.Lookup(table, 0.0f), 0.0f, 1e-7f) << shaper;
        EXPECT_EQ(s.mShaperZero[shaper], lookup.Lookup(table, 0.0f)) << shaper;
        EXPECT_EQ(lookup.Lookup(table, 1e6f), table[1023]) << shaper;
        EXPECT_EQ(lookup.Lookup(table, -1e6f), table[0]) << shaper;
    }
    // The offsets make the clipping asymmetric: the loop shaper's two ends differ in size.
    const float* loop = s.mShaperTable[Zeltor::kShaperLoop];
    // The loop shaper's two ends must differ by more than 1e-3 in magnitude.
    EXPECT_GT(std::fabs(std::fabs(loop[1023]) - std::fabs(loop[0])), 1e-3f);
}
} // namespace
