// The compressor's parameter object: its parameters, the packets its handlers post, the private blocks it
// fills and its settings, in the stand-in host.
#include "DorrickInstance.h"

#include "QVRHost_ChunkRecord.h"
#include "QVR_CPacket.h"
#include "QVR_CString.h"
#include "QVR_Results.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

namespace
{
using DorrickTest::Instance;
using namespace Dorrick;

// Turns decibels into an amplitude ratio, e.g. 20 dB gives 10.0 and -2 dB gives about 0.794, the
// same units the packets hold.
double Gain(double dB)
{
    return std::pow(10.0, dB / 20.0);
}

constexpr auto cDiscrete = QVR_eParameterType_Discrete;
constexpr auto cContinuous = QVR_eParameterType_Continuous;

// Opens a fresh instance before each test; the ASSERT in SetUp ends the test before its body runs
// if Open fails.
class OpenCompressor : public ::testing::Test
{
  protected:
    void SetUp() override { ASSERT_EQ(mCompressor.Open(), 0); }
    Instance mCompressor;
};

TEST_F(OpenCompressor, TheParametersComeInOrderWithTheirNamesStepsAndDefaultTexts)
{
    Dorrick_Parameters& object = mCompressor.Object();
    QVRTest::ExpectParameters(object, {{"MasterBypassID", "Master Bypass", 2, "Off", true, cDiscrete},
                                       {"Sust", "Sustain", 101, "0.0", true, cContinuous},
                                       {"Levl", "Level", 101, "5.0", true, cContinuous},
                                       {"LIns", "Line/Instrument", 2, "Line", false, cDiscrete},
                                       {"InpG", "Input Trim", 101, "0.0 dB", true, cContinuous},
                                       {"OutG", "Output Trim", 101, "0.0 dB", true, cContinuous},
                                       {"Mix", "Mix", 101, "100%", true, cContinuous}});
    // The trims run from -20 to +12 dB.
    QVR_CString text;
    // Normalized 0.0 and 1.0 are the two ends of each trim's range, so their texts show the range
    // itself.
    object.GetParameterStringFromValue("InpG", 0.0, &text, 31);
    EXPECT_STREQ(text.CString(), "-20.0 dB");
    object.GetParameterStringFromValue("OutG", 1.0, &text, 31);
    EXPECT_STREQ(text.CString(), "12.0 dB");
}

TEST_F(OpenCompressor, OpeningPostsEveryPacketOnTheDefaults)
{
    // Opening has posted every packet once. Sustain 0 gives an OTA gain of -2 dB, the default Line
    // gives -20 dB in and +20 dB out, and a Level of 5.0 is posted as 0.5. At 44.1 kHz the filters
    // packet asks for 4x oversampling.
    EXPECT_EQ(mCompressor.Latest<int32_t>(kFieldMasterBypass), 0);
    const SDorrickSustain s = mCompressor.Sustain();
    EXPECT_EQ(s.mKnob, 0.0f);
    EXPECT_NEAR(s.mOTAGain, Gain(-2), 1e-6);
    EXPECT_EQ(s.mSampleRate, 44100.0);
    const SDorrickGain g = mCompressor.Gain();
    EXPECT_FLOAT_EQ(g.mInputGain, 0.1f); // "Line"
    EXPECT_FLOAT_EQ(g.mOutputGain, 10.0f);
    EXPECT_FLOAT_EQ(g.mLevel, 0.5f);
    EXPECT_EQ(g.mMix, 1.0f);
    EXPECT_EQ(mCompressor.Filters().mOversampling, 4);
}

TEST_F(OpenCompressor, ChangesReachTheirPacketsAndTheFiltersAreBuiltOnce)
{
    // The filters depend only on the rate, so only the one post made while opening is expected.
    // The count is checked again after every update below.
    const uint32_t filtersPosted = mCompressor.Posts(kFieldFilters);
    EXPECT_EQ(filtersPosted, 1u);

    // Sustain at its top raises the OTA gain to +23 dB and lowers the threshold to -25 dB.
    ASSERT_EQ(mCompressor.Update("Sust", 1.0), 0);
    EXPECT_NEAR(mCompressor.Sustain().mOTAGain, Gain(23), 1e-5);
    EXPECT_NEAR(mCompressor.Sustain().mThreshold, Gain(-25), 1e-6);

    // Instrument level swaps the trims' base to -10 dB in (0.316) and +10 dB out (3.162).
    ASSERT_EQ(mCompressor.Update("LIns", 0.0), 0); // "Instrument"
    EXPECT_NEAR(mCompressor.Gain().mInputGain, 0.31622777, 1e-6);
    EXPECT_NEAR(mCompressor.Gain().mOutputGain, 3.1622777, 1e-6);
    ASSERT_EQ(mCompressor.Update("Mix", 0.25), 0);
    EXPECT_FLOAT_EQ(mCompressor.Gain().mMix, 0.25f);
    ASSERT_EQ(mCompressor.Update("MasterBypassID", 1.0), 0);
    EXPECT_EQ(mCompressor.Latest<int32_t>(kFieldMasterBypass), 1);

    EXPECT_EQ(mCompressor.Posts(kFieldFilters), filtersPosted);
}

TEST(DorrickInstances, AfterOneCompressorIsDestroyedAnotherStillCompresses)
{
    auto first = std::make_unique<Instance>();
    Instance second;
    ASSERT_EQ(first->Open(), 0);
    ASSERT_EQ(second.Open(), 0);
    // The first instance is destroyed before the second posts anything, so the second's handlers
    // must not depend on it. The release taper at Sustain 1 falls to a tenth over half a second:
    // 0.1^(1/22050) per sample at 44.1 kHz.
    first.reset();
    ASSERT_EQ(second.Update("Sust", 1.0), 0);
    EXPECT_NEAR(second.Sustain().mOTAGain, Gain(23), 1e-5);
    EXPECT_NEAR(second.Sustain().mRelease, std::pow(0.1, 1.0 / (0.5 * 44100.0)), 1e-6);
}

/** A parameter object made by the create procedure but never initialised (no parameters, no controller). */
struct BareObject
{
    // The object made by Create is reached through the V4 interface and then cast down. The AddRef
    // here is matched by the Release in the destructor.
    BareObject()
        : object(dynamic_cast<Dorrick_Parameters*>(
              static_cast<QVR_IYCBEffectParameters_V4*>(Dorrick_Parameters::Create())))
    {
        object->AddRef();
    }
    ~BareObject() { object->Release(); }
    Dorrick_Parameters* object;
};

TEST(DorrickHandlers, WithoutTheirParametersTheHandlersWriteNothingAndSayWhy)
{
    BareObject bare;
    QVR_CPacket packet(kFieldSustain);
    // With no parameters the Sustain and Gain handlers fail with a null-object error and leave the
    // packet empty. The filters handler needs only the rate and fills its whole packet.
    EXPECT_EQ(bare.object->CoefSustain_ProcessFunction(packet), QVR_ERROR_NULL_OBJECT);
    EXPECT_EQ(bare.object->CoefGain_ProcessFunction(packet), QVR_ERROR_NULL_OBJECT);
    EXPECT_EQ(packet.mSize, 0u);
    EXPECT_EQ(bare.object->CoefFilters_ProcessFunction(packet), QVR_SUCCESS);
    EXPECT_EQ(packet.mSize, sizeof(SDorrickFilters));
}

TEST(DorrickReset, BeforeAnyPacketTheStateStartsOnTheDefaults)
{
    BareObject bare;
    auto state = std::make_unique<SDorrickState>();
    // No packet has been posted yet, so the reset seeds the state from the same defaults that
    // opening posts. It also marks the OTA lookup as set.
    ASSERT_EQ(bare.object->ResetFieldData(kFieldState, state.get(), cStateBytes), 0);
    EXPECT_NEAR(state->mOTAGain.mValue, Gain(-2), 1e-6);
    EXPECT_FLOAT_EQ(state->mLevel.mValue, 0.5f);
    EXPECT_FLOAT_EQ(state->mInputGain.mValue, 0.1f);
    EXPECT_FLOAT_EQ(state->mOutputGain.mValue, 10.0f);
    EXPECT_EQ(state->mDry, 0.0f);
    EXPECT_EQ(state->mOTALookup.mIsSet, 1);
}

TEST_F(OpenCompressor, AResetStartsOnTheLastPacketsSettings)
{
    ASSERT_EQ(mCompressor.Update("Sust", 1.0), 0);
    ASSERT_EQ(mCompressor.Update("Mix", 0.5), 0);
    ASSERT_EQ(mCompressor.Update("Levl", 0.8), 0);
    auto state = std::make_unique<SDorrickState>();
    // The reset seeds from the last posted packets. With Mix at 0.5 the dry weight, 1 - Mix, also
    // starts at 0.5.
    ASSERT_EQ(mCompressor.Object().ResetFieldData(kFieldState, state.get(), cStateBytes), 0);
    EXPECT_NEAR(state->mOTAGain.mValue, Gain(23), 1e-5);
    EXPECT_FLOAT_EQ(state->mDry, 0.5f);
    EXPECT_FLOAT_EQ(state->mLevel.mValue, 0.8f);
}

TEST(DorrickReset, ABlockOfTheWrongSizeOrNoBlockIsRefusedUntouched)
{
    Instance compressor(176400.0f);
    ASSERT_EQ(compressor.Open(), 0);
    const Dorrick_Parameters& object = compressor.Object();
    // The block is filled with a fixed byte so that comparing it with its copy shows any write.
    std::vector<uint8_t> block(cStateBytes + 4, 0x5a);
    const std::vector<uint8_t> before = block;
    // A size mismatch in either direction is refused with an invalid-argument error, and a null
    // block with a null-argument error. None of these refusals writes to the block.
    EXPECT_EQ(object.ResetFieldData(kFieldState, block.data(), cStateBytes + 4), QVR_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(object.ResetFieldData(kFieldUpDown, block.data(), cUpDownBytes - 1),
              QVR_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(block, before);
    EXPECT_EQ(object.ResetFieldData(kFieldState, nullptr, cStateBytes), QVR_ERROR_NULL_ARGUMENT);
    EXPECT_EQ(object.ResetFieldData(kFieldUpDown, nullptr, cUpDownBytes), QVR_ERROR_NULL_ARGUMENT);
    // At 176.4 kHz nothing is resampled: the sampler block is left as it is.
    EXPECT_EQ(object.ResetFieldData(kFieldUpDown, block.data(), cUpDownBytes), 0);
    EXPECT_EQ(block, before);
}

// A saved chunk compares equal to the active settings and unequal after Sustain moves. Restoring
// it brings Sustain back.
TEST_F(OpenCompressor, SettingsComeBackExactlyAndCompareEqual)
{
    ASSERT_EQ(mCompressor.Update("Sust", 0.37), 0);
    ASSERT_EQ(mCompressor.Update("OutG", 0.81), 0);
    QVRHost::ChunkRecord saved;
    ASSERT_EQ(mCompressor.Host().SaveChunk(0x656C636B, &saved), 0); // 'elck'
    uint8_t equal = 0;
    EXPECT_EQ(mCompressor.Object().CompareActiveChunk(saved.Get(), &equal), 0);
    EXPECT_EQ(equal, 1);

    double sustain = 0.0;
    ASSERT_EQ(mCompressor.Update("Sust", 0.9), 0);
    EXPECT_EQ(mCompressor.Object().CompareActiveChunk(saved.Get(), &equal), 0);
    EXPECT_EQ(equal, 0);
    ASSERT_EQ(mCompressor.Host().RestoreChunk(saved), 0);
    mCompressor.Host().RunMainLoop(); // the restored values come back through the host's automation
    mCompressor.Object().GetParameterNormalizedValue("Sust", &sustain);
    // Exact equality: the restored value must be the saved 0.37 bit for bit, not just close to it.
    EXPECT_EQ(sustain, 0.37);
}
} // namespace
