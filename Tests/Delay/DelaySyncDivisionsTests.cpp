// Tempo-sync divisions and the category's rate and channel rules, without a parameter object.
#include "Delay_ChannelsAndRates.h"
#include "Delay_SyncDivisions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
struct SyncCase
{
    int32_t sync;
    double tempo;
    float bottom, top;
    float expected;
};

class SyncedDelayFits : public ::testing::TestWithParam<SyncCase>
{
};

TEST_P(SyncedDelayFits, DivisionLengthIsFoldedIntoTheModelRangeByOctaves)
{
    const SyncCase c = GetParam();
    EXPECT_FLOAT_EQ(Delay::SyncedDelay(0.3f, c.sync, c.tempo, c.bottom, c.top), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Examples, SyncedDelayFits,
                         ::testing::Values(
                             // Within the expanded tape range the plain division lengths come through.
                             SyncCase{6, 120.0, 0.02f, 2.4f, 0.5f},          // quarter note at 120
                             SyncCase{13, 120.0, 0.02f, 2.4f, 1.0f / 12.0f}, // 16th triplet
                             SyncCase{1, 120.0, 0.02f, 2.4f, 2.0f},          // whole note
                             // Tape range without expansion: 2 s halved twice.
                             SyncCase{1, 120.0, 0.07f, 0.6f, 0.5f},
                             // Bucket-brigade range: 2 -> 1 -> 0.5 -> 0.25.
                             SyncCase{1, 120.0, 0.032f, 0.4f, 0.25f},
                             // Short divisions at a fast tempo are doubled up into the range: 16th triplet at
                             // 240 = 1/24 s -> 1/12 s.
                             SyncCase{13, 240.0, 0.07f, 0.6f, 1.0f / 12.0f},
                             // "Half Triplet" (4/3) and "Dotted Quarter" (1.5) keep their own lengths.
                             SyncCase{4, 60.0, 0.02f, 2.4f, 4.0f / 3.0f},
                             SyncCase{5, 60.0, 0.02f, 2.4f, 1.5f}));

TEST(SyncedDelay, OffAndUnknownIndicesLeaveTheGivenDelay)
{
    for (int32_t sync : {0, -1, 14, 99})
        EXPECT_EQ(Delay::SyncedDelay(0.375f, sync, 120.0, 0.07f, 0.6f), 0.375f) << sync;
}

TEST(SyncedDelay, FoldingStopsAfterAHundredRoundsWhenNoOctaveFits)
{
    // A range narrower than an octave: 2 s can never land between 0.55 and 0.6 s.
    const float t = Delay::FitDelayToRange(2.0f, 0.55f, 0.6f);
    EXPECT_TRUE(std::isfinite(t));
    EXPECT_GT(t, 0.0f);
}

TEST(SyncDivisions, NamesAndFactorsFollowTheSyncValue)
{
    EXPECT_STREQ(Delay::cKelvrySyncModeNames[0], "Off");
    EXPECT_STREQ(Delay::cKelvrySyncModeNames[4], "Half Triplet");
    EXPECT_STREQ(Delay::cKelvrySyncModeNames[5], "Dotted Quarter");
    EXPECT_STREQ(Delay::cKelvrySyncModeNames[13], "16th Triplet");
    EXPECT_EQ(Delay::cKelvrySyncModeNames[14], nullptr);
    EXPECT_EQ(Delay::cKelvrySyncModeFactors[4], 1.3333334f);
    EXPECT_EQ(Delay::cKelvrySyncModeFactors[7], 0.6666667f);
    EXPECT_EQ(Delay::cKelvrySyncModeFactors[10], 0.33333334f);
    EXPECT_EQ(Delay::cKelvrySyncModeFactors[13], 0.16666667f);
}

TEST(SyncDivisions, OnlyFinitePositiveTempiDriveSync)
{
    EXPECT_TRUE(Delay::IsUsableTempo(120.0));
    EXPECT_TRUE(Delay::IsUsableTempo(0.5));
    for (double bad :
         {0.0, -120.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        EXPECT_FALSE(Delay::IsUsableTempo(bad)) << bad;
}

TEST(ChannelsAndRates, StemPairsMapToChannelModes)
{
    constexpr int32_t mono = 1, stereo = 0x10002, quad = 0x40004;
    EXPECT_EQ(Delay::ChannelModeForStems(stereo, stereo), 0);
    EXPECT_EQ(Delay::ChannelModeForStems(mono, stereo), 1);
    EXPECT_EQ(Delay::ChannelModeForStems(mono, mono), 2);
    EXPECT_EQ(Delay::ChannelModeForStems(stereo, mono), 2);
    EXPECT_EQ(Delay::ChannelModeForStems(quad, quad), 2);
}

TEST(ChannelsAndRates, OversamplingLiftsEveryFamilyToTheTopRate)
{
    EXPECT_EQ(Delay::OversampleFactorForRate(44100.0f), 4);
    EXPECT_EQ(Delay::OversampleFactorForRate(51000.0f), 4);
    EXPECT_EQ(Delay::OversampleFactorForRate(51000.9f), 4); // truncated to whole Hz
    EXPECT_EQ(Delay::OversampleFactorForRate(51001.0f), 2);
    EXPECT_EQ(Delay::OversampleFactorForRate(102000.0f), 2);
    EXPECT_EQ(Delay::OversampleFactorForRate(102001.0f), 1);
    EXPECT_EQ(Delay::OversampleFactorForRate(192000.0f), 1);
}
} // namespace
