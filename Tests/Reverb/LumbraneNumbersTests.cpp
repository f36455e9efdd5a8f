// Every word of the multi-type reverb's coefficient packet, as the parameter object posts it to the host,
// against the packet worked out from the written-out numbers in LumbraneNumbers.h: all 25 room types at
// three knob settings, the three channel configurations, and the resampler sets the reset loads.
#include "LumbraneInstance.h"
#include "LumbraneNumbers.h"
#include "ReverbConverterNumbers.h"

#include "Lumbrane_State.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace ID = Reverb::LumbraneID;

bool IsIntWord(int n)
{
    return (n >= 4 && n <= 17 && n % 3 != 0) || (n >= 19 && n <= 40) || (n >= 52 && n <= 54) || n == 58 ||
           n == 59 || n == 62 || n == 63 || (n >= 66 && n <= 68) || (n >= 72 && n <= 79) ||
           (n >= 84 && n <= 87) || n == 89 || n == 90 || (n >= 92 && n <= 95) || (n >= 97 && n <= 104) ||
           (n >= 111 && n <= 295);
}

/** Every word of the current packet against the worked-out one; offset tables of the current half only. */
void ExpectPacket(const Reverb::SLumbraneCoefs& got, const LumbraneNumbers::Knobs& knobs,
                  const std::string& what)
{
    const int half = Reverb::WordInt(got, 111);
    ASSERT_TRUE(half == 0 || half == 1) << what;
    const LumbraneNumbers::Words want = LumbraneNumbers::Packet(knobs, half);
    const auto inOtherHalf = [half](int n)
    {
        const int otherGather = 112 + 68 * (1 - half), otherScatter = 248 + 24 * (1 - half);
        return (n >= otherGather && n < otherGather + 68) || (n >= otherScatter && n < otherScatter + 24);
    };
    int wrong = 0;
    for (int n = 0; n < 347; ++n)
    {
        if (inOtherHalf(n) || n == 297)
            continue;
        if (n == 296)
        {
            double d;
            std::memcpy(&d, &got.mDecayGain, 8);
            double w;
            std::memcpy(&w, &want.w[296], 8);
            EXPECT_NEAR(d, w, 1e-6 * w) << what << ": decay gain";
            continue;
        }
        if (IsIntWord(n))
        {
            EXPECT_EQ(Reverb::WordInt(got, n), want.I(n)) << what << ": word " << n;
            wrong += Reverb::WordInt(got, n) != want.I(n);
        }
        else
        {
            const float w = want.F(n);
            EXPECT_NEAR(Reverb::WordFloat(got, n), w, 2e-6 * std::max(1.0f, std::fabs(w)))
                << what << ": word " << n;
            wrong += std::fabs(Reverb::WordFloat(got, n) - w) > 2e-6 * std::max(1.0f, std::fabs(w));
        }
        if (wrong > 10)
            FAIL() << what << ": more than ten words differ";
    }
}

/** The value the parameter holds (the packet is made of it). */
float Value(LumbraneTest::Instance& reverb, const char* id)
{
    float v = 0.0f;
    EXPECT_TRUE(reverb.Parameter(id).GetValueAsFloat(&v)) << id;
    return v;
}

struct Setting
{
    float decay, tone, mix, preDelayMs;
};

// All 25 rooms, each at the knobs' defaults, at their ends and at a setting between.
TEST(LumbraneNumbers, EveryWordOfThePacketForEveryRoomAndKnobs)
{
    LumbraneTest::Instance reverb(48000.0f);
    ASSERT_EQ(reverb.Open(), 0);
    // clang-format off
    const Setting settings[] = {{5.0f, 5.0f, 5.0f, 0.0f}, {0.0f, 10.0f, 10.0f, 200.0f}, {10.0f, 0.0f, 0.0f, 37.0f},
                                {7.3f, 2.1f, 6.4f, 120.0f}};
    // clang-format on
    for (const Setting& s : settings)
    {
        reverb.Set(ID::cDecay, s.decay);
        reverb.Set(ID::cTone, s.tone);
        reverb.Set(ID::cMix, s.mix);
        reverb.Set(ID::cPreDelay, s.preDelayMs);
        for (int type = 0; type < 25; ++type)
        {
            reverb.SetType(type);
            LumbraneNumbers::Knobs knobs;
            knobs.type = type;
            knobs.decay = Value(reverb, ID::cDecay);
            knobs.tone = Value(reverb, ID::cTone);
            knobs.mix = Value(reverb, ID::cMix);
            knobs.preDelayMs = Value(reverb, ID::cPreDelay);
            knobs.stemMode = Reverb::eLumbraneStereo;
            ExpectPacket(reverb.Coefs(), knobs,
                         std::string(LumbraneNumbers::cRooms[type].name) + " at decay " +
                             std::to_string(s.decay) + ", tone " + std::to_string(s.tone) + ", mix " +
                             std::to_string(s.mix) + ", pre-delay " + std::to_string(s.preDelayMs));
        }
    }
}

TEST(LumbraneNumbers, TheInputMatrixOfEachChannelConfiguration)
{
    const struct
    {
        QVR_EStemFormat in, out;
        int mode;
    } configurations[] = {{QVR_eStemFormat_Mono, QVR_eStemFormat_Mono, Reverb::eLumbraneMono},
                          {QVR_eStemFormat_Mono, QVR_eStemFormat_Stereo, Reverb::eLumbraneMonoToStereo},
                          {QVR_eStemFormat_Stereo, QVR_eStemFormat_Stereo, Reverb::eLumbraneStereo}};
    for (const auto& c : configurations)
        for (float rate : {44100.0f, 96000.0f, 192000.0f})
        {
            LumbraneTest::Instance reverb(rate, c.in, c.out);
            ASSERT_EQ(reverb.Open(), 0);
            reverb.SetType(16);
            LumbraneNumbers::Knobs knobs;
            knobs.type = 16;
            knobs.stemMode = c.mode;
            ExpectPacket(reverb.Coefs(), knobs,
                         "mode " + std::to_string(c.mode) + " at " + std::to_string(rate));
        }
}

// The delay lines' bases and rooms, and the line and length word of every gather entry, entry by entry; and
// every tap the rooms' packets hold stays between 32 and its line's room.
TEST(LumbraneNumbers, TheLinesAndTheGatherTable)
{
    for (int line = 0; line < 24; ++line)
    {
        EXPECT_EQ(Reverb::cLumbraneLineBases[line], LumbraneNumbers::cBases[line]) << "line " << line;
        EXPECT_EQ(Reverb::cLumbraneLineRooms[line], LumbraneNumbers::cLineRooms[line]) << "line " << line;
    }
    for (int e = 0; e < 68; ++e)
    {
        EXPECT_EQ(Reverb::cLumbraneGatherWords[e], LumbraneNumbers::cGatherWords[e]) << "entry " << e;
        EXPECT_EQ(Reverb::cLumbraneGatherLines[e], LumbraneNumbers::cGatherLines[e]) << "entry " << e;
    }
    for (int type = 0; type < 25; ++type)
        for (float preDelay : {0.0f, 200.0f})
        {
            LumbraneNumbers::Knobs knobs;
            knobs.type = type;
            knobs.preDelayMs = preDelay;
            const LumbraneNumbers::Words k = LumbraneNumbers::Packet(knobs);
            for (int e = 0; e < 68; ++e)
            {
                const int32_t length = k.I(LumbraneNumbers::cGatherWords[e]);
                EXPECT_GE(length, 32) << LumbraneNumbers::cRooms[type].name << " entry " << e;
                EXPECT_LE(length, LumbraneNumbers::cLineRooms[LumbraneNumbers::cGatherLines[e]])
                    << LumbraneNumbers::cRooms[type].name << " entry " << e;
            }
        }
}

// The converters the reset loads at 88.2..192 kHz: decimation h as it stands, interpolation 2 h12..h23 then
// 2 h0..h11; decimation c as it stands, interpolation entry 6j + a = 4 c(6(3 - j) + a).
TEST(LumbraneNumbers, TheResetLoadsTheConvertersOfTheRate)
{
    for (float rate : {88200.0f, 96000.0f, 176400.0f, 192000.0f})
    {
        LumbraneTest::Instance reverb(rate);
        ASSERT_EQ(reverb.Open(), 0);
        auto state = std::make_unique<Reverb::SLumbraneState>();
        ASSERT_EQ(reverb.Object().ResetFieldData(Reverb::kLumbraneFieldState, state.get(),
                                                 Reverb::cLumbraneStateBytes),
                  0);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 24; ++i)
            {
                if (rate < 102000.0f)
                {
                    EXPECT_EQ(state->m2x.mDecimationCoefs[ch].mCoefs[i], ReverbNumbers::cH[i])
                        << rate << " " << i;
                    EXPECT_EQ(state->m2x.mInterpolationCoefs[ch].mCoefs[i],
                              2.0f * ReverbNumbers::cH[i < 12 ? i + 12 : i - 12])
                        << rate << " " << i;
                }
                else
                {
                    EXPECT_EQ(state->m4x.mDecimationCoefs[ch].mCoefs[i], ReverbNumbers::cC[i])
                        << rate << " " << i;
                    const int j = i / 6, a = i % 6;
                    EXPECT_EQ(state->m4x.mInterpolationCoefs[ch].mCoefs[i],
                              4.0f * ReverbNumbers::cC[6 * (3 - j) + a])
                        << rate << " " << i;
                }
            }
    }
}
} // namespace
