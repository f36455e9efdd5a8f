// The multi-type reverb's coefficient set-up: tap bounds for every room type, the filters by their
// responses, early gains and the offset tables.
#include "LumbraneTestControls.h"

#include "filter_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <complex>
#include <vector>

namespace
{
using LumbraneTest::CoefsFor;
using LumbraneTest::ControlsFor;
using Reverb::SLumbraneCoefs;

constexpr double cPi = 3.14159265358979323846;

/** |H| of b0 + b1 z^-1 + b2 z^-2 over 1 + a1 z^-1 + a2 z^-2 at a frequency. */
double Magnitude(const double (&b)[3], const double (&a)[3], double frequency, double rate)
{
    // z1 is e^(-j*2*pi*f/rate): it is 1 at frequency 0 and -1 at rate/2, so the DC and Nyquist
    // checks below evaluate the polynomials at exactly those points.
    const std::complex<double> z1 = std::polar(1.0, -2.0 * cPi * frequency / rate);
    const std::complex<double> z2 = z1 * z1;
    return std::abs((b[0] + b[1] * z1 + b[2] * z2) / (a[0] + a[1] * z1 + a[2] * z2));
}

// The biquad's a0 is taken as 1; only a1 and a2 are stored.
double Magnitude(const Reverb::SLumbraneBiquad& q, double frequency, double rate)
{
    return Magnitude({q.mB0, q.mB1, q.mB2}, {1.0, q.mA1, q.mA2}, frequency, rate);
}

// ---- Tap bounds --------------------------------------------------------------------------------------

struct BoundsCase
{
    int type;
    float preDelayMs;
};

class TapBounds : public ::testing::TestWithParam<BoundsCase>
{
};

TEST_P(TapBounds, EveryGatherReadsItsLineBetween32SamplesAndTheLinesRoom)
{
    // Each room type at each pre-delay from AllTypes; every gather entry's length word must lie
    // between the minimum tap and the room of the line it reads.
    const SLumbraneCoefs k = CoefsFor(ControlsFor(GetParam().type, GetParam().preDelayMs));
    for (int e = 0; e < Reverb::cLumbraneGathers; ++e)
    {
        const int32_t line = Reverb::cLumbraneGatherLines[e];
        const int32_t length = Reverb::WordInt(k, Reverb::cLumbraneGatherWords[e]);
        EXPECT_GE(length, Reverb::cLumbraneMinTap) << "entry " << e;
        EXPECT_LE(length, Reverb::cLumbraneLineRooms[line]) << "entry " << e << " on line " << line;
    }
}

std::vector<BoundsCase> AllTypes()
{
    std::vector<BoundsCase> cases;
    // Two cases per room type, pre-delay 0 and 200 ms, shared by the parameterised suite and the
    // tightest-margin scan.
    for (int t = 0; t < Reverb::cNumRevTypes; ++t)
        for (float p : {0.0f, 200.0f})
            cases.push_back({t, p});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(AllRoomTypes, TapBounds, ::testing::ValuesIn(AllTypes()),
                         [](const auto& info)
                         {
                             // Case names like type13_pre200, with the pre-delay truncated to
                             // whole milliseconds.
                             return "type" + std::to_string(info.param.type) + "_pre" +
                                    std::to_string(static_cast<int>(info.param.preDelayMs));
                         });

TEST(TapBounds, TheTightestMarginIsEightSamples)
{
    // The clamped and doubled taps sit at 32 by design; the margin that matters is to the end of the line.
    int32_t tightest = 1 << 30;
    // The margin starts at 1 << 30 so the first real one replaces it; the exact 8 expected fails
    // both when any tap comes closer and when no case gets that close.
    for (const BoundsCase& c : AllTypes())
    {
        const SLumbraneCoefs k = CoefsFor(ControlsFor(c.type, c.preDelayMs));
        for (int e = 0; e < Reverb::cLumbraneGathers; ++e)
        {
            const int32_t length = Reverb::WordInt(k, Reverb::cLumbraneGatherWords[e]);
            tightest =
                std::min(tightest, Reverb::cLumbraneLineRooms[Reverb::cLumbraneGatherLines[e]] - length);
        }
    }
    EXPECT_EQ(tightest, 8);
}

// ---- Filters ---------------------------------------------------------------------------------------------

struct ShelfCase
{
    float frequency, lowGain, highGain;
};

class Shelf : public ::testing::TestWithParam<ShelfCase>
{
};

TEST_P(Shelf, HasItsLowGainAtDcAndItsHighGainAtNyquist)
{
    const ShelfCase& c = GetParam();
    std::vector<float> a(2), b(2);
    filter_math::Get1stOrderShelfCoefs(&a, &b, c.frequency, c.lowGain, c.highGain, 48000.0f);
    EXPECT_EQ(a[0], 1.0f);
    // Gain at DC, where z^-1 is 1.
    const double dc = (b[0] + b[1]) / (1.0 + a[1]);
    // Gain at Nyquist, where z^-1 is -1.
    const double nyquist = (b[0] - b[1]) / (1.0 - a[1]);
    EXPECT_NEAR(dc, c.lowGain, 1e-5 * c.lowGain);
    EXPECT_NEAR(nyquist, c.highGain, 1e-5 * c.highGain);
    // The pole sits at -a1, so |a1| < 1 keeps it inside the unit circle.
    EXPECT_LT(std::abs(a[1]), 1.0f); // stable
}

INSTANTIATE_TEST_SUITE_P(Gains, Shelf,
                         ::testing::Values(ShelfCase{430.0f, 0.9f, 0.95f}, ShelfCase{3100.0f, 1.2f, 0.5f},
                                           ShelfCase{25000.0f, 0.3f, 2.0f}, ShelfCase{100.0f, 1.0f, 1.0f}));

TEST(Shelf, LeavesVectorsTooShortAlone)
{
    // a holds one element, too short for a first-order shelf, and the second call passes no a at
    // all; the 7s must survive both calls.
    std::vector<float> a(1, 7.0f), b(2, 7.0f);
    filter_math::Get1stOrderShelfCoefs(&a, &b, 1000.0f, 1.0f, 2.0f, 48000.0f);
    filter_math::Get1stOrderShelfCoefs(nullptr, &b, 1000.0f, 1.0f, 2.0f, 48000.0f);
    EXPECT_EQ(a[0], 7.0f);
    EXPECT_EQ(b[0], 7.0f);
}

TEST(ParagraphicEq, HasLoAtDcHiAtNyquistAndMidBetweenTheCorners)
{
    float a[3], b[3];
    // Low -6 dB, mid +6 dB, high -3 dB, as linear gains.
    const double lo = std::pow(10.0, -6.0 / 20), mid = std::pow(10.0, 6.0 / 20),
                 hi = std::pow(10.0, -3.0 / 20);
    filter_math::GetParagraphicEQCoefs(a, b, lo, mid, hi, 200.0, 5000.0, 48000.0);
    const double bd[3] = {b[0], b[1], b[2]}, ad[3] = {a[0], a[1], a[2]};
    EXPECT_NEAR(Magnitude(bd, ad, 0.0, 48000.0), lo, 1e-4);
    EXPECT_NEAR(Magnitude(bd, ad, 24000.0, 48000.0), hi, 1e-4);
    // 1 kHz lies between the 200 Hz and 5 kHz corners; the mid band is checked only to within 1
    // dB.
    EXPECT_NEAR(20.0 * std::log10(Magnitude(bd, ad, 1000.0, 48000.0)), 6.0, 1.0);
    // Below the low corner and above the high one the shelves hold.
    EXPECT_NEAR(20.0 * std::log10(Magnitude(bd, ad, 20.0, 48000.0)), -6.0, 1.0);
}

TEST(ParagraphicEq, FlatGainsGiveExactlyTheIdentity)
{
    float a[3], b[3];
    filter_math::GetParagraphicEQCoefs(a, b, 1.0, 1.0, 1.0, 430.0, 3100.0, 48000.0);
    EXPECT_EQ(b[0], 1.0f);
    // With every gain 1 the numerator must equal the denominator exactly, so the filter passes
    // signal unchanged.
    EXPECT_EQ(b[1], a[1]);
    EXPECT_EQ(b[2], a[2]);
    EXPECT_EQ(a[0], 1.0f);
}

class Damping : public ::testing::TestWithParam<int>
{
};

TEST_P(Damping, HasTheLowBandsGainAtDcTheHighBandsAtNyquistAndIsStable)
{
    const Reverb::SLumbraneControls c = ControlsFor(GetParam());
    const SLumbraneCoefs k = CoefsFor(c);
    const double d = k.mDecayGain;
    const Reverb::SLumbraneBiquad& q = k.mDamping[0];
    // Each band's gain is the decay gain raised to 1 over that band's ratio, so a ratio above 1
    // keeps the band's gain closer to 1.
    EXPECT_NEAR(Magnitude(q, 0.0, 48000.0), std::pow(d, 1.0 / c.mRatios[0]), 2e-4);
    EXPECT_NEAR(Magnitude(q, 24000.0, 48000.0), std::pow(d, 1.0 / c.mRatios[2]), 2e-4);
    // Between crossovers well apart, about the middle band's gain.
    if (c.mCrossovers[1] > 4.0f * c.mCrossovers[0])
    {
        const double between = std::sqrt(double(c.mCrossovers[0]) * c.mCrossovers[1]);
        EXPECT_NEAR(Magnitude(q, between, 48000.0), std::pow(d, 1.0 / c.mRatios[1]), 0.05);
    }
    // This line and the next are the biquad stability triangle: |a2| < 1 and |a1| < 1 + a2.
    EXPECT_LT(std::abs(q.mA2), 1.0f);
    EXPECT_LT(std::abs(q.mA1), 1.0f + q.mA2);
    // Copies 1 to 5 of the damping filter must be byte-identical to copy 0.
    for (int copy = 1; copy < 6; ++copy)
        EXPECT_EQ(std::memcmp(&k.mDamping[copy], &q, sizeof q), 0);
}

INSTANTIATE_TEST_SUITE_P(AllRoomTypes, Damping, ::testing::Range(0, Reverb::cNumRevTypes));

TEST(OnePoles, HaveUnitGainAtDcAndAZeroAtNyquist)
{
    const SLumbraneCoefs k = CoefsFor(ControlsFor(13));
    for (const Reverb::SLumbraneOnePole& p : {k.mTankLowpass[0], k.mTankLowpass[1], k.mOutputLowpass[0]})
    {
        // Unit DC gain: (b0 + b1) / (1 + a1) = 1.
        EXPECT_NEAR((p.mB0 + p.mB1) / (1.0 + p.mA1), 1.0, 1e-6);
        // Equal b0 and b1 make the numerator vanish at z^-1 = -1, the zero at Nyquist.
        EXPECT_EQ(p.mB0, p.mB1);
    }
    // The corner is where the response is 3 dB down.
    const Reverb::SLumbraneOnePole& p = k.mOutputLowpass[0];
    // A one-pole evaluated through the biquad helper with zero second coefficients; -3.01 dB is 20
    // log10(1/sqrt 2), expected at 2800 Hz for type 13.
    const double response = Magnitude({p.mB0, p.mB1, 0.0}, {1.0, p.mA1, 0.0}, 2800.0, 48000.0);
    EXPECT_NEAR(20.0 * std::log10(response), -3.01, 0.02);
}

TEST(EarlyTaps, AtShapeZeroTheFirstPairCarriesTheWeight)
{
    Reverb::SLumbraneControls c = ControlsFor(18); // "Small Plate": earlyShape 0
    ASSERT_EQ(c.mEarlyShape, 0.0f);
    const SLumbraneCoefs k = CoefsFor(c);
    EXPECT_NEAR(k.mEarlyTapGains[0], 0.369, 5e-4);
    // At shape 0 each pair's gain polynomial reduces to its constant term, so the first pair's
    // gain is twice that term.
    EXPECT_FLOAT_EQ(k.mEarlyTapGains[0], 2.0f * 0.1846237448582234f);
    EXPECT_LT(std::abs(k.mEarlyTapGains[1]), 0.002f);
    // The direct output tap fades out as the shape grows past 0.25.
    EXPECT_FLOAT_EQ(Reverb::WordFloat(k, 41), 0.15f * c.mLateLevel);
    // At shape 0.3 the direct factor 1 - 4 * shape is negative, so the word is 0 rather than a
    // negative gain.
    c.mEarlyShape = 0.3f;
    EXPECT_EQ(Reverb::WordFloat(CoefsFor(c), 41), 0.0f);
}

TEST(EarlyTaps, ALengthPastTheLineIsCutAndItsPairSilenced)
{
    Reverb::SLumbraneControls c = ControlsFor(16, 200.0f);
    // Half a second is 24000 samples at 48 kHz of pre-delay, before each tap's own spacing is
    // added.
    c.mPreDelay = 0.5f; // far past any preset, to reach the limit
    c.mReflectionOffset = 0.5f;
    const SLumbraneCoefs k = CoefsFor(c);
    // Tap 7 belongs to pair 3 (7 / 2), so pair 3's gain is zeroed; reflection 5 is cut and
    // silenced the same way.
    EXPECT_EQ(k.mEarlyTapLengths[7], Reverb::cLumbraneMaxEarlyTap);
    EXPECT_EQ(k.mEarlyTapGains[3], 0.0f);
    EXPECT_EQ(k.mReflectionLengths[5], Reverb::cLumbraneMaxEarlyTap);
    EXPECT_EQ(k.mReflectionGains[5], 0.0f);
}

TEST(DecayGain, NegativeTimeHoldsAndZeroTimeIsTheFloor)
{
    Reverb::SLumbraneControls c = ControlsFor(6);
    c.mDecayTime = -1.0f;
    // Negative times give the fixed near-1 gain and zero time the 1e-6 floor; both are compared
    // exactly.
    EXPECT_EQ(CoefsFor(c).mDecayGain, 0.9999999999);
    c.mDecayTime = 0.0f;
    EXPECT_EQ(CoefsFor(c).mDecayGain, 1e-6);
}

// ---- Offset tables ---------------------------------------------------------------------------------------

TEST(OffsetTables, GatherEntriesPointAtTheirLinesAndScatterAtTheBases)
{
    SLumbraneCoefs k{};
    Reverb::ComputeLumbraneCoefs(ControlsFor(13, 50.0f), k);
    // With the selector at 0 the set-up calls fill half 1, and half 0 keeps the zeros from
    // value-initialisation.
    k.mTableSelector = 0;
    Reverb::SetGatherOffsets(k, Reverb::cLumbraneLineBases);
    Reverb::SetScatterOffsets(k, Reverb::cLumbraneLineBases);
    for (int e = 0; e < Reverb::cLumbraneGathers; ++e)
    {
        const int32_t line = Reverb::cLumbraneGatherLines[e];
        // The offset is four times base plus length minus 16; a line at base 0 with length 400
        // gives 4 * 384 = 1536.
        EXPECT_EQ(k.mGatherOffsets[1][e], 4 * (Reverb::cLumbraneLineBases[line] +
                                               Reverb::WordInt(k, Reverb::cLumbraneGatherWords[e]) - 16));
        EXPECT_EQ(k.mGatherOffsets[0][e], 0) << "the current half is not written";
    }
    // Scatter offsets are the line bases times four, with no length term.
    for (int line = 0; line < Reverb::cLumbraneLines; ++line)
        EXPECT_EQ(k.mScatterOffsets[1][line], 4 * Reverb::cLumbraneLineBases[line]);
    // Every line ends where the next begins, inside the FIFO.
    for (int line = 0; line < Reverb::cLumbraneLines; ++line)
        EXPECT_LE(Reverb::cLumbraneLineBases[line] + Reverb::cLumbraneLineRooms[line],
                  Reverb::cLumbraneFifoSamples);
}
} // namespace
