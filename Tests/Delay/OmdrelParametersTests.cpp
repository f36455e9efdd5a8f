// The tape-loop echo's parameter object: its parameters, the expanded-delay switch, the records its packet
// handlers post, and the private blocks it fills, in the stand-in host.
#include "OmdrelInstance.h"

#include "Omdrel_State.h"

#include "QVR_CPacket.h"
#include "QVR_CString.h"
#include "QVR_Results.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace
{
using OmdrelTest::Instance;
using OmdrelTest::OpenInstance;
namespace ID = Omdrel::ID;

// Indices into Sync's division list. The tests use 1 as the whole note and 6 as the quarter note,
// and index 5 reads back as "Dotted Quarter". At120's expected delays fit 120 beats per minute: a
// quarter note is 0.5 s and a whole note 2.0 s.
constexpr int32_t cQuarterNote = 6, cWholeNote = 1;

// ---- Parameters ----------------------------------------------------------------------------------------

constexpr auto cDiscrete = QVR_eParameterType_Discrete;
constexpr auto cContinuous = QVR_eParameterType_Continuous;

// Each row gives ID, name, step count, default text, a flag and the parameter type. The flag is
// true for every parameter but Line/Instrument. Delay has 531 steps and Sync has 14, so both are
// checked against their full lists.
TEST_F(OpenInstance, TheParametersComeInOrderWithTheirNamesStepsAndDefaultTexts)
{
    // A reference into the fixture's instance, which stays alive for the whole test.
    Omdrel::Omdrel_Parameters& object = mEcho.Object();
    QVRTest::ExpectParameters(object, {{"MasterBypassID", "Master Bypass", 2, "Off", true, cDiscrete},
                                       {"Vol ", "Mix", 81, "3.5 ", true, cContinuous},
                                       {"LIns", "Line/Instrument", 2, "Line", false, cDiscrete},
                                       {"InpG", "Input Trim", 321, "0.0 dB", true, cContinuous},
                                       {"OutG", "Output Trim", 321, "0.0 dB", true, cContinuous},
                                       {"Sust", "Feedback", 81, "4.5 ", true, cContinuous},
                                       {"4X  ", "Expanded Delay", 2, "Off", true, cDiscrete},
                                       {"EDly", "Delay", 531, "375 ms", true, cContinuous},
                                       {"Sync", "Sync", 14, "Off", true, cDiscrete},
                                       {"Rec ", "Record Level", 101, "3.0 ", true, cContinuous},
                                       {"Wow ", "Wow/Flutter", 201, "0.35%", true, cContinuous},
                                       {"Tilt", "Head Tilt", 101, "7.0 ", true, cContinuous},
                                       {"Hiss", "Tape Hiss", 2, "Off", true, cDiscrete}});
}

TEST_F(OpenInstance, SyncShowsTheDivisionNames)
{
    QVR_CString text;
    // SetSync takes the division index, not a normalized value.
    mEcho.SetSync(5);
    mEcho.Object().GetParameterValueString(ID::cSync, &text, 31);
    EXPECT_STREQ(text.CString(), "Dotted Quarter");
}

// ---- Expanded delay ------------------------------------------------------------------------------------

using ExpandedDelay = OpenInstance;

// The default delay is 0.375 s. Turning the switch on multiplies it by four, giving 1.5 s. Turning
// it on a second time must not multiply again, which would give 6.0 s. Turning it off divides by
// four again.
TEST_F(ExpandedDelay, QuadruplesTheDelayAndQuartersItAgain)
{
    mEcho.SetSwitch(ID::cExpandedDelay, true);
    EXPECT_FLOAT_EQ(mEcho.Delay(), 1.5f);
    mEcho.SetSwitch(ID::cExpandedDelay, true); // the value it already has
    EXPECT_FLOAT_EQ(mEcho.Delay(), 1.5f);
    mEcho.SetSwitch(ID::cExpandedDelay, false);
    EXPECT_FLOAT_EQ(mEcho.Delay(), 0.375f);
}

// 0.6 s becomes 2.4 s when expanded. A 0.02 s delay set while expanded would quarter to 0.005 s,
// but the test expects 0.07 s once the switch is turned off.
TEST_F(ExpandedDelay, ARangeEndIsClampedToTheNewRange)
{
    mEcho.UpdateReal(ID::cDelay, 0.6f);
    mEcho.SetSwitch(ID::cExpandedDelay, true);
    EXPECT_FLOAT_EQ(mEcho.Delay(), 2.4f);
    mEcho.UpdateReal(ID::cDelay, 0.02f);
    mEcho.SetSwitch(ID::cExpandedDelay, false);
    EXPECT_FLOAT_EQ(mEcho.Delay(), 0.07f);
}

// Any normalized value above zero counts as on. 0.3, 0.6, 0.9 and 0.5 all leave 1.5 s, so only the
// first step away from zero rescales. Sending 0.0 turns the switch off, restores 0.375 s and
// leaves LastExpanded at 0.
TEST_F(ExpandedDelay, AControllerSendingFractionsRescalesOnlyOnceAndZeroBringsItBack)
{
    for (double value : {0.3, 0.6, 0.9, 0.5})
    {
        mEcho.Update(ID::cExpandedDelay, value);
        EXPECT_FLOAT_EQ(mEcho.Delay(), 1.5f) << value;
    }
    mEcho.Update(ID::cExpandedDelay, 0.0);
    EXPECT_FLOAT_EQ(mEcho.Delay(), 0.375f);
    EXPECT_EQ(mEcho.Object().LastExpanded(), 0);
}

// One row holds the Sync division index, the switch state, and the delay in seconds the object
// must report.
struct SyncedCase
{
    int32_t division;
    bool expanded;
    float delay;
};

class SyncedExpandedDelay : public OpenInstance, public ::testing::WithParamInterface<SyncedCase>
{
};

TEST_P(SyncedExpandedDelay, FollowsTheDivisionInTheSwitchsRange)
{
    const SyncedCase c = GetParam();
    mEcho.SetSync(c.division);
    mEcho.SetSwitch(ID::cExpandedDelay, c.expanded);
    EXPECT_FLOAT_EQ(mEcho.Delay(), c.delay);
    EXPECT_EQ(mEcho.Sync(), c.division);
    // The delay in samples is the delay in seconds times 44100, the fixture's rate. For 0.5 s that
    // is 22050 samples.
    EXPECT_FLOAT_EQ(mEcho.Misc().mDelaySamples, c.delay * 44100.0f);
}

// A whole note with the switch off is expected at 0.5 s, a quarter of the 2.0 s it gives with the
// switch on.
INSTANTIATE_TEST_SUITE_P(At120, SyncedExpandedDelay,
                         ::testing::Values(SyncedCase{cQuarterNote, true, 0.5f},
                                           SyncedCase{cWholeNote, true, 2.0f},
                                           SyncedCase{cWholeNote, false, 0.5f}));

// ---- Packets -------------------------------------------------------------------------------------------

using Packets = OpenInstance;

TEST_F(Packets, ADelayChangeIsSentAtOnce)
{
    // Posts counts the records posted for a field. A delay change adds one record without any call
    // to GenerateCoefficients.
    const uint32_t posts = mEcho.Posts(Omdrel::kFieldCoefsMisc);
    mEcho.UpdateReal(ID::cDelay, 0.25f);
    EXPECT_EQ(mEcho.Posts(Omdrel::kFieldCoefsMisc), posts + 1);
    const Omdrel::SOmdrelCoefsMisc misc = mEcho.Misc();
    EXPECT_FLOAT_EQ(misc.mDelaySamples, 0.25f * 44100.0f);
    // 0.25 s at 44100 Hz is 11025 samples. mDelayLessBlock takes off 16, the block length at this
    // rate.
    EXPECT_EQ(misc.mDelayLessBlock, 11025 - 16);
}

TEST_F(Packets, TheDefaultMiscRecordGathersEveryParameter)
{
    const Omdrel::SOmdrelCoefsMisc misc = mEcho.Misc();
    // 0.3162278 is -10 dB as a linear gain, and the output's 3.1622777 on the next line is +10 dB.
    EXPECT_NEAR(misc.mInputGain, 0.3162278f, 1e-6f); // "Line" is the default
    EXPECT_NEAR(misc.mOutputGain, 3.1622777f, 1e-6f);
    EXPECT_NEAR(misc.mWetGain, 0.7577f, 1e-4f);
    EXPECT_NEAR(misc.mDryGain, 0.9326f, 1e-4f);
    EXPECT_NEAR(misc.mFeedback, 0.05495f, 1e-5f);
    EXPECT_NEAR(misc.mRecordLevel, 0.056f, 1e-4f);
    EXPECT_NEAR(misc.mWowDepth, 297.22f, 0.01f);
    EXPECT_EQ(misc.mHissGain, 0.0f);
    EXPECT_NEAR(misc.mSettleA1, -0.9972682f, 1e-6f);
    EXPECT_EQ(misc.mExpanded, 0);
    EXPECT_EQ(misc.mSampleRate, 44100.0f);
    // 0.375 s times 44100 is 16537.5 samples. The next line expects 16521, which is 16537 minus
    // 16, so the fraction is dropped before the block is taken off.
    EXPECT_FLOAT_EQ(misc.mDelaySamples, 16537.5f);
    EXPECT_EQ(misc.mDelayLessBlock, 16521);
}

// Unlike a delay change, these switch changes reach the record only after GenerateCoefficients.
// With Instrument selected, both trims sit at 1.0. With the switch expanded, mSettleA1 moves from
// -0.9972682 to -0.9994530.
TEST_F(Packets, SwitchesReachTheMiscRecord)
{
    mEcho.SetSwitch(ID::cTapeHiss, true);
    mEcho.SetSwitch(ID::cLineInstrument, false);
    mEcho.SetSwitch(ID::cExpandedDelay, true);
    ASSERT_EQ(mEcho.Host().GenerateCoefficients(), 0);
    const Omdrel::SOmdrelCoefsMisc misc = mEcho.Misc();
    EXPECT_NEAR(misc.mHissGain, 0.74f, 1e-6f);
    EXPECT_EQ(misc.mInputGain, 1.0f);
    EXPECT_EQ(misc.mOutputGain, 1.0f);
    EXPECT_EQ(misc.mExpanded, 1);
    EXPECT_NEAR(misc.mSettleA1, -0.9994530f, 1e-6f);
}

// With the bypass on, the hiss gain in the record is zero even though Tape Hiss is on. The bypass
// packet carries four bytes, with 1 in the first.
TEST_F(Packets, TheMasterBypassSilencesTheHissAndIsSentAsAValue)
{
    mEcho.SetSwitch(ID::cTapeHiss, true);
    mEcho.SetSwitch(cDefaultMasterBypassID, true);
    ASSERT_EQ(mEcho.Host().GenerateCoefficients(), 0);
    EXPECT_EQ(mEcho.Misc().mHissGain, 0.0f);
    EXPECT_EQ(mEcho.Host().LatestPacket(Omdrel::kFieldMasterBypass), (std::vector<uint8_t>{1, 0, 0, 0}));
}

// Three records are made here: the first one, the Mix change after GenerateCoefficients, and the
// Delay change, which is sent at once. Each record raises both serials by one, so both end 2 above
// the first.
TEST_F(Packets, EveryMiscRecordRaisesBothSerials)
{
    const Omdrel::SOmdrelCoefsMisc first = mEcho.Misc();
    mEcho.UpdateReal(ID::cMix, 5.0f);
    mEcho.Host().GenerateCoefficients();
    mEcho.UpdateReal(ID::cDelay, 0.2f);
    const Omdrel::SOmdrelCoefsMisc third = mEcho.Misc();
    EXPECT_EQ(third.mSerialA, first.mSerialA + 2);
    EXPECT_EQ(third.mSerialB, first.mSerialB + 2);
}

// One Head Tilt change posts exactly one record of each kind. The head-tilt record that was posted
// must match, byte for byte, the one the object keeps as LastHeadTilt.
TEST_F(Packets, HeadTiltFeedsBothRecordsAndIsKeptAsTheSeed)
{
    const uint32_t misc = mEcho.Posts(Omdrel::kFieldCoefsMisc);
    const uint32_t tilt = mEcho.Posts(Omdrel::kFieldCoefsHeadTilt);
    mEcho.UpdateReal(ID::cHeadTilt, 4.9f);
    ASSERT_EQ(mEcho.Host().GenerateCoefficients(), 0);
    EXPECT_EQ(mEcho.Posts(Omdrel::kFieldCoefsMisc), misc + 1);
    EXPECT_EQ(mEcho.Posts(Omdrel::kFieldCoefsHeadTilt), tilt + 1);

    const Omdrel::SOmdrelCoefsHeadTilt posted = mEcho.HeadTilt();
    EXPECT_EQ(std::memcmp(&posted, &mEcho.Object().LastHeadTilt(), sizeof posted), 0);
    EXPECT_NE(posted.mEQ[Omdrel::kEQ890].mB0, posted.mEQ[Omdrel::kEQ890].mB2); // no longer flat below 5
}

// ---- Private blocks ------------------------------------------------------------------------------------

TEST_F(OpenInstance, TheStateStartsOnTheLastRecords)
{
    // The block is filled with 0xA5, so any byte the call left unwritten would show. The state's
    // current values must come from LastMisc and LastHeadTilt.
    std::vector<uint8_t> block(Omdrel::cOmdrelStateBytes, 0xA5);
    ASSERT_EQ(mEcho.Object().ResetFieldData(Omdrel::kFieldState, block.data(), block.size()), 0);
    Omdrel::SOmdrelState state;
    std::memcpy(&state, block.data(), sizeof state);
    const Omdrel::Omdrel_Parameters& object = mEcho.Object();
    EXPECT_EQ(state.mWetGain.mCurrent, object.LastMisc().mWetGain);
    EXPECT_EQ(state.mInputGain.mCurrent, object.LastMisc().mInputGain);
    // An EQ's smoothed coefficients start with a1, so index 0 is compared with mA1.
    EXPECT_EQ(state.mEQ[Omdrel::kEQ70].mCoefs.mCurrent[0], object.LastHeadTilt().mEQ[Omdrel::kEQ70].mA1);
    // At 44.1 kHz the line is 131072 samples with a factor of 4, the same family RateFamily shows
    // for 48 kHz.
    EXPECT_EQ(state.mDelayLineLength, 131072);
    EXPECT_EQ(state.mOversampleFactor, 4);
    EXPECT_EQ(state.mChannelMode, 0);
    // The bytes after SOmdrelState up to cOmdrelStateBytes must come back zero.
    EXPECT_TRUE(std::all_of(block.begin() + sizeof state, block.end(), [](uint8_t b) { return b == 0; }));
}

class WrongBlockSize : public OpenInstance, public ::testing::WithParamInterface<std::pair<int32_t, uint32_t>>
{
};

TEST_P(WrongBlockSize, IsRefusedAndNotWritten)
{
    // Each case is a field id and a byte count. A wrong count must return
    // QVR_ERROR_INVALID_ARGUMENT and leave every byte at 0xA5.
    const auto [field, size] = GetParam();
    std::vector<uint8_t> block(size, 0xA5);
    EXPECT_EQ(mEcho.Object().ResetFieldData(field, block.data(), size), QVR_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(block, std::vector<uint8_t>(size, 0xA5));
}

INSTANTIATE_TEST_SUITE_P(Blocks, WrongBlockSize,
                         ::testing::Values(std::make_pair(Omdrel::kFieldState, 7495u),
                                           std::make_pair(Omdrel::kFieldState, 4096u),
                                           std::make_pair(Omdrel::kFieldState, 8000u),
                                           std::make_pair(Omdrel::kFieldUpDown, 200u),
                                           std::make_pair(Omdrel::kFieldUpDown, 120u)));

TEST_F(OpenInstance, OtherBlocksAreZeroFilled)
{
    // The delay line, the master bypass and field 11 all have their 64 bytes zeroed and succeed,
    // whatever the field.
    for (int32_t field : {int32_t(Omdrel::kFieldDelayLine), int32_t(Omdrel::kFieldMasterBypass), 11})
    {
        std::vector<uint8_t> block(64, 0xA5);
        EXPECT_EQ(mEcho.Object().ResetFieldData(field, block.data(), block.size()), 0) << field;
        EXPECT_EQ(block, std::vector<uint8_t>(64, 0)) << field;
    }
    // A null block of the right size is refused with QVR_ERROR_NULL_ARGUMENT rather than the size
    // error.
    EXPECT_EQ(mEcho.Object().ResetFieldData(Omdrel::kFieldState, nullptr, Omdrel::cOmdrelStateBytes),
              QVR_ERROR_NULL_ARGUMENT);
}

TEST(PrivateBlocks, NeedEffectInitFirst)
{
    // Create's result is cast through QVR_IYCBEffectParameters_V4 before the dynamic_cast. The
    // object never gets an effect init, so filling a private block must report
    // QVR_ERROR_NOT_INITIALIZED.
    auto* object = dynamic_cast<Omdrel::Omdrel_Parameters*>(
        static_cast<QVR_IYCBEffectParameters_V4*>(Omdrel::Omdrel_Parameters::Create()));
    // AddRef and the Release below are paired, so the reference count returns to where Create left
    // it.
    object->AddRef();
    std::vector<uint8_t> block(Omdrel::cOmdrelStateBytes, 0xA5);
    EXPECT_EQ(object->ResetFieldData(Omdrel::kFieldState, block.data(), block.size()),
              QVR_ERROR_NOT_INITIALIZED);
    object->Release();
}

struct FamilyCase
{
    float rate;
    uint32_t upDownBytes;
    int32_t delayLine;
};

class RateFamily : public ::testing::TestWithParam<FamilyCase>
{
};

TEST_P(RateFamily, ChoosesTheBlocksOfTheRatesFamily)
{
    const FamilyCase c = GetParam();
    // This fixture opens with a mono stem format. The state's mChannelMode is expected to be 2 for
    // it, where the stereo fixture shows 0.
    Instance echo(c.rate, QVR_eStemFormat_Mono);
    ASSERT_EQ(echo.Open(), 0);
    std::vector<uint8_t> upDown(c.upDownBytes, 0xA5);
    EXPECT_EQ(echo.Object().ResetFieldData(Omdrel::kFieldUpDown, upDown.data(), c.upDownBytes), 0);
    std::vector<uint8_t> block(Omdrel::cOmdrelStateBytes);
    ASSERT_EQ(echo.Object().ResetFieldData(Omdrel::kFieldState, block.data(), block.size()), 0);
    Omdrel::SOmdrelState state;
    std::memcpy(&state, block.data(), sizeof state);
    EXPECT_EQ(state.mDelayLineLength, c.delayLine);
    EXPECT_EQ(state.mChannelMode, 2);
}

INSTANTIATE_TEST_SUITE_P(Rates, RateFamily,
                         ::testing::Values(FamilyCase{48000.0f, 360, 131072},
                                           FamilyCase{51000.0f, 360, 131072},
                                           FamilyCase{51001.0f, 200, 262144},
                                           FamilyCase{96000.0f, 200, 262144},
                                           FamilyCase{192000.0f, 120, 524288}));

class UnsupportedRate : public ::testing::TestWithParam<float>
{
};

TEST_P(UnsupportedRate, IsRefusedAsNotImplemented)
{
    Instance echo(GetParam());
    EXPECT_EQ(echo.Open(), QVR_ERROR_UNIMPLEMENTED);
}

INSTANTIATE_TEST_SUITE_P(Rates, UnsupportedRate,
                         ::testing::Values(204001.0f, 250000.0f, -1.0f,
                                           std::numeric_limits<float>::infinity(),
                                           std::numeric_limits<float>::quiet_NaN()));

// ---- Teardown ------------------------------------------------------------------------------------------

TEST_F(OpenInstance, AfterUninitializeTheObjectNoLongerReachesItsParameters)
{
    // The manager deletes the parameters: what the object still answers must not come from them.
    Omdrel::Omdrel_Parameters& object = mEcho.Object();
    // Expanded delay and quarter-note sync are set first, so an answer still drawn from the
    // parameters would differ from a plain one.
    mEcho.SetSwitch(ID::cExpandedDelay, true);
    mEcho.SetSync(cQuarterNote);
    ASSERT_EQ(object.Uninitialize(), 0);

    // After Uninitialize, getDelayTime returns 0.3 unchanged, with neither the switch's factor nor
    // the sync applied.
    EXPECT_EQ(object.getDelayTime(0.3f), 0.3f);
    QVR_CPacket misc(Omdrel::kFieldCoefsMisc), headTilt(Omdrel::kFieldCoefsHeadTilt);
    // Both coefficient handlers report QVR_ERROR_NULL_OBJECT and leave the packet's size at 0.
    EXPECT_EQ(object.CoefsMisc_ProcessFunction(misc), QVR_ERROR_NULL_OBJECT);
    EXPECT_EQ(object.CoefsHeadTilt_ProcessFunction(headTilt), QVR_ERROR_NULL_OBJECT);
    EXPECT_EQ(misc.mSize, 0u);
    // A parameter update after teardown fails the same way rather than touching the switch.
    EXPECT_EQ(object.UpdateParameterNormalizedValue(ID::cExpandedDelay, 0.0, QVR_eUpdateSource_Host),
              QVR_ERROR_NULL_OBJECT);
}
} // namespace
