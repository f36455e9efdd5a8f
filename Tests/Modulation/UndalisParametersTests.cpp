// The photocell phaser's parameter object in the stand-in host's instance: the Rate/Sync coupling, tempo
// polling and the LFO its packet describes.
#include "UndalisReference.h"
#include "Undalis_Parameters.h"

#include "QVRHost_EffectInstance.h"
#include "QVR_CPacket.h"
#include "QVR_Results.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
using Undalis::SUndalisCoefs;

class Phaser : public ::testing::Test
{
  protected:
    // The sample rate and stereo stem formats are set on the host controller before Open(), which
    // must return 0. One GenerateCoefficients() runs here, and Coefs() runs it again before every
    // read.
    Phaser() : mInstance(reinterpret_cast<void*>(&Undalis::Undalis_Parameters::Create), nullptr)
    {
        mInstance.Host().Controller().SetSampleRate(44100.0f);
        mInstance.Host().Controller().SetStemFormats(QVR_eStemFormat_Stereo, QVR_eStemFormat_Stereo);
        EXPECT_EQ(mInstance.Open(), 0);
        mInstance.GenerateCoefficients();
    }
    Undalis::Undalis_Parameters& Object()
    {
        // Every helper goes through this cast, so it assumes the instance's parameter object
        // really is an Undalis_Parameters; otherwise the reference would bind to null.
        return *dynamic_cast<Undalis::Undalis_Parameters*>(mInstance.Parameters());
    }
    float Rate()
    {
        float v = 0.0f;
        QVR_IParameter* p = nullptr;
        Object().GetParameter(Undalis::ID::cRate, &p);
        p->GetValueAsFloat(&v);
        return v;
    }
    int32_t Sync()
    {
        int32_t v = 0;
        QVR_IParameter* p = nullptr;
        Object().GetParameter(Undalis::ID::cSync, &p);
        p->GetValueAsInt32(&v);
        return v;
    }
    void SetRate(float rate)
    {
        // The Rate knob runs 0..10 and is sent normalized, so 3.5 goes out as 0.35. It is tagged
        // as a host update, which is the "set from outside" rate that Sync off restores.
        Object().UpdateParameterNormalizedValue(Undalis::ID::cRate, rate / 10.0, QVR_eUpdateSource_Host);
    }
    void SetSync(int32_t division)
    {
        // Sync divisions 0..13 are normalized by 13, so 6 goes out as 6/13. Division 0 is Sync
        // off.
        Object().UpdateParameterNormalizedValue(Undalis::ID::cSync, division / 13.0, QVR_eUpdateSource_Host);
    }
    SUndalisCoefs Coefs()
    {
        // Regenerates first, then copies the latest packet on the coefficient port. A packet of
        // the wrong size fails the test and yields a zeroed record.
        mInstance.GenerateCoefficients();
        SUndalisCoefs c{};
        const auto& bytes = mInstance.LatestPacket(Undalis::cPortCoefs);
        EXPECT_EQ(bytes.size(), sizeof(c));
        if (bytes.size() == sizeof(c))
            std::memcpy(&c, bytes.data(), sizeof(c));
        return c;
    }
    /** LFO periods per second: one rise over the span and one fall back, at the block rate. */
    static double LFORate(const SUndalisCoefs& c)
    {
        const double span = c.mLFOUpper - c.mLFOLower;
        // Blocks per period are span/rise up plus span/(-fall) down. With the default packet,
        // 1.4/0.0023665 ≈ 591.6 plus 1.4/0.0018594 ≈ 752.9 gives ≈ 1344.5 blocks, and 2756.25 /
        // 1344.5 ≈ 2.05 Hz.
        return c.mBlockRate / (span / c.mLFORise + span / -c.mLFOFall);
    }

    QVRHost::EffectInstance mInstance;
};
} // namespace

TEST_F(Phaser, TheDefaultPacketAt44k)
{
    const SUndalisCoefs c = Coefs();
    EXPECT_NEAR(c.mLFODepth, 8.075f, 1e-4f);
    EXPECT_NEAR(c.mLFOOffset, 5.4725f, 1e-4f);
    EXPECT_NEAR(c.mLFOUpper, 1.2f, 1e-6f);
    EXPECT_NEAR(c.mLFOLower, -0.2f, 1e-6f);
    EXPECT_NEAR(c.mLFORise, 0.0023665f, 1e-6f);
    EXPECT_NEAR(c.mLFOFall, -0.0018594f, 1e-6f);
    EXPECT_NEAR(LFORate(c), 2.05, 1e-3);
    // Chorus mode gives -4 dB dry. Wet is 0.81450625 times that, ≈ 0.51392.
    EXPECT_FLOAT_EQ(c.mDryGain, 0.63095737f);
    EXPECT_NEAR(c.mWetGain, 0.51392f, 1e-5f);
    EXPECT_EQ(c.mInputChannels, 2);
    // 0.29100 is the 15 kHz shelf coefficient hs. The next two are 0.25 hs + 0.75 = 0.82275 and
    // 0.75 hs + 0.25 = 0.46825.
    EXPECT_NEAR(c.mFilter[0][0], 0.29100f, 1e-5f);
    EXPECT_NEAR(c.mFilter[0][1], 0.82275f, 1e-5f);
    EXPECT_NEAR(c.mFilter[0][2], 0.46825f, 1e-5f);
    // A 14 Hz lamp lag at the block rate of 44100 / 16 = 2756.25 Hz.
    EXPECT_NEAR(c.mLampLagA, 1.0 - std::exp(-2.0 * 3.141592653589793 * 14.0 / (44100.0 / 16.0)), 1e-6);
}

TEST_F(Phaser, TheObjectsPacketIsTheOneTypedFromItsSettings)
{
    // The parameter object's own leak, wet scale and levels: the whole packet against the typed one.
    auto want = std::make_unique<SUndalisCoefs>();
    for (float rate : {0.0f, 3.5f, 7.0f, 10.0f})
    {
        SetRate(rate);
        const SUndalisCoefs got = Coefs();
        Undalis::SUndalisValues v;
        v.mRate = rate;
        UndalisTest::MakeTypedPacket(*want, v, 44100.0f, true);
        const auto* g = reinterpret_cast<const float*>(&got);
        const auto* w = reinterpret_cast<const float*>(want.get());
        // The leading 29 floats are compared one by one, skipping field 22. The tolerance max(1,
        // |w|) makes it absolute below 1 and relative above.
        for (int field = 0; field < 29; ++field)
        {
            if (field == 22)
                continue;
            EXPECT_NEAR(g[field], w[field], 1e-6f * std::max(1.0f, std::fabs(w[field])))
                << rate << " field " << field;
        }
        EXPECT_EQ(got.mInputChannels, 2);
        float worst = 0.0f;
        for (int r = 0; r < 257; ++r)
            for (int c = 0; c < 4; ++c)
                worst = std::max(worst, std::fabs(got.mTable[r][c] - want->mTable[r][c]));
        EXPECT_LT(worst, 1e-6f) << rate;
    }
}

TEST_F(Phaser, TheLFORateAcrossTheRateKnob)
{
    const float knob[5] = {0.0f, 2.0f, 5.0f, 8.0f, 10.0f};
    // These are the speed taper's points at knob / 10, so each knob lands exactly on a listed Hz.
    const double hz[5] = {1.0, 1.7, 2.4, 3.8, 8.6};
    for (int i = 0; i < 5; ++i)
    {
        SetRate(knob[i]);
        EXPECT_NEAR(LFORate(Coefs()), hz[i], 0.002 * hz[i]) << knob[i];
    }
}

TEST_F(Phaser, AQuarterNoteAt120GivesTwoHertzAndMovesRate)
{
    SetSync(6); // Quarter Note
    // A quarter note at 120 BPM is 2 Hz. That falls between the rate-to-knob points 1.7 → 0.2 and
    // 2.4 → 0.5, so (2 - 1.7) / 0.7 × 0.3 + 0.2 = 0.32857, shown as knob 3.2857.
    EXPECT_NEAR(Rate(), 3.28571f, 1e-4f);
    EXPECT_NEAR(LFORate(Coefs()), 2.0, 2e-3);
    // A 16th triplet is 12 Hz at this tempo. It clamps to knob 10, and the LFO runs at the 8.6 Hz
    // top.
    SetSync(13); // 16th Triplet: 12 Hz is above the top rate
    EXPECT_NEAR(Rate(), 10.0f, 1e-5f);
    EXPECT_NEAR(LFORate(Coefs()), 8.6, 0.01);
}

TEST_F(Phaser, MovingRateTurnsSyncOffAndOffRestoresTheRateLastSetFromOutside)
{
    SetRate(7.0f);
    SetSync(6);
    EXPECT_EQ(Sync(), 6);
    SetRate(6.0f);
    EXPECT_EQ(Sync(), 0);
    EXPECT_FLOAT_EQ(Rate(), 6.0f);
    SetSync(9);
    EXPECT_NE(Rate(), 6.0f);
    SetSync(0);
    EXPECT_NEAR(Rate(), 6.0f, 1e-5f);
}

TEST_F(Phaser, SyncOffOnAFreshInstanceRestoresTheDefaultRateNotTheMinimum)
{
    SetSync(6);
    SetSync(0);
    // With no outside Rate yet, Sync off falls back to the default 3.5, not to 0.
    EXPECT_NEAR(Rate(), 3.5f, 1e-5f);
}

TEST_F(Phaser, ANewTempoReSyncsAndSendsThePacketAtOnce)
{
    SetSync(6);
    mInstance.GenerateCoefficients();
    const uint32_t posts = mInstance.Host().Controller().Packets().PostCount(Undalis::cPortCoefs);
    // At 90 BPM the quarter note becomes 1.5 Hz. TimerWakeup polls the tempo, re-syncs Rate and
    // must post a packet during that same call.
    mInstance.Host().Transport().SetTempo(90.0);
    EXPECT_EQ(Object().TimerWakeup(), QVR_SUCCESS);
    EXPECT_FLOAT_EQ(Object().Tempo(), 90.0f);
    EXPECT_GT(mInstance.Host().Controller().Packets().PostCount(Undalis::cPortCoefs), posts);
    // 1.5 Hz lies below the rate-to-knob table's second point: knob (1.5 - 1) / 0.7 x 0.2.
    EXPECT_NEAR(Rate(), 10.0f * 0.2f * 0.5f / 0.7f, 1e-4f);
    const uint32_t after = mInstance.Host().Controller().Packets().PostCount(Undalis::cPortCoefs);
    // An unchanged tempo must neither re-sync nor post.
    Object().TimerWakeup(); // the same tempo again: nothing happens
    EXPECT_EQ(mInstance.Host().Controller().Packets().PostCount(Undalis::cPortCoefs), after);
}

TEST(UndalisHandlers, WithoutItsParametersTheCoefficientHandlerRefuses)
{
    // The object is made without an instance, so the coefficient handler has no parameters. It
    // must return the null-object error and leave the packet empty. AddRef and Release balance the
    // reference count.
    IYCBUnknown* made = Undalis::Undalis_Parameters::Create();
    made->AddRef();
    auto* object =
        dynamic_cast<Undalis::Undalis_Parameters*>(static_cast<QVR_IYCBEffectParameters_V4*>(made));
    QVR_CPacket packet(Undalis::cPortCoefs);
    EXPECT_EQ(object->UndalisCoefs_ProcessFunction(packet), QVR_ERROR_NULL_OBJECT);
    EXPECT_EQ(packet.mSize, 0u);
    made->Release();
}

TEST_F(Phaser, TheStateStartsFromTheLastPacketsAndRefusesAWrongSize)
{
    // The 0xAB fill shows which bytes ResetFieldData writes; the expected values must replace it.
    std::vector<uint8_t> block(sizeof(Undalis::SUndalisState), 0xAB);
    ASSERT_EQ(
        Object().ResetFieldData(Undalis::kFieldState, block.data(), static_cast<uint32_t>(block.size())),
        QVR_SUCCESS);
    Undalis::SUndalisState state;
    std::memcpy(&state, block.data(), sizeof(state));
    EXPECT_FLOAT_EQ(state.mVolume, 1.0f);
    // 1 - 0.1^(1 / (44100 × 0.04 / 16)) = 1 - 0.1^(1/110.25) ≈ 0.020668.
    EXPECT_NEAR(state.mVolumeFactor, 0.020668f, 1e-5f);
    EXPECT_NEAR(state.mLFOStep, 0.0023665f, 1e-6f);
    EXPECT_NEAR(state.mFilters[0].mA1, 0.29100f, 1e-5f);
    EXPECT_EQ(state.mFilters[0].mA0, 1.0f);
    EXPECT_EQ(state.mFilters[0].mB0Factor, 0.0f);
    EXPECT_EQ(state.mLFOPosition, 0.0f);
    EXPECT_FLOAT_EQ(state.mLampLookup.mIndexScale, 255.0f / 18.0f);

    std::vector<uint8_t> small(100, 0xAB);
    // A 100-byte block is refused, and the buffer is left with every byte still 0xAB.
    EXPECT_EQ(Object().ResetFieldData(Undalis::kFieldState, small.data(), 100), QVR_ERROR_INVALID_ARGUMENT);
    for (uint8_t byte : small)
        ASSERT_EQ(byte, 0xAB);
}
