// The spring reverb's design: line lengths and their place in the FIFO, the packet's gains and tone filter,
// the generated filter sets (check values and responses) and the lossless group mixing.
#include "Brettle_Algorithm.h"
#include "Brettle_Coefs.h"
#include "Brettle_FilterSets.h"

#include "Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace
{
using Reverb::cBrettleLines;
using Reverb::SBrettleSection;

constexpr double cPi = 3.14159265358979323846;

// ---- Lines ------------------------------------------------------------------------------------------------

struct LengthCase
{
    float rate;
    int32_t lengths[cBrettleLines];
};

class LineLengths : public ::testing::TestWithParam<LengthCase>
{
};

// Lengths are computed at the family rate of each case's rate.
TEST_P(LineLengths, FollowTheFamilyRate)
{
    int32_t lengths[cBrettleLines];
    Reverb::BrettleLineLengths(Reverb::BrettleFamilyRate(GetParam().rate), lengths);
    for (int k = 0; k < cBrettleLines; ++k)
        EXPECT_EQ(lengths[k], GetParam().lengths[k]) << "line " << k;
}

// clang-format off
constexpr LengthCase c44 = {44100.0f, {590, 635, 679, 654, 1997, 2251, 2683, 3064, 746, 820, 893, 869, 2317, 2645,
                                       3071, 3891}};
constexpr LengthCase c48 = {48000.0f, {642, 691, 739, 711, 2173, 2450, 2920, 3334, 812, 892, 972, 946, 2522, 2879,
                                       3343, 4235}};
// clang-format on

constexpr LengthCase With(float rate, const LengthCase& lengths)
{
    // This copies a table and relabels its rate, for rates that share their family's lengths.
    LengthCase c = lengths;
    c.rate = rate;
    return c;
}

// The 96 and 192 kHz cases expect the 48 kHz lengths, and the 88.2 and 176.4 kHz cases expect the
// 44.1 kHz lengths.
INSTANTIATE_TEST_SUITE_P(Rates, LineLengths,
                         ::testing::Values(c44, c48, With(96000.0f, c48), With(192000.0f, c48),
                                           With(88200.0f, c44), With(176400.0f, c44)),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param.rate)); });

TEST(LineLengths, HigherRatesTakeTheirFamilysLengths)
{
    EXPECT_EQ(Reverb::BrettleFamilyRate(96000.0f), 48000.0f);
    EXPECT_EQ(Reverb::BrettleFamilyRate(192000.0f), 48000.0f);
    EXPECT_EQ(Reverb::BrettleFamilyRate(88200.0f), 44100.0f);
    EXPECT_EQ(Reverb::BrettleFamilyRate(176400.0f), 44100.0f);
    // A rate in neither family is returned unchanged.
    EXPECT_EQ(Reverb::BrettleFamilyRate(50000.0f), 50000.0f);
}

TEST(LineOffsets, ArePlacedDownFromTheTopOfTheFifoOnMultiplesOf16)
{
    int32_t lengths[cBrettleLines], read[cBrettleLines], write[cBrettleLines];
    Reverb::BrettleLineLengths(48000.0f, lengths);
    ASSERT_TRUE(Reverb::BrettleLineOffsets(lengths, read, write));
    // Write offsets descend from 32768 in line order, each a multiple of 16.
    const int32_t expected[cBrettleLines] = {32768, 32144, 31472, 30752, 30064, 27920, 25488, 22592,
                                             19280, 18496, 17632, 16688, 15760, 13264, 10416, 7104};
    for (int k = 0; k < cBrettleLines; ++k)
    {
        EXPECT_EQ(write[k], expected[k]) << k;
        EXPECT_EQ(read[k], write[k] + 48 - lengths[k]) << k;
        EXPECT_EQ(write[k] % 16, 0) << k;
    }
    EXPECT_EQ(read[15], 2917);
    Reverb::BrettleLineLengths(44100.0f, lengths);
    ASSERT_TRUE(Reverb::BrettleLineOffsets(lengths, read, write));
    EXPECT_EQ(read[15], 5405);
}

TEST(LineOffsets, ALineThatDoesNotFitIsReported)
{
    int32_t lengths[cBrettleLines], read[cBrettleLines], write[cBrettleLines];
    Reverb::BrettleLineLengths(96000.0f, lengths); // a rate used unchanged: twice the lengths
    EXPECT_FALSE(Reverb::BrettleLineOffsets(lengths, read, write));
    EXPECT_LT(read[15], 0);
}

// ---- Packet -----------------------------------------------------------------------------------------------

struct CoefCase
{
    float decay, tone;
    double reverbTime, toneHz;
};

class BrettleCoefs : public ::testing::TestWithParam<CoefCase>
{
};

TEST_P(BrettleCoefs, GainsLose60DbInTheReverbTimeAndTheToneSetsThePole)
{
    const CoefCase& c = GetParam();
    for (float rate : {44100.0f, 48000.0f})
    {
        int32_t lengths[cBrettleLines];
        Reverb::BrettleLineLengths(rate, lengths);
        Reverb::SBrettleCoefs k{};
        Reverb::CalculateBrettleCoefs(rate, c.decay, c.tone, lengths, k);
        for (int line = 0; line < cBrettleLines; ++line)
            EXPECT_NEAR(k.mLineGains[line], std::pow(10.0, -3.0 * lengths[line] / (c.reverbTime * rate)),
                        1e-6);
        // The pole is p = exp(-2π·f/rate), stored negated in mPole. Tone 0 gives 3200 Hz, so at 48
        // kHz p ≈ 0.658 and mToneB ≈ 0.342.
        const double p = std::exp(-2.0 * cPi * c.toneHz / rate);
        EXPECT_NEAR(k.mPole, -p, 1e-6);
        EXPECT_NEAR(k.mToneB, 1.0 - p, 1e-6);
        EXPECT_NEAR(k.mOnePoleB[0], (1.0 - p) * k.mLineGains[1], 1e-6);
        EXPECT_NEAR(k.mOnePoleB[11], (1.0 - p) * k.mLineGains[15], 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(Knobs, BrettleCoefs,
                         ::testing::Values(CoefCase{0.0f, 0.0f, 1.0, 3200.0},
                                           CoefCase{1.0f, 1.0f, 5.4, 17000.0},
                                           CoefCase{0.5f, 0.5f, 3.2, 10100.0}));

TEST(BrettleCoefs, AToneAboveHalfTheRateTurnsTheLowPassOff)
{
    int32_t lengths[cBrettleLines];
    Reverb::BrettleLineLengths(30000.0f, lengths);
    Reverb::SBrettleCoefs k{};
    Reverb::CalculateBrettleCoefs(30000.0f, 0.5f, 1.0f, lengths, k); // 17 kHz at 30 kHz
    EXPECT_EQ(k.mPole, 0.0f);
    EXPECT_EQ(k.mToneB, 1.0f);
    EXPECT_EQ(k.mOnePoleB[3], k.mLineGains[5]);
}

// ---- Filter sets ------------------------------------------------------------------------------------------

void ExpectSection(const SBrettleSection& s, const float (&expected)[5])
{
    const float got[5] = {s.b0, s.b1, s.b2, s.A1, s.A2};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(got[i], expected[i], 2e-7 * std::max(1.0f, std::fabs(expected[i]))) << i;
}

TEST(FilterSets, MatchTheirCheckValues)
{
    // clang-format off
    ExpectSection(Reverb::cDriverPickupFilterCoefs48k[0], {0.96781474f, -1.9356295f, 0.96781474f, 1.9346135f, -0.93664557f});
    ExpectSection(Reverb::cDriverPickupFilterCoefs44k[7], {1.1711276f, 0.78685838f, 0.48498815f, -0.78685838f, -0.65611571f});
    ExpectSection(Reverb::cDiffusionA1Coefs48k[0], {0.99023038f, -1.990169f, 1.0f, 1.990169f, -0.99023038f});
    // clang-format on
}

/** |H| and phase of a section at a frequency. */
std::complex<double> Response(const SBrettleSection& s, double f, double rate)
{
    const std::complex<double> z1 = std::polar(1.0, -2.0 * cPi * f / rate), z2 = z1 * z1;
    // This uses the table convention, in which A1 and A2 are subtracted in the denominator.
    return (double(s.b0) + double(s.b1) * z1 + double(s.b2) * z2) /
           (1.0 - double(s.A1) * z1 - double(s.A2) * z2);
}

TEST(FilterSets, DispersionSectionsPassEveryFrequencyAtUnitGainExceptTheNotches)
{
    const Reverb::SBrettleChainTable* chains[8] = {
        &Reverb::cDiffusionA1Coefs48k, &Reverb::cDiffusionA2Coefs48k, &Reverb::cDiffusionB1Coefs48k,
        &Reverb::cDiffusionB2Coefs48k, &Reverb::cDiffusionA1Coefs44k, &Reverb::cDiffusionA2Coefs44k,
        &Reverb::cDiffusionB1Coefs44k, &Reverb::cDiffusionB2Coefs44k};
    for (int c = 0; c < 8; ++c)
    {
        // The first four chains are at 48 kHz and the last four at 44.1 kHz. The odd entries, A2
        // and B2, are the notched ones.
        const double rate = c < 4 ? 48000.0 : 44100.0;
        const bool notched = c % 2 == 1;
        for (int s = 0; s < Reverb::cBrettleDispersionSections; ++s)
        {
            const SBrettleSection& q = (*chains[c])[s];
            EXPECT_LT(std::fabs(q.A2), 1.0f) << c << " " << s; // stable
            // The first three sections of a notched chain skip the all-pass checks.
            if (notched && s < 3)
                continue;
            // Under this sign convention, b0 = -A2 and b1 = -A1, with b2 at 1 as in the check
            // values, make the section all-pass. Unit gain at five frequencies confirms this to
            // 1e-4.
            EXPECT_EQ(q.b0, -q.A2);
            EXPECT_EQ(q.b1, -q.A1);
            for (double f : {100.0, 1000.0, 3000.0, 4500.0, 12000.0})
                EXPECT_NEAR(std::abs(Response(q, f, rate)), 1.0, 1e-4) << c << " " << s << " " << f;
        }
    }
    // The notches of chain A2: -12 dB at their centres, unity far from them.
    EXPECT_NEAR(20.0 * std::log10(std::abs(Response(Reverb::cDiffusionA2Coefs48k[0], 290.0, 48000.0))), -12.0,
                0.05);
    // Section 2 of the 44.1 kHz B2 chain must cut 530 Hz by 8 dB.
    EXPECT_NEAR(20.0 * std::log10(std::abs(Response(Reverb::cDiffusionB2Coefs44k[2], 530.0, 44100.0))), -8.0,
                0.05);
    // Section 1 of A2 must be at unity within 1e-3 at 2 kHz.
    EXPECT_NEAR(std::abs(Response(Reverb::cDiffusionA2Coefs48k[1], 2000.0, 48000.0)), 1.0, 1e-3);
}

TEST(FilterSets, TheDriverRejectsLowsAndCutsHighs)
{
    for (const auto* set : {&Reverb::cDriverPickupFilterCoefs48k, &Reverb::cDriverPickupFilterCoefs44k})
    {
        const double rate = set == &Reverb::cDriverPickupFilterCoefs48k ? 48000.0 : 44100.0;
        auto gainDb = [&](double f)
        {
            std::complex<double> h = 1.0;
            for (const SBrettleSection& s : *set)
                h *= Response(s, f, rate);
            return 20.0 * std::log10(std::abs(h));
        };
        EXPECT_NEAR(std::abs(Response((*set)[0], 350.0, rate)), 0.7,
                    1e-3); // a high-pass has |H| = Q at its corner
        // Across the whole cascade, 50 Hz must be 30 dB below 1 kHz and 16 kHz 20 dB below it.
        EXPECT_LT(gainDb(50.0), gainDb(1000.0) - 30.0);
        EXPECT_LT(gainDb(16000.0), gainDb(1000.0) - 20.0);
    }
}

TEST(FilterSets, TheSetFollowsTheFamilyRate)
{
    EXPECT_EQ(Reverb::BrettleFilterSet(48000.0), 1);
    EXPECT_EQ(Reverb::BrettleFilterSet(44100.0), 0);
    // 46 kHz maps to set 0, the 44.1 kHz set, and 51 kHz maps to set 1, the 48 kHz set.
    EXPECT_EQ(Reverb::BrettleFilterSet(46000.0), 0);
    EXPECT_EQ(Reverb::BrettleFilterSet(51000.0), 1);
    EXPECT_EQ(Reverb::BrettleDriverSet(1), Reverb::cDriverPickupFilterCoefs48k.data());
    // Set 0's chain 3 must point at the 44.1 kHz B2 table.
    EXPECT_EQ(Reverb::BrettleDispersionSet(0).mChains[3], Reverb::cDiffusionB2Coefs44k.data());
}

// ---- Mixing -----------------------------------------------------------------------------------------------

TEST(GroupMixing, KeepsTheEnergyOfAnyLineVector)
{
    // Each row is a cosine and sine pair with c² + s² ≈ 1; for example, 0.98868² + 0.15² ≈
    // 0.99999.
    const float rotations[3][2] = {{0.98868f, 0.15f}, {0.3f, 0.9539f}, {0.2f, 0.97979f}};
    const std::vector<float> noise = TestSignals::Noise(8 * 200, 77u, 1.0f);
    for (int v = 0; v < 200; ++v)
    {
        const float* d = &noise[8 * v];
        float q[8];
        Reverb::MixBrettleGroup(rotations, d, q);
        double in = 0.0, out = 0.0;
        for (int i = 0; i < 8; ++i)
            in += double(d[i]) * d[i], out += double(q[i]) * q[i];
        // Each of the 200 noise vectors of 8 lines must keep its energy within 1e-4.
        EXPECT_NEAR(out / in, 1.0, 1e-4) << v;
    }
}
} // namespace
