// The op-amp distortion's tables, curves, packets and state set-up.
#include "GrixPlain.h"

#include "Grix_CoefsCompute.h"
#include "Grix_Curves.h"
#include "Grix_GainTables.h"
#include "Grix_State.h"
#include "Grix_Tapers.h"

#include "Distortion_Rates.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{
using Distortion::eDistortionModelType_Grindelwick;
using Distortion::eDistortionModelType_Morvainster;
// Pi to double precision, for the section and envelope checks.
constexpr double cPi = 3.14159265358979323846;

// ---- Gain tables ----------------------------------------------------------------------------------------

struct TableCase
{
    const char* name;
    const float* table;
    double sum, weighted; ///< of the 110 entries, and of entry n times n + 1
};

std::ostream& operator<<(std::ostream& os, const TableCase& c)
{
    return os << c.name;
}

class GainTable : public ::testing::TestWithParam<TableCase>
{
};

TEST_P(GainTable, HoldsItsTranscribedValues)
{
    // Compares each table's plain sum and its (n + 1)-weighted sum with the recorded values, which
    // catches a changed or moved entry without listing all 110.
    double sum = 0.0, weighted = 0.0;
    for (int n = 0; n < 110; ++n)
    {
        sum += GetParam().table[n];
        // The weight n + 1 keeps entry 0 from dropping out of the weighted sum.
        weighted += (n + 1) * static_cast<double>(GetParam().table[n]);
    }
    EXPECT_NEAR(sum, GetParam().sum, 1e-4);
    EXPECT_NEAR(weighted, GetParam().weighted, 1e-3);
    // The two entries after the 110 values must be zero.
    EXPECT_EQ(GetParam().table[110], 0.0f);
    EXPECT_EQ(GetParam().table[111], 0.0f);
}

// The last argument names each instance after its table.
INSTANTIATE_TEST_SUITE_P(Grix, GainTable,
                         ::testing::Values(TableCase{"GrindlFdToGnd", LUT::gGrindlFdToGndGain, 45.9125,
                                                     2306.975},
                                           TableCase{"GrindlCompCap", LUT::gGrindlCompCapGain, 136.4, 8126.8},
                                           TableCase{"GrindlOut", LUT::gGrindlOutGain, 136.4, 6517.5},
                                           TableCase{"GrixFdToGnd", LUT::gGrixFdToGndGain, 42.6525, 2237.71},
                                           TableCase{"GrixCompCap", LUT::gGrixCompCapGain, 138.01, 11711.425},
                                           TableCase{"GrixOut", LUT::gGrixOutGain, 144.6960289, 6917.975425}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RowCase
{
    float distortion;
    int lower;
    double t; ///< share of the next row
};

std::ostream& operator<<(std::ostream& os, const RowCase& c)
{
    return os << "Distortion " << c.distortion;
}

class GainRows : public ::testing::TestWithParam<RowCase>
{
};

TEST_P(GainRows, InterpolateBetweenTheDriveRows)
{
    const RowCase& c = GetParam();
    for (auto type : {eDistortionModelType_Grindelwick, eDistortionModelType_Morvainster})
    {
        const bool grindel = type == eDistortionModelType_Grindelwick;
        // The typed tables, as floats.
        float typed[3][110];
        const GrixPlain::GainTable* source[3] = {
            grindel ? &GrixPlain::cGrindlFdToGnd : &GrixPlain::cGrixFdToGnd,
            grindel ? &GrixPlain::cGrindlCompCap : &GrixPlain::cGrixCompCap,
            grindel ? &GrixPlain::cGrindlOut : &GrixPlain::cGrixOut};
        // The plain tables are 10 rows of 11 doubles; n / 11 and n % 11 lay them out row after row
        // as 110 floats, the layout the packet is compared against.
        for (int k = 0; k < 3; ++k)
            for (std::size_t n = 0; n < 110; ++n)
                typed[k][n] = static_cast<float>((*source[k])[n / 11][n % 11]);
        const float* tables[3] = {typed[0], typed[1], typed[2]};
        // The packet holds 11 entries, each with one value from each of the three tables.
        const Grix::SGrixGainTable packet = Grix::ComputeGainTable(type, c.distortion);
        for (int i = 0; i < 11; ++i)
        {
            const float got[3] = {packet.mEntries[i].mFeedToGround, packet.mEntries[i].mCompensation,
                                  packet.mEntries[i].mOutput};
            for (int k = 0; k < 3; ++k)
            {
                const float* T = tables[k];
                // Entry i of the lower row; with t above 0 the expected value moves that share of
                // the way to the next row.
                const float lo = T[c.lower * 11 + i];
                if (c.t == 0.0)
                {
                    EXPECT_EQ(got[k], lo) << i;
                }
                else
                {
                    // Example: Distortion 9.5 is row 8 with t 0.5, so each entry is expected
                    // halfway between rows 8 and 9.
                    EXPECT_NEAR(got[k], lo + c.t * (T[(c.lower + 1) * 11 + i] - lo), 1e-6f) << i;
                }
            }
        }
    }
}

// Distortion 2.75 lands exactly on row 3 and 3.0 a third of the way to row 4; -1, 25 and NaN all
// read the top row, 9, with no interpolation, so a negative value does not fall back to row 0.
INSTANTIATE_TEST_SUITE_P(Grix, GainRows,
                         ::testing::Values(RowCase{2.75f, 3, 0.0}, RowCase{10.0f, 9, 0.0},
                                           RowCase{9.5f, 8, 0.5}, RowCase{0.0f, 0, 0.0},
                                           RowCase{3.0f, 3, 1.0 / 3.0}, RowCase{-1.0f, 9, 0.0},
                                           RowCase{25.0f, 9, 0.0},
                                           RowCase{std::numeric_limits<float>::quiet_NaN(), 9, 0.0}));

// ---- Curves ---------------------------------------------------------------------------------------------

struct CurvePoint
{
    int index;
    double value, tolerance;
};

template <std::size_t N>
void ExpectCurve(const std::array<float, N>& curve, const std::vector<CurvePoint>& points,
                 bool strictlyRising)
{
    // Each listed point must lie within its own tolerance.
    for (const CurvePoint& p : points)
        EXPECT_NEAR(curve[static_cast<std::size_t>(p.index)], p.value, p.tolerance) << "point " << p.index;
    for (std::size_t i = 0; i < N; ++i)
    {
        // ASSERT stops at the first non-finite entry, since the order checks after it would mean
        // nothing.
        ASSERT_TRUE(std::isfinite(curve[i])) << i;
        if (i == 0)
            continue;
        // Strict for curves that must not repeat a value, non-strict where a flat stretch is
        // allowed.
        if (strictlyRising)
        {
            EXPECT_GT(curve[i], curve[i - 1]) << i;
        }
        else
        {
            EXPECT_GE(curve[i], curve[i - 1]) << i;
        }
    }
}

TEST(GrixCurves, TheOpAmpFeedbackCurvePassesItsPointsAndRises)
{
    // 1024 entries rising from about -1.465 to 1.488, checked at every 128th index and on both
    // sides of the middle.
    ExpectCurve(LUT::gGrixLM308Feedback,
                {{0, -1.46462, 5e-6},
                 {128, -1.31999, 5e-6},
                 {256, -1.10007, 5e-6},
                 {384, -0.724734, 5e-7},
                 {511, 0.127812, 5e-7},
                 {512, 0.136839, 5e-7},
                 {640, 0.825906, 5e-7},
                 {768, 1.15605, 5e-6},
                 {896, 1.35568, 5e-6},
                 {1023, 1.48835, 5e-6}},
                true);
}

TEST(GrixCurves, TheClipperIsTanhBelowAndExactlyOneFromThreeAbove)
{
    // Non-strict, since the top stretch repeats exactly 1.
    ExpectCurve(LUT::gSoftClipperTop2p0Bottom1p0,
                {{0, -0.999324, 5e-7},
                 {128, -0.995016, 5e-7},
                 {256, -0.963751, 5e-7},
                 {384, -0.759949, 5e-7},
                 {511, -0.0039, 5e-5},
                 {512, 0.0039, 5e-5},
                 {640, 0.874564, 5e-7},
                 {768, 0.999675, 5e-7}},
                false);
    // The table spans inputs -4 to 4 over 1024 entries: entry i sits at -4 + 8i/1023, and the
    // lower half matches tanh there to 5e-4.
    for (int i = 0; i < 512; ++i)
        EXPECT_NEAR(LUT::gSoftClipperTop2p0Bottom1p0[static_cast<std::size_t>(i)],
                    std::tanh(-4.0 + 8.0 * i / 1023), 5e-4)
            << i;
    // Entry 896 sits at -4 + 8·896/1023 ≈ 3.007, the first input at or above 3, and from there
    // every entry is exactly 1; entry 895, at about 2.999, is still below 1.
    for (int i = 896; i < 1024; ++i)
        EXPECT_EQ(LUT::gSoftClipperTop2p0Bottom1p0[static_cast<std::size_t>(i)], 1.0f) << i;
    EXPECT_LT(LUT::gSoftClipperTop2p0Bottom1p0[895], 1.0f);
}

TEST(GrixCurves, TheDiodeCurvePassesItsPointsAndIsNearlyOdd)
{
    // The points mirror each other closely, e.g. 0.249381 at 640 against -0.247255 at 384.
    ExpectCurve(LUT::gGrixDiode,
                {{0, -0.624945, 5e-7},
                 {128, -0.574878, 5e-7},
                 {256, -0.461746, 5e-7},
                 {384, -0.247255, 5e-7},
                 {640, 0.249381, 5e-7},
                 {768, 0.463108, 5e-7},
                 {896, 0.57523, 5e-7},
                 {1023, 0.625001, 5e-7}},
                true);
    // Entry i and entry 1023 - i must be opposite within 0.01.
    for (std::size_t i = 0; i < 1024; ++i)
        EXPECT_NEAR(LUT::gGrixDiode[i], -LUT::gGrixDiode[1023 - i], 0.01) << i;
}

TEST(GrixCurves, TheInputIndexRisesSteeplyThenNearlyStraight)
{
    // 256 entries, starting at exactly 0 with zero tolerance and already at 0.887784 on the second
    // entry.
    ExpectCurve(LUT::gGrixInputIndex,
                {{0, 0.0, 0.0},
                 {1, 0.887784, 5e-7},
                 {32, 6.7541, 5e-6},
                 {64, 7.91667, 5e-6},
                 {96, 8.51339, 5e-6},
                 {128, 9.03101, 5e-6},
                 {255, 9.99243, 5e-6}},
                true);
    // From a quarter of the range on, within 1 % of the straight line to the end.
    for (int i = 128; i < 256; ++i)
        EXPECT_NEAR(LUT::gGrixInputIndex[static_cast<std::size_t>(i)],
                    9.03101 + (9.99243 - 9.03101) * (i - 128) / 127.0, 0.1)
            << i;
}

// ---- Coefficients ---------------------------------------------------------------------------------------

/** |H| of a section (k, b0, b1) at frequency f and rate r. */
double SectionGain(float k, float b0, float b1, double f, double r)
{
    // z1 is e^(-j2πf/r), so the result is |(b0 + b1 z1) / (1 + k z1)|: at f = 0 it reduces to |(b0
    // + b1)/(1 + k)|, at f = r/2 to |(b0 - b1)/(1 - k)|.
    const std::complex<double> z1 = std::polar(1.0, -2.0 * cPi * f / r);
    return std::abs((static_cast<double>(b0) + static_cast<double>(b1) * z1) /
                    (1.0 + static_cast<double>(k) * z1));
}

class GrixCoefs : public ::testing::Test
{
  protected:
    Grix::SGrixCoefs Compute(Distortion::EDistortionModelType type, Grix::SGrixKnobs knobs,
                             float rate = 44100.0f)
    {
        // The tapers for the type are filled before each computation, so every test can call
        // Compute without its own set-up.
        Grix::FillGrixTapers(type);
        return Grix::ComputeGrixCoefs(type, knobs, rate);
    }
    // A is 1 plus the drive taper times 100000/43.36, rounded through float so it matches a float
    // computation; a taper of 0 gives 1.
    static double A(double driveTaper) { return static_cast<float>(1.0 + driveTaper * 100000.0 / 43.36); }
};

TEST_F(GrixCoefs, TheCompensationSectionIsOneOverGAtZeroAndOneAtHalfTheRate)
{
    for (float distortion : {0.0f, 0.5f, 0.6f, 5.0f, 10.0f})
    {
        Grix::SGrixKnobs knobs;
        knobs.distortion = distortion;
        const Grix::SGrixCoefs c = Compute(eDistortionModelType_Grindelwick, knobs);
        // At or below Distortion 0.5 the expected g is fixed at 0.35, so 0.5 and 0.6 sit either
        // side of the switch; above it g is 1/A of the drive taper at distortion/10.
        const double g = distortion <= 0.5f ? 0.35 : 1.0 / A(GrixPlain::cGrindlDrive(distortion / 10.0));
        // Near 0 Hz the sum b0 + b1 cancels to a small part of either, so the packet's float coefficients
        // hold the gain there to a few percent.
        EXPECT_NEAR(SectionGain(c.mCompK, c.mCompB0, c.mCompB1, 0.0, 176400.0), 1.0 / g, 3e-2 / g)
            << distortion;
        // The section is evaluated at 176400 Hz, whose half, 88200 Hz, is where it must pass
        // exactly 1 within 0.1 %.
        EXPECT_NEAR(SectionGain(c.mCompK, c.mCompB0, c.mCompB1, 88200.0, 176400.0), 1.0, 1e-3) << distortion;
    }
}

TEST_F(GrixCoefs, TheShelfIsARhoAtZeroAndRhoAtHalfTheRate)
{
    for (auto type : {eDistortionModelType_Grindelwick, eDistortionModelType_Morvainster})
        for (float distortion : {0.0f, 1.0f, 5.0f, 10.0f})
        {
            Grix::SGrixKnobs knobs;
            knobs.distortion = distortion;
            const Grix::SGrixCoefs c = Compute(type, knobs);
            const bool grindel = type == eDistortionModelType_Grindelwick;
            const double driveTaper = grindel ? GrixPlain::cGrindlDrive(distortion / 10.0)
                                              : GrixPlain::cGrixDrive(distortion / 10.0);
            // a is the feed filter gain at distortion/10 over A; the shelf's gain at 0 Hz is a
            // times rho.
            const double a = GrixPlain::cFeedFilterGain(distortion / 10.0) / A(driveTaper);
            // rho = S / A, S the stability taper times 10^(98/20) (type 1) or 10^(110/20) (type 0).
            const double rho =
                static_cast<float>(static_cast<float>(GrixPlain::cStabilityGain(distortion / 10.0) *
                                                      (grindel ? 79432.82 : 316227.78)) /
                                   A(driveTaper));
            // At 0 Hz the gain is held to 3 %, for the same float cancellation as in the
            // compensation test; at half the rate to 0.1 %.
            EXPECT_NEAR(SectionGain(c.mShelf.mK, c.mShelf.mB0, c.mShelf.mB1, 0.0, 176400.0), a * rho,
                        3e-2 * a * rho);
            EXPECT_NEAR(SectionGain(c.mShelf.mK, c.mShelf.mB0, c.mShelf.mB1, 88200.0, 176400.0), rho,
                        1e-3 * rho);
        }
}

TEST_F(GrixCoefs, TheBassCornerAtDistortionZeroIsTheDCBlockTimesTheBassTaper)
{
    // Bass 0, 5 and 10 put the corner at 480, 120 and 30 Hz.
    const std::pair<float, double> cases[3] = {{0.0f, 480.0}, {5.0f, 120.0}, {10.0f, 30.0}};
    for (const auto& [bass, corner] : cases)
    {
        Grix::SGrixKnobs knobs;
        knobs.bass = bass;
        const Grix::SGrixCoefs c = Compute(eDistortionModelType_Grindelwick, knobs);
        // The input high-pass is checked at the host rate, 44100, not at an oversampled one; its
        // b0 is (1 - k)/2.
        EXPECT_FLOAT_EQ(c.mInputHighPass.mK,
                        static_cast<float>(TypedNumbers::BilinearOnePole(corner, 44100.0)))
            << bass;
        EXPECT_FLOAT_EQ(c.mInputHighPass.mB0,
                        static_cast<float>((1.0 - TypedNumbers::BilinearOnePole(corner, 44100.0)) / 2.0));
        // At the corner the gain is √0.5, the -3 dB point of the one-pole design.
        EXPECT_NEAR(
            SectionGain(c.mInputHighPass.mK, c.mInputHighPass.mB0, c.mInputHighPass.mB1, corner, 44100.0),
            std::sqrt(0.5), 1e-3);
    }
    // Model type 0 blocks DC at 2 Hz.
    const Grix::SGrixCoefs c = Compute(eDistortionModelType_Morvainster, {});
    EXPECT_FLOAT_EQ(c.mInputHighPass.mK, static_cast<float>(TypedNumbers::BilinearOnePole(2.0, 44100.0)));
}

TEST_F(GrixCoefs, TheLineFactorsAndTheGrindelOutputFactor)
{
    Grix::SGrixKnobs knobs;
    const Grix::SGrixCoefs grindel = Compute(eDistortionModelType_Grindelwick, knobs);
    // With Line on (the default) the input trim is 0.316… and the output trim 3.162… is its
    // inverse; Grindelwick's output adds a factor of 5.01.
    EXPECT_FLOAT_EQ(grindel.mInputTrim, 0.31622776601683794f);
    EXPECT_FLOAT_EQ(grindel.mOutputTrim, static_cast<float>(5.01 * 3.1622776601683795));
    const Grix::SGrixCoefs morvain = Compute(eDistortionModelType_Morvainster, knobs);
    EXPECT_FLOAT_EQ(morvain.mOutputTrim, 3.1622776601683795f);
    // Without Line, Grindelwick's output keeps only its 5.01 and Morvainster's input trim is
    // exactly 1.
    knobs.line = false;
    EXPECT_FLOAT_EQ(Compute(eDistortionModelType_Grindelwick, knobs).mOutputTrim, 5.01f);
    EXPECT_EQ(Compute(eDistortionModelType_Morvainster, knobs).mInputTrim, 1.0f);
}

TEST_F(GrixCoefs, CornersDesignedAtTheOversampledRateAreHeldToHalfIt)
{
    // At 88.2 kHz the circuit runs at 176.4 kHz: R = 176400.
    const Grix::SGrixCoefs c = Compute(eDistortionModelType_Morvainster, {}, 88200.0f);
    // The feedback corner at Distortion 0.
    EXPECT_FLOAT_EQ(c.mShelf.mK, static_cast<float>(TypedNumbers::BilinearOnePole(150.0, 176400.0)));
    // OnePoleK holds any corner above half the rate to half the rate, so 200000 Hz gives the same
    // k as 88200 Hz, and that k is 1 within 1e-12.
    EXPECT_EQ(Grix::OnePoleK(200000.0, 176400.0), Grix::OnePoleK(88200.0, 176400.0));
    EXPECT_NEAR(Grix::OnePoleK(88200.0, 176400.0), 1.0, 1e-12);
}

TEST_F(GrixCoefs, MissingKnobsReadTheirFallbacks)
{
    Grix::SGrixKnobs knobs;
    // Without a Volume knob the level is exactly 1, whatever volume holds.
    knobs.hasVolume = false;
    EXPECT_EQ(Compute(eDistortionModelType_Grindelwick, knobs).mLevel, 1.0f);
    knobs.hasVolume = true;
    knobs.volume = 10.0f;
    // Volume 10 on Morvainster gives this level, held to float precision.
    EXPECT_FLOAT_EQ(Compute(eDistortionModelType_Morvainster, knobs).mLevel, 0.45969998836517334f);
}

// ---- State ----------------------------------------------------------------------------------------------

TEST(GrixState, StartsOnTheSeedsWithTheStartUpCountAndQuantisedEnvelope)
{
    for (auto type : {eDistortionModelType_Grindelwick, eDistortionModelType_Morvainster})
        for (float rate : {44100.0f, 96000.0f, 192000.0f})
        {
            // Tapers for the type must be filled before ComputeGrixCoefs, as the Compute helper
            // does.
            Grix::FillGrixTapers(type);
            Grix::SGrixSeeds seeds;
            seeds.mCoefs = Grix::ComputeGrixCoefs(type, {}, rate);
            // Bypass seed 1, expected back as the frame's bypass value.
            seeds.mBypass = 1;
            auto s = std::make_unique<Grix::SGrixState>();
            Grix::ResetGrixState(type, *s, rate, rate, seeds);
            const int32_t block = Distortion::RateFamily(rate).mBlockLength;
            // Start-up lasts a tenth of a second in whole blocks: floor(rate × 0.1 / block).
            EXPECT_EQ(s->mStartupBlocks, static_cast<int32_t>(std::floor(rate * 0.1 / block)));
            // The oversample factor is 64 over the rate family's block length.
            EXPECT_EQ(s->mFrame.mOversampleFactor, 64 / block);
            // Active coefficients and trims start exactly on the seed packet's values.
            EXPECT_EQ(s->mShelf.mActiveB0, seeds.mCoefs.mShelf.mB0);
            EXPECT_EQ(s->mTone.mK.mValue, seeds.mCoefs.mToneLowPass.mK);
            EXPECT_EQ(s->mFrame.mOutputTrim, seeds.mCoefs.mOutputTrim);
            EXPECT_EQ(s->mFrame.mBypass.mValue, 1.0f);
            // The last output gain entry starts at 1 and the first compensation entry at 0.
            EXPECT_EQ(s->mOutputGain[63], 1.0f);
            EXPECT_EQ(s->mCompensation[0], 0.0f);
            // Scaling by 2^23 must give a whole number, so the envelope input is a multiple of
            // 2^-23.
            const double in = std::ldexp(static_cast<double>(s->mEnvelopeIn), 23);
            EXPECT_EQ(in, std::floor(in)) << "quantised to 2^-23";
            // The envelope pole is at 20 Hz (Grindelwick) or 180 Hz (Morvainster) at the
            // oversampled rate, rate × 64/block; the state stores it negated.
            const double p = std::exp(-2.0 * cPi * (type == eDistortionModelType_Grindelwick ? 20.0 : 180.0) /
                                      (rate * (64.0 / block)));
            EXPECT_NEAR(-s->mEnvelopeFeedback, p, 2e-7);
            // The input-index lookup: type 1's offset leaves only the curve's last entry in reach.
            const float top = s->mInputIndexLookup.Lookup(s->mInputIndexTable, 0.3f);
            if (type == eDistortionModelType_Grindelwick)
            {
                EXPECT_FLOAT_EQ(top, 9.99243f);
            }
            else
            {
                // At the same input Morvainster's lookup stays below the curve's last entry.
                EXPECT_LT(top, 9.99243f);
            }
        }
}
} // namespace
