// The spring reverb's filter sets, packet and reset state against the values written out in
// BrettleNumbers.h, and both reverbs' rate-converter lists against ReverbConverterNumbers.h.
#include "BrettleNumbers.h"
#include "ReverbConverterNumbers.h"

#include "Brettle_Coefs.h"
#include "Brettle_FilterSets.h"
#include "Brettle_State.h"
#include "Reverb_Resampling.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace
{
// Compares the five stored words of one section with the hand-designed ones. The tolerance is
// 4e-7, scaled by the wanted value once its magnitude passes 1, so a word near -1.9 may be off by
// about 7.6e-7. The text in `what` names the section in each failure.
void ExpectSection(const Reverb::SBrettleSection& got, const BrettleNumbers::Section& want,
                   const std::string& what)
{
    const float g[5] = {got.b0, got.b1, got.b2, got.A1, got.A2};
    const float w[5] = {want.b0, want.b1, want.b2, want.A1, want.A2};
    const char* names[5] = {"b0", "b1", "b2", "A1", "A2"};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(g[i], w[i], 4e-7 * std::max(1.0f, std::fabs(w[i]))) << what << " " << names[i];
}

// Every section of the four chains at both rates: the all-passes from their f / Q, the notches of A2 and B2.
TEST(BrettleNumbers, EveryDispersionSectionOfBothSets)
{
    // Row 0 is the 44.1 kHz set and row 1 the 48 kHz set. This matches both the index
    // BrettleDispersionSet takes and the fs48 flag, which is passed as set == 1.
    const Reverb::SBrettleChainTable* tables[2][4] = {
        {&Reverb::cDiffusionA1Coefs44k, &Reverb::cDiffusionA2Coefs44k, &Reverb::cDiffusionB1Coefs44k,
         &Reverb::cDiffusionB2Coefs44k},
        {&Reverb::cDiffusionA1Coefs48k, &Reverb::cDiffusionA2Coefs48k, &Reverb::cDiffusionB1Coefs48k,
         &Reverb::cDiffusionB2Coefs48k}};
    const char* names[4] = {"A1", "A2", "B1", "B2"};
    for (int set = 0; set < 2; ++set)
        for (int c = 0; c < 4; ++c)
        {
            // The process function reads the chains of the set the family rate chooses.
            EXPECT_EQ(Reverb::BrettleDispersionSet(set).mChains[c], tables[set][c]->data());
            // Messages number sections from 1. Where the hand list holds {0, 0}, Dispersion
            // designs one of the three peaking sections instead of an all-pass. That happens for
            // sections 1..3 of A2 and B2.
            for (int s = 0; s < 20; ++s)
                ExpectSection((*tables[set][c])[s], BrettleNumbers::Dispersion(c, s, set == 1),
                              std::string(names[c]) + (set == 1 ? " 48k" : " 44.1k") + " section " +
                                  std::to_string(s + 1));
        }
}

// Each of the eight driver sections, designed at the set's rate, must match what BrettleDriverSet
// returns for that set.
TEST(BrettleNumbers, EveryDriverSectionOfBothSets)
{
    for (int set = 0; set < 2; ++set)
    {
        const Reverb::SBrettleSection* driver = Reverb::BrettleDriverSet(set);
        for (int s = 0; s < 8; ++s)
            ExpectSection(
                driver[s], BrettleNumbers::Make(BrettleNumbers::cDriver[s], set == 1 ? 48000.0 : 44100.0),
                std::string(set == 1 ? "48k" : "44.1k") + " driver section " + std::to_string(s + 1));
    }
}

TEST(BrettleNumbers, ThePacketAcrossDecayAndTone)
{
    // The grid covers 2 rates × 4 decays × 3 tones, 24 packets in all. Decay and tone are given in
    // the 0..1 range that Coefs takes directly, not as 0..10 knobs.
    for (float r : {44100.0f, 48000.0f})
        for (float decay : {0.0f, 0.3f, 0.5f, 1.0f})
            for (float tone : {0.0f, 0.45f, 1.0f})
            {
                const auto& lengths = r == 48000.0f ? BrettleNumbers::cLengths48 : BrettleNumbers::cLengths44;
                Reverb::SBrettleCoefs got{};
                Reverb::CalculateBrettleCoefs(r, decay, tone, lengths, got);
                const BrettleNumbers::Packet want = BrettleNumbers::Coefs(r, decay, tone, lengths);
                const std::string at = std::to_string(r) + " Hz, decay " + std::to_string(decay) + ", tone " +
                                       std::to_string(tone);
                // Every packet word is held to the same absolute tolerance of 1e-6, including
                // gains far below 1.
                for (int k = 0; k < 16; ++k)
                    EXPECT_NEAR(got.mLineGains[k], want.gain[k], 1e-6) << at << " gain " << k;
                EXPECT_NEAR(got.mToneB, want.toneB, 1e-6) << at;
                EXPECT_NEAR(got.mToneA, want.toneA, 1e-6) << at;
                EXPECT_NEAR(got.mPole, want.pole, 1e-6) << at;
                for (int k = 0; k < 12; ++k)
                    EXPECT_NEAR(got.mOnePoleB[k], want.b[k], 1e-6) << at << " one-pole " << k;
            }
}

// The state a reset leaves at every host rate: the cascades, the rotations, the smoothers and where each line
// is written and read.
TEST(BrettleNumbers, TheResetStateAtEveryRate)
{
    // The loop covers both families at 1x, 2x and 4x. The assertion pins the mapping: multiples of
    // 44.1 kHz go to 44100 and the rest go to 48000.
    for (float rate : {44100.0f, 48000.0f, 88200.0f, 96000.0f, 176400.0f, 192000.0f})
    {
        const std::string at = std::to_string(rate) + " Hz";
        const float family = Reverb::BrettleFamilyRate(rate);
        ASSERT_EQ(family, rate == 44100.0f || rate == 88200.0f || rate == 176400.0f ? 44100.0f : 48000.0f)
            << at;
        const auto& lengths = family == 48000.0f ? BrettleNumbers::cLengths48 : BrettleNumbers::cLengths44;
        Reverb::SBrettleStateSeed seed;
        seed.mSampleRate = static_cast<int32_t>(rate);
        seed.mFamilyRate = family;
        seed.mDecay = 0.7f, seed.mTone = 0.3f, seed.mWet = 0.6f;
        std::copy(std::begin(lengths), std::end(lengths), seed.mLengths);
        auto s = std::make_unique<Reverb::SBrettleState>();
        ASSERT_TRUE(Reverb::ResetBrettleState(*s, seed));

        // Each cascade starts from a gain of 0.70710677 (first) or 1 (second) and folds in the b0
        // of its four driver sections 4c..4c+3. It stores b1/b0, b2/b0, A1 and A2 per section, so
        // the cascade keeps one gain instead of four b0 words.
        for (int c = 0; c < 2; ++c)
        {
            float gain = c == 0 ? 0.70710677f : 1.0f;
            for (int q = 0; q < 4; ++q)
            {
                const BrettleNumbers::Section d =
                    BrettleNumbers::Make(BrettleNumbers::cDriver[4 * c + q], family);
                gain *= d.b0;
                const float want[4] = {d.b1 / d.b0, d.b2 / d.b0, d.A1, d.A2};
                for (int i = 0; i < 4; ++i)
                    EXPECT_NEAR(s->mCascades[c].mSections[q][i], want[i],
                                1e-6 * std::max(1.0f, std::fabs(want[i])))
                        << at << " cascade " << c << " section " << q << " word " << i;
            }
            // The gain is compared with a relative tolerance of 1e-6.
            EXPECT_NEAR(s->mCascades[c].mGain, gain, 1e-6 * gain) << at << " cascade " << c;
        }
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 2; ++j)
                EXPECT_EQ(s->mRotations[i][j], BrettleNumbers::cRotations[i][j]) << at;

        const float d = BrettleNumbers::Smoothing(family);
        if (family == 48000.0f)
        {
            // Worked value: r × 0.0625 × 0.04 = 120 at 48000. Then 0.1^(1/120) ≈ 0.980995, so d ≈
            // 0.019005.
            EXPECT_NEAR(d, 0.019005, 5e-7); // the worked value at 48000
        }
        const BrettleNumbers::Packet k = BrettleNumbers::Coefs(family, 0.7f, 0.3f, lengths);
        const float start[18] = {0.6f,   k.gain[0], k.gain[3], k.gain[8], k.gain[11], k.pole,
                                 k.b[0], k.b[1],    k.b[2],    k.b[3],    k.b[4],     k.b[5],
                                 k.b[6], k.b[7],    k.b[8],    k.b[9],    k.b[10],    k.b[11]};
        for (int m = 0; m < 18; ++m)
        {
            EXPECT_NEAR(s->mSmoothers[m].mCoef, d, 5e-6 * d) << at << " smoother " << m; // 1 - c in floats
            EXPECT_NEAR(s->mSmoothers[m].mCurrent, start[m], 1e-6) << at << " smoother " << m;
        }
        // The bypass ramp's coefficient is twice the smoothers' coefficient.
        EXPECT_NEAR(s->mBypassCoef, 2.0f * d, 1e-5 * d) << at;

        // Place works from the top of the FIFO down. At 48000, cursor 0x7FF0 rounds up to 32768,
        // which is write 0, and read 0 = 32768 + 48 - 642 = 32174. The cursor then moves to 32142,
        // which rounds to 32144 for write 1. The state holds four times these offsets.
        int32_t write[16], read[16];
        BrettleNumbers::Place(lengths, write, read);
        for (int line = 0; line < 16; ++line)
        {
            EXPECT_EQ(s->mScatterOffsets[line], 4 * write[line]) << at << " line " << line;
            EXPECT_EQ(s->mGatherOffsets[line], 4 * read[line]) << at << " line " << line;
            if (family == 48000.0f)
            {
                EXPECT_EQ(write[line], BrettleNumbers::cWrite48[line]) << line;
            }
        }
        // At 48000, read 15 = 7104 + 48 - 4235 = 2917. At 44100, write 15 is 9248, so read 15 =
        // 9248 + 48 - 3891 = 5405.
        EXPECT_EQ(read[15], family == 48000.0f ? 2917 : 5405);
    }
}

// Both reverbs' rate converters: the 2x list h0..h23 and the 4x list c0..c23, entry by entry.
TEST(ReverbNumbers, TheRateConverterLists)
{
    // Both converter lists must equal the written numbers exactly, 24 entries each, with no
    // tolerance.
    for (int i = 0; i < 24; ++i)
    {
        EXPECT_EQ(Reverb::c48kTo96kCoefs[i], ReverbNumbers::cH[i]) << "h" << i;
        EXPECT_EQ(Reverb::c48kTo192kCoefs[i], ReverbNumbers::cC[i]) << "c" << i;
    }
}
} // namespace
