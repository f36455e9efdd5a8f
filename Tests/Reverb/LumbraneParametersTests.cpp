// The multi-type reverb's parameter object in the stand-in host: its parameters, the packets it posts for
// the room types and knobs, the double-buffered offset tables, and the private blocks it fills.
#include "LumbraneInstance.h"

#include "Lumbrane_Controls.h"
#include "Reverb_RoomTypes.h"

#include "QVR_CPacket.h"
#include "QVR_CStateTaperDelegate.h"
#include "QVR_CString.h"
#include "QVR_Results.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using LumbraneTest::Instance;
using LumbraneTest::OpenInstance;
using Reverb::SLumbraneCoefs;
namespace ID = Reverb::LumbraneID;

// ---- Parameters ----------------------------------------------------------------------------------------

struct ParameterCase
{
    const char* id;
    const char* name;
    int32_t steps;
    const char* defaultText;
    QVR_EParameterType kind;
};

TEST_F(OpenInstance, SixParametersInOrderWithNamesStepsKindsAndDefaultTexts)
{
    const ParameterCase cases[] = {
        {"MasterBypassID", "Master Bypass", 2, "Off", QVR_eParameterType_Discrete},
        {"Dcay", "Decay", 101, "5.0", QVR_eParameterType_Continuous},
        {"Tone", "Tone", 101, "5.0", QVR_eParameterType_Continuous},
        {"RMix", "Mix", 101, "5.0", QVR_eParameterType_Continuous},
        {"Type", "Type", 25, "Medium Room", QVR_eParameterType_Discrete},
        {"PDly", "PreDelay", 200, "0 ms", QVR_eParameterType_Continuous},
    };
    int32_t count = 0;
    ASSERT_EQ(mReverb.Object().GetNumberOfParameters(&count), 0);
    // The loop below indexes cases by i up to count, so this assertion is what keeps it inside the
    // six-entry array.
    ASSERT_EQ(count, 6);
    for (int32_t i = 0; i < count; ++i)
    {
        const ParameterCase& c = cases[i];
        QVR_IParameter& p = mReverb.Parameter(c.id);
        int32_t index = -1;
        // The result of GetParameterIndex is not checked; index starts at -1, so a lookup that
        // leaves it untouched still fails the comparison with i.
        mReverb.Object().GetParameterIndex(c.id, &index);
        EXPECT_EQ(index, i);
        EXPECT_STREQ(p.Name().CString(), c.name);
        EXPECT_EQ(p.GetNumberOfSteps(), static_cast<uint32_t>(c.steps)) << c.id;
        EXPECT_EQ(p.GetType(), c.kind) << c.id;
        EXPECT_TRUE(p.Automatable()) << c.id;
        QVR_CString text;
        // Asserted, so that a failed read stops the case before an unfilled text is compared with
        // the default.
        ASSERT_TRUE(p.GetValueString(&text));
        EXPECT_STREQ(text.CString(), c.defaultText) << c.id;
    }
    QVR_CString shortName;
    // With Type at 13, the value string is asked for at most six characters, which the parameter
    // shortens to "Cncert" rather than cutting the full name.
    mReverb.SetType(13);
    ASSERT_TRUE(mReverb.Parameter(ID::cType).GetValueString(6, &shortName));
    EXPECT_STREQ(shortName.CString(), "Cncert");
}

// ---- Worked values ---------------------------------------------------------------------------------------

struct Knobs
{
    // A case such as {cStudio} sets only the type, so every other knob stays at 5, 5, 5 and 0 ms
    // pre-delay.
    int type = Reverb::cLumbraneDefaultType;
    float decay = 5.0f, tone = 5.0f, mix = 5.0f, preDelay = 0.0f;
};

struct WorkedCase
{
    const char* name;
    Knobs knobs;
    // The check gets both the parameter object and the packet, so a case can test either the
    // derived controls or the words posted to the host.
    std::function<void(const Reverb::Lumbrane_Parameters&, const SLumbraneCoefs&)> check;
};

// GoogleTest prints a parameter this way in test names and failure messages instead of dumping the
// struct's bytes, which include a std::function.
void PrintTo(const WorkedCase& c, std::ostream* os)
{
    *os << c.name;
}

class WorkedValues : public ::testing::TestWithParam<WorkedCase>
{
};

TEST_P(WorkedValues, ThePacketHoldsThem)
{
    Instance reverb;
    ASSERT_EQ(reverb.Open(), 0);
    const Knobs& k = GetParam().knobs;
    // All five settings are applied before the check runs, so the packet it sees reflects every
    // knob of the case.
    reverb.SetType(k.type);
    reverb.Set(ID::cDecay, k.decay);
    reverb.Set(ID::cTone, k.tone);
    reverb.Set(ID::cMix, k.mix);
    reverb.Set(ID::cPreDelay, k.preDelay);
    GetParam().check(reverb.Object(), reverb.Coefs());
}

constexpr int cStudio = 1, cMediumRoom = 6, cCathedral = 16, cSmallPlate = 18, cMediumPlate = 19,
              cLargePlate = 20;

// Exact equality is used because the three mix cases expect whole values. Mix 0 gives dry 1, wet
// 0; mix 5 gives 1, 1; mix 10 gives 0, 1.
void Levels(const SLumbraneCoefs& k, float dry, float wet)
{
    EXPECT_EQ(k.mDry, dry);
    EXPECT_EQ(k.mWet, wet);
}

INSTANTIATE_TEST_SUITE_P(
    Lumbrane, WorkedValues,
    ::testing::Values(
        WorkedCase{"StudioScaleAndDoubledStage3",
                   {cStudio},
                   [](const auto& p, const SLumbraneCoefs& k)
                   {
                       // The scale comes from the room's controls. The 1e-4 tolerance covers
                       // single-precision rounding of the expected 0.2287.
                       EXPECT_NEAR(Reverb::LumbraneScale(p.Controls()), 0.2287, 1e-4);
                       EXPECT_EQ(Reverb::WordInt(k, 10), 61); // 67u = 15.3, doubled twice
                       EXPECT_EQ(Reverb::WordInt(k, 13), 157);
                       EXPECT_EQ(Reverb::WordInt(k, 14), 133);
                   }},
        WorkedCase{"CathedralLastEarlyTapAtPreDelay200",
                   {cCathedral, 5.0f, 5.0f, 5.0f, 200.0f},
                   [](const auto& p, const SLumbraneCoefs& k)
                   {
                       // At pre-delay 200 ms the cathedral's scale is expected near 1.0884.
                       EXPECT_NEAR(Reverb::LumbraneScale(p.Controls()), 1.0884, 1e-4);
                       // Word 79 is read as an integer, the last early-tap length that the case
                       // name points to.
                       EXPECT_EQ(Reverb::WordInt(k, 79), 32255);
                       // A nonzero fourth early-tap gain shows the tap is still used once the 200
                       // ms pre-delay has pushed it out.
                       EXPECT_NE(k.mEarlyTapGains[3], 0.0f);
                   }},
        WorkedCase{
            "Mix0", {cMediumRoom, 5.0f, 5.0f, 0.0f}, [](const auto&, const auto& k) { Levels(k, 1, 0); }},
        WorkedCase{
            "Mix5", {cMediumRoom, 5.0f, 5.0f, 5.0f}, [](const auto&, const auto& k) { Levels(k, 1, 1); }},
        WorkedCase{
            "Mix10", {cMediumRoom, 5.0f, 5.0f, 10.0f}, [](const auto&, const auto& k) { Levels(k, 0, 1); }},
        WorkedCase{"Decay0Halves",
                   {cMediumRoom, 0.0f},
                   [](const auto& p, const auto&) { EXPECT_FLOAT_EQ(p.Controls().mDecayTime, 0.55f); }},
        WorkedCase{"Decay5Keeps",
                   {cMediumRoom, 5.0f},
                   [](const auto& p, const auto&) { EXPECT_FLOAT_EQ(p.Controls().mDecayTime, 1.1f); }},
        WorkedCase{"Decay10Doubles",
                   {cMediumRoom, 10.0f},
                   [](const auto& p, const auto&) { EXPECT_FLOAT_EQ(p.Controls().mDecayTime, 2.2f); }},
        WorkedCase{"Tone0Halves",
                   {cMediumRoom, 5.0f, 0.0f},
                   [](const auto& p, const auto&)
                   {
                       // Tone scales both cutoffs by the same factor as Decay scales the time:
                       // 6600 and 3200 at tone 5, halved to 3300 and 1600 at tone 0, doubled to
                       // 13200 and 6400 at tone 10.
                       EXPECT_FLOAT_EQ(p.Controls().mOutputCutoff, 3300.0f);
                       EXPECT_FLOAT_EQ(p.Controls().mTankCutoff, 1600.0f);
                   }},
        WorkedCase{"Tone5Keeps",
                   {cMediumRoom, 5.0f, 5.0f},
                   [](const auto& p, const auto&)
                   {
                       EXPECT_FLOAT_EQ(p.Controls().mOutputCutoff, 6600.0f);
                       EXPECT_FLOAT_EQ(p.Controls().mTankCutoff, 3200.0f);
                   }},
        WorkedCase{"Tone10Doubles",
                   {cMediumRoom, 5.0f, 10.0f},
                   [](const auto& p, const auto&)
                   {
                       EXPECT_FLOAT_EQ(p.Controls().mOutputCutoff, 13200.0f);
                       EXPECT_FLOAT_EQ(p.Controls().mTankCutoff, 6400.0f);
                   }},
        WorkedCase{"PreDelay200AddsToPreDelayAndReflectionOffset",
                   {17, 5.0f, 5.0f, 5.0f, 200.0f},
                   [](const auto& p, const auto&)
                   {
                       // The knob's 200 ms arrives as 0.2 s and is added to both of room 17's own
                       // times, 0.0408 and 0.0126.
                       EXPECT_FLOAT_EQ(p.Controls().mPreDelay, 0.0408f + 0.2f);
                       EXPECT_FLOAT_EQ(p.Controls().mReflectionOffset, 0.2f + 0.0126f);
                   }},
        WorkedCase{"MediumPlateReflectionsOff",
                   {cMediumPlate},
                   [](const auto&, const SLumbraneCoefs& k)
                   {
                       // Each of the plate rooms checked here must post every reflection gain as
                       // exactly zero.
                       for (float g : k.mReflectionGains)
                           EXPECT_EQ(g, 0.0f);
                   }},
        WorkedCase{"LargePlateReflectionsOff",
                   {cLargePlate},
                   [](const auto&, const SLumbraneCoefs& k)
                   {
                       for (float g : k.mReflectionGains)
                           EXPECT_EQ(g, 0.0f);
                   }},
        WorkedCase{"Minus288DbIsTenToTheMinus14Point4",
                   {cSmallPlate},
                   [](const auto&, const SLumbraneCoefs& k)
                   {
                       // A level of -288 dB turns into a gain as 10^(-288/20) = 10^-14.4. It is
                       // multiplied by the same 0.631 as gain 0, whose level is -1.2 dB.
                       for (int i = 2; i < 6; ++i)
                           EXPECT_FLOAT_EQ(k.mReflectionGains[i],
                                           static_cast<float>(std::pow(10.0, -14.4) * 0.631f));
                       EXPECT_FLOAT_EQ(k.mReflectionGains[0],
                                       static_cast<float>(std::pow(10.0, -1.2 / 20) * 0.631f));
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Type guard, double buffering -------------------------------------------------------------------------

class TypeOutsideTheTable : public ::testing::TestWithParam<int>
{
};

TEST_P(TypeOutsideTheTable, SelectsEchoRoom)
{
    Instance reverb;
    ASSERT_EQ(reverb.Open(), 0);
    // The type-0 packet is kept as the reference. Moving to the cathedral first means an
    // out-of-range value must actively bring the packet back to type 0.
    reverb.SetType(0);
    const SLumbraneCoefs echoRoom = reverb.Coefs();
    reverb.SetType(cCathedral);

    // Widen the Type parameter's range so that the value from outside the table reaches the handler.
    auto& type = dynamic_cast<QVR_CParameter<int>&>(reverb.Parameter(ID::cType));
    // A taper from -1 to 25 lets both out-of-range values, 25 and -1, normalise and reach the
    // handler unclamped.
    QVR_CStateTaperDelegate<int> wide(-1, 25);
    type.SetTaperDelegate(wide, false);
    double normalized = 0.0;
    ASSERT_TRUE(type.GetNormalizedValueFromInt32(GetParam(), &normalized));
    reverb.Update(ID::cType, normalized);
    int32_t value = 0;
    ASSERT_TRUE(type.GetValueAsInt32(&value));
    // This confirms the parameter really holds the out-of-range value, so the fallback below is
    // not just the result of clamping.
    ASSERT_EQ(value, GetParam());

    // The handler is expected to treat a type outside 0..24 as index 0 rather than read past the
    // room table.
    EXPECT_EQ(reverb.Object().TypeIndex(), 0);
    const SLumbraneCoefs k = reverb.Coefs();
    // Only the bytes before mTableSelector are compared, because the selector and offset halves
    // change with every dispatch. The decay gain is checked on its own below.
    EXPECT_EQ(std::memcmp(&k, &echoRoom, offsetof(SLumbraneCoefs, mTableSelector)), 0);
    EXPECT_EQ(k.mDecayGain, echoRoom.mDecayGain);
}

INSTANTIATE_TEST_SUITE_P(Lumbrane, TypeOutsideTheTable, ::testing::Values(25, -1));

TEST_F(OpenInstance, DispatchesAlternateTheOffsetHalvesAndLeaveTheOtherHalfAlone)
{
    const SLumbraneCoefs first = mReverb.Coefs();
    // After Open one packet has been posted. It wrote half 1 and set selector 1, leaving every
    // entry of half 0 at zero.
    EXPECT_EQ(first.mTableSelector, 1);
    for (int32_t entry : first.mGatherOffsets[0])
        EXPECT_EQ(entry, 0);

    // The second dispatch writes half 0 and flips the selector to 0, leaving half 1 as the first
    // packet wrote it.
    mReverb.Set(ID::cPreDelay, 100.0f);
    const SLumbraneCoefs second = mReverb.Coefs();
    EXPECT_EQ(second.mTableSelector, 0);
    EXPECT_EQ(std::memcmp(second.mGatherOffsets[1], first.mGatherOffsets[1], sizeof first.mGatherOffsets[1]),
              0);
    // The new pre-delay changes the gather offsets, so half 0 must differ from the first packet's
    // half 1. The scatter offsets are expected to match.
    EXPECT_NE(std::memcmp(second.mGatherOffsets[0], first.mGatherOffsets[1], sizeof first.mGatherOffsets[0]),
              0);
    EXPECT_EQ(
        std::memcmp(second.mScatterOffsets[0], first.mScatterOffsets[1], sizeof first.mScatterOffsets[0]), 0);

    // Back at 0 ms the third dispatch writes half 1 again. Half 0 keeps the second packet's
    // tables, and half 1 equals the first packet's because the knobs match it again.
    mReverb.Set(ID::cPreDelay, 0.0f);
    const SLumbraneCoefs third = mReverb.Coefs();
    EXPECT_EQ(third.mTableSelector, 1);
    EXPECT_EQ(std::memcmp(third.mGatherOffsets[0], second.mGatherOffsets[0], sizeof third.mGatherOffsets[0]),
              0);
    EXPECT_EQ(std::memcmp(third.mGatherOffsets[1], first.mGatherOffsets[1], sizeof third.mGatherOffsets[1]),
              0);
}

TEST_F(OpenInstance, ARestoredChunkSetsEveryParameterAndOneDispatchRebuildsThePacket)
{
    mReverb.SetType(cCathedral);
    mReverb.Set(ID::cPreDelay, 120.0f);
    mReverb.Set(ID::cMix, 7.0f);
    const SLumbraneCoefs saved = mReverb.Coefs();
    QVRHost::ChunkRecord chunk;
    // The chunk is saved after all three changes, so restoring it must carry the type, pre-delay
    // and mix together.
    ASSERT_EQ(mReverb.Host().SaveChunk(QVR_FourCC("elck"), &chunk), 0);

    Instance other;
    ASSERT_EQ(other.Open(), 0);
    ASSERT_EQ(other.Host().RestoreChunk(chunk), 0);
    ASSERT_EQ(other.Host().RunMainLoop(), 0); // the host delivers the restored values, then generates
    const SLumbraneCoefs restored = other.Coefs();
    // Only the bytes before mTableSelector are compared, since which half is current depends on
    // how many dispatches each instance has seen. mWet is compared separately.
    EXPECT_EQ(std::memcmp(&restored, &saved, offsetof(SLumbraneCoefs, mTableSelector)), 0);
    EXPECT_EQ(restored.mWet, saved.mWet);
    uint8_t equal = 0;
    // The restored instance must report the saved chunk as equal to its active state.
    EXPECT_EQ(other.Object().CompareActiveChunk(chunk.Get(), &equal), 0);
    EXPECT_EQ(equal, 1);
}

// ---- Private blocks ---------------------------------------------------------------------------------------

TEST_F(OpenInstance, ABlockOfTheWrongSizeIsRefusedAndLeftUntouchedANullBlockToo)
{
    for (int32_t field : {Reverb::kLumbraneFieldDelayLines, Reverb::kLumbraneFieldState})
    {
        const uint32_t size = field == Reverb::kLumbraneFieldState ? Reverb::cLumbraneStateBytes
                                                                   : Reverb::cLumbraneDelayBlockBytes;
        // The buffer is four bytes short and filled with 0xAB, so any write by the refused reset
        // would show in the check after it.
        std::vector<uint8_t> small(size - 4, 0xAB);
        EXPECT_EQ(mReverb.Object().ResetFieldData(field, small.data(), size - 4), QVR_ERROR_INVALID_ARGUMENT);
        EXPECT_TRUE(std::all_of(small.begin(), small.end(), [](uint8_t b) { return b == 0xAB; }));
        // Even with the correct size, a null block is refused with its own error code.
        EXPECT_EQ(mReverb.Object().ResetFieldData(field, nullptr, size), QVR_ERROR_NULL_ARGUMENT);
    }
    // Another field is the frame's: cleared with the size given.
    std::vector<uint8_t> other(12, 0xAB);
    // Field 2 is neither the delay lines nor the state. The call clears exactly the 12 bytes given
    // and succeeds.
    EXPECT_EQ(mReverb.Object().ResetFieldData(2, other.data(), 12), 0);
    EXPECT_TRUE(std::all_of(other.begin(), other.end(), [](uint8_t b) { return b == 0; }));
}

TEST(LumbraneState, ANewStateStartsOnTheLastLevelsWithTheFamilysResamplersAndTheBypassOpen)
{
    // At 96 kHz the 2x converters are loaded, as rates below 102000 Hz use them, and the mono-in,
    // stereo-out configuration selects the mono-to-stereo mode.
    Instance reverb(96000.0f, QVR_eStemFormat_Mono, QVR_eStemFormat_Stereo);
    ASSERT_EQ(reverb.Open(), 0);
    // By the mix cases' pattern, wet is mix / 5 up to 1 and dry stays 1 below mix 5, so mix 2
    // gives wet 0.4 and dry 1.
    reverb.Set(ID::cMix, 2.0f); // wet 0.4, dry 1
    auto state = std::make_unique<Reverb::SLumbraneState>();
    // A 0x55 fill marks every byte, so any field the reset fails to write shows up in the checks
    // below.
    std::memset(state.get(), 0x55, sizeof *state);
    ASSERT_EQ(reverb.Object().ResetFieldData(Reverb::kLumbraneFieldState, state.get(), sizeof *state), 0);
    EXPECT_FLOAT_EQ(state->mWet.mCurrent, 0.4f);
    EXPECT_EQ(state->mDry.mCurrent, 1.0f);
    EXPECT_EQ(state->mWet.mCoef, 1.0f);
    EXPECT_EQ(state->mStemMode, Reverb::eLumbraneMonoToStereo);
    EXPECT_EQ(state->mSelector, 0);
    EXPECT_EQ(state->mWritePosition, 0);
    EXPECT_EQ(state->mBypass.mSmoothed, 0.0f);
    // This is 2(1 - 0.1^(1/120)); with 0.1^(1/120) ≈ 0.98100 it works out to about 0.0380.
    EXPECT_NEAR(state->mBypass.mCoefficient, 2.0 * (1.0 - std::pow(0.1, 1.0 / 120.0)), 1e-6);
    EXPECT_EQ(state->m2x.mDecimationCoefs[1].mCoefs[3], -0.10032246261835098f);          // h3
    // Interpolation entries are the decimation taps rotated by twelve and doubled: entry 0 is 2
    // h12 and entry 12 is 2 h0.
    EXPECT_EQ(state->m2x.mInterpolationCoefs[0].mCoefs[0], 2.0f * 0.02861999161541462f); // 2 h12
    EXPECT_EQ(state->m2x.mInterpolationCoefs[0].mCoefs[12], 2.0f * 0.1365593522787094f); // 2 h0
    // The second gather buffer must come back all zero despite the 0x55 fill.
    for (float v : state->mGather[1])
        ASSERT_EQ(v, 0.0f);
}

// ---- Lifetime ---------------------------------------------------------------------------------------------

TEST(LumbraneLifetime, BeforeInitialiseAndAfterUninitialiseThePacketComesFromTheMembers)
{
    // The object is made without a host and never initialised; the cast goes through the V4
    // interface to reach the concrete class.
    auto* object = dynamic_cast<Reverb::Lumbrane_Parameters*>(
        static_cast<QVR_IYCBEffectParameters_V4*>(Reverb::Lumbrane_Parameters::Create()));
    ASSERT_NE(object, nullptr);
    object->AddRef();
    QVR_CPacket packet(Reverb::cLumbranePortCoefs);
    // Even uninitialised, the handler fills a full-size packet from the object's own members.
    EXPECT_EQ(object->LumbraneCoefs_ProcessFunction(packet), 0);
    EXPECT_EQ(packet.mSize, sizeof(SLumbraneCoefs));
    // An uninitialised object reports type index 0, whereas a closed one, below, keeps the default
    // type it was opened with.
    EXPECT_EQ(object->TypeIndex(), 0);
    object->Release();

    Instance reverb;
    ASSERT_EQ(reverb.Open(), 0);
    Reverb::Lumbrane_Parameters& opened = reverb.Object();
    // The extra reference keeps the object alive after the host closes.
    opened.AddRef();
    reverb.Host().Close();
    // The parameters are gone with the manager; the handler must not reach for them.
    EXPECT_EQ(opened.LumbraneCoefs_ProcessFunction(packet), 0);
    EXPECT_EQ(opened.TypeIndex(), Reverb::cLumbraneDefaultType);
    // This drops the extra reference taken above, so the object can now go away.
    opened.Release();
}
} // namespace
