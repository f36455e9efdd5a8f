// The bucket-brigade delay's parameter object in the stand-in host: its parameters, the expanded-delay switch
// and tempo sync in its range, the packets and the private blocks.
#include "DelayInstance.h"
#include "Sarnoc_AlgContext.h"
#include "Sarnoc_Parameters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace Sarnoc;

// Drives the delay's parameter object through a host harness. Instance opens it at a given rate
// and stem format and reads back the last record posted on a coefficient field, and the fixture
// opens it before each test. The tests check the parameter list, how the expanded-delay switch and
// tempo sync change the delay, and which packets a change posts. They also check how the object
// accepts private blocks and builds its state from the latest records. Several tests call the
// host's GenerateCoefficients after a change before reading the posted records.
class Instance : public DelayTest::Instance<Sarnoc_Parameters>
{
  public:
    explicit Instance(float sampleRate = 48000.0f, QVR_EStemFormat stems = QVR_eStemFormat_Stereo)
        : DelayTest::Instance<Sarnoc_Parameters>(ID::cDelay, sampleRate, stems)
    {
    }
    // Reads the last record posted on each coefficient field.
    SSarnocCoefsMixGain MixGain() { return Latest<SSarnocCoefsMixGain>(kFieldCoefsMixGain); }
    SSarnocCoefsChorusNoise Chorus() { return Latest<SSarnocCoefsChorusNoise>(kFieldCoefsChorusNoise); }
    SSarnocCoefsDelayTime DelayTime() { return Latest<SSarnocCoefsDelayTime>(kFieldCoefsDelayTime); }
    // Returns the display text the parameter shows for its current value.
    std::string Text(const char* id)
    {
        QVR_CString text;
        Parameter(id).GetValueString(32, &text);
        return text.CString();
    }
};

class Quintlevy : public ::testing::Test
{
  protected:
    // Open must return 0; a failed open stops the test before it uses the object.
    void SetUp() override { ASSERT_EQ(mDelay.Open(), 0); }
    Instance mDelay;
};

TEST_F(Quintlevy, TheParametersComeInOrderWithTheirNamesStepsAndDefaultTexts)
{
    constexpr auto discrete = QVR_eParameterType_Discrete;
    constexpr auto continuous = QVR_eParameterType_Continuous;
    // Entries give id, display name, step count, default text, a flag and type, in the object's
    // order.
    QVRTest::ExpectParameters(mDelay.Object(), {{"MasterBypassID", "Master Bypass", 2, "Off", true, discrete},
                                                {"Blnd", "Mix", 101, "3.5 ", true, continuous},
                                                {"Fdbk", "Feedback", 101, "6.0 ", true, continuous},
                                                {"Sync", "Sync", 14, "Off", true, discrete},
                                                {"InLv", "Input Level", 101, "5.0 ", true, continuous},
                                                {"InpG", "Input Trim", 321, "0.0 dB", true, continuous},
                                                {"OutG", "Output Trim", 321, "0.0 dB", true, continuous},
                                                {"LIns", "Line/Instrument", 2, "Line", false, discrete},
                                                {"Dpth", "Depth", 101, "3.5 ", true, continuous},
                                                {"ChVb", "Mode", 2, "Chorus", true, discrete},
                                                {"4X  ", "Expanded Delay", 2, "Off", true, discrete},
                                                {"Dly ", "Delay", 368, "260 ms", true, continuous},
                                                {"Nois", "Noise", 2, "Off", true, discrete}});
}

TEST_F(Quintlevy, ExpandedDelayQuadruplesTheDelayOnceAndQuartersItAgain)
{
    // Default 0.26 s. Expanded multiplies it by four to 1.04 s and sets 16384 stages.
    ASSERT_FLOAT_EQ(mDelay.Delay(), 0.26f);
    mDelay.SetSwitch(ID::cExpandedDelay, true);
    EXPECT_NEAR(mDelay.Delay(), 1.04f, 1e-6);
    EXPECT_EQ(mDelay.DelayTime().mStages, 16384);
    // Turning the switch on while it is already on does not multiply again.
    mDelay.SetSwitch(ID::cExpandedDelay, true);
    EXPECT_NEAR(mDelay.Delay(), 1.04f, 1e-6) << "on twice is on once";
    mDelay.SetSwitch(ID::cExpandedDelay, false);
    EXPECT_NEAR(mDelay.Delay(), 0.26f, 1e-6);
    EXPECT_EQ(mDelay.DelayTime().mStages, 4096);
}

TEST_F(Quintlevy, SyncFoldsTheDivisionIntoTheSwitchsRange)
{
    // The delay is halved to 0.25 s, shown as 250 ms. With the switch on, 0.5 s fits, and the
    // division is kept.
    mDelay.SetSync(6); // Quarter Note at 120: 0.5 s, above 0.4 s
    EXPECT_NEAR(mDelay.Delay(), 0.25f, 1e-6);
    EXPECT_EQ(mDelay.Text(ID::cDelay), "250 ms");
    mDelay.SetSwitch(ID::cExpandedDelay, true);
    EXPECT_NEAR(mDelay.Delay(), 0.5f, 1e-6);
    EXPECT_EQ(mDelay.Sync(), 6);
}

TEST_F(Quintlevy, ADelayChangeSendsTheClockAndTheOutputGainAtOnce)
{
    // Post counts taken before the change.
    const uint32_t time = mDelay.Posts(kFieldCoefsDelayTime), mix = mDelay.Posts(kFieldCoefsMixGain);
    mDelay.UpdateReal(ID::cDelay, 0.1f);
    EXPECT_EQ(mDelay.Posts(kFieldCoefsDelayTime), time + 1);
    // A delay change posts the mix/gain record too, as its delay output gain is looked up at the
    // delay's knob position.
    EXPECT_EQ(mDelay.Posts(kFieldCoefsMixGain), mix + 1);
    // 0.1 s is 4800 samples, less one 16-sample block.
    EXPECT_NEAR(mDelay.DelayTime().mBaseClock, 4096.0 / (0.1 * 48000.0 - 16.0), 1e-5);
}

TEST_F(Quintlevy, TheMasterBypassIsSentAsAValueAndSilencesTheNoise)
{
    mDelay.SetSwitch(ID::cNoise, true);
    mDelay.Host().GenerateCoefficients();
    EXPECT_NE(mDelay.Chorus().mNoiseFilter.mB0, 0.0f);
    // Serial before the bypass; the bypass change must raise it by one.
    const int32_t serial = mDelay.Chorus().mSerial;
    mDelay.SetSwitch(cDefaultMasterBypassID, true);
    mDelay.Host().GenerateCoefficients();
    // The bypass is posted as an integer field, 1 for on.
    EXPECT_EQ(mDelay.Latest<int32_t>(kFieldMasterBypass), 1);
    EXPECT_EQ(mDelay.Chorus().mNoiseFilter.mB0, 0.0f);
    EXPECT_EQ(mDelay.Chorus().mSerial, serial + 1);
}

TEST_F(Quintlevy, PrivateBlocksOfAnotherSizeAreRefusedAndNotWritten)
{
    // Four bytes more than the state, filled with a marker byte so that any write shows.
    std::vector<uint8_t> block(cSarnocStateBytes + 4, 0xAB);
    for (int32_t field : {kFieldRing, kFieldState, kFieldUpDown})
    {
        // Each private field refuses this size with an invalid-argument error and leaves the block
        // untouched at both ends.
        EXPECT_EQ(mDelay.Object().ResetFieldData(field, block.data(), static_cast<uint32_t>(block.size())),
                  QVR_ERROR_INVALID_ARGUMENT)
            << field;
        EXPECT_EQ(block[0], 0xAB);
        EXPECT_EQ(block.back(), 0xAB);
    }
    // 360 bytes is accepted for the up/down field at 48 kHz.
    std::vector<uint8_t> upDown(360, 0xAB); // the 48 kHz component's
    EXPECT_EQ(mDelay.Object().ResetFieldData(kFieldUpDown, upDown.data(), 360), 0);
    std::vector<uint8_t> ring(cSarnocRingBytes, 0xAB);
    EXPECT_EQ(mDelay.Object().ResetFieldData(kFieldRing, ring.data(), cSarnocRingBytes), 0);
    // An accepted ring block is written: a byte that held the marker is now 0.
    EXPECT_EQ(ring[12345], 0);
}

TEST_F(Quintlevy, TheStateStartsOnTheLastRecordsAndAResetKeepsTheSerialCounting)
{
    mDelay.UpdateReal(ID::cMix, 8.0f);
    mDelay.Host().GenerateCoefficients();
    // Sized in doubles so the block is 8-byte aligned before it is read as SSarnocState.
    std::vector<double> block(cSarnocStateBytes / sizeof(double)); // the host's block, 8-byte aligned
    ASSERT_EQ(mDelay.Object().ResetFieldData(kFieldState, block.data(), cSarnocStateBytes), 0);
    const auto* state = reinterpret_cast<const SSarnocState*>(block.data());
    EXPECT_EQ(state->mWetGain.mCurrent, mDelay.MixGain().mWetGain);
    EXPECT_EQ(state->mDryGain.mCurrent, mDelay.MixGain().mDryGain);
    EXPECT_EQ(state->mFeedbackGain.mCurrent, mDelay.Chorus().mFeedbackGain);
    EXPECT_EQ(state->mLowPass2.mWorking[0], mDelay.DelayTime().mLowPass2.mB0);
    // The instance is stereo, so the B mode gain is set.
    EXPECT_EQ(state->mModeGainB, 0.92779505f) << "stereo mixes the input";

    // The chorus serial after the next change is the packet count taken here plus one.
    const int32_t serial = mDelay.Object().PacketCount();
    mDelay.UpdateReal(ID::cFeedback, 2.0f);
    mDelay.Host().GenerateCoefficients();
    EXPECT_EQ(mDelay.Chorus().mSerial, serial + 1);
}
} // namespace
