// The fuzz's parameter object and the category's parameters base, driven as the host drives them.
#include "GorsewickInstance.h"

#include "FrobiskPlain.h"
#include "Frobisk_CoefsCompute.h"
#include "Frobisk_Tapers.h"

#include "QVRHost_ChunkRecord.h"
#include "QVR_CPacket.h"
#include "QVR_CString.h"
#include "QVR_Results.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <string>

namespace
{
using FrobiskTest::Instance;

class OpenGorsewick : public ::testing::Test
{
  protected:
    // Opening must succeed before any test runs; the instance uses the default 44100 Hz rate with
    // mono in and out.
    void SetUp() override { ASSERT_EQ(mFuzz.Open(), 0); }
    Instance mFuzz;
};

// One expected row per parameter, compared with what the object reports for that ID.
struct ParameterCase
{
    const char* id;
    const char* name;
    const char* defaultText;
    int32_t steps;
    bool automatable;
    QVR_EParameterType type;
};

TEST_F(OpenGorsewick, HasTheCategoryAndFuzzParametersInOrder)
{
    // The order is the object's index order: the master bypass first, then the fuzz knobs, then
    // line/instrument and the two trims. Default texts are compared exactly, so the trailing space
    // in "0.0 " and "5.0 " matters.
    const ParameterCase expected[] = {
        {"MasterBypassID", "Master Bypass", "Off", 2, true, QVR_eParameterType_Discrete},
        {"Driv", "Sustain", "0.0 ", 101, true, QVR_eParameterType_Continuous},
        {"Mix", "Mix", "100%", 101, true, QVR_eParameterType_Continuous},
        {"Tone", "Tone", "5.0 ", 101, true, QVR_eParameterType_Continuous},
        {"Levl", "Volume", "5.0 ", 101, true, QVR_eParameterType_Continuous},
        {"LIns", "Line/Instrument", "Line", 2, false, QVR_eParameterType_Discrete},
        {"InpG", "Input Trim", "0.0 dB", 321, true, QVR_eParameterType_Continuous},
        {"OutG", "Output Trim", "0.0 dB", 321, true, QVR_eParameterType_Continuous},
    };
    int32_t count = 0;
    ASSERT_EQ(mFuzz.Object().GetNumberOfParameters(&count), 0);
    // ASSERT rather than EXPECT: with any other count the loop would index expected past its eight
    // rows.
    ASSERT_EQ(count, 8);
    for (int32_t i = 0; i < count; ++i)
    {
        const ParameterCase& e = expected[i];
        QVR_CString id, name, text;
        // Only the ID is looked up by index; the other getters are called with the expected ID, so
        // a wrong order shows in the ID check alone.
        mFuzz.Object().GetParameterIDFromIndex(i, &id);
        EXPECT_STREQ(id.CString(), e.id) << i;
        mFuzz.Object().GetParameterName(e.id, &name);
        EXPECT_STREQ(name.CString(), e.name);
        mFuzz.Object().GetParameterValueString(e.id, &text, 32);
        EXPECT_STREQ(text.CString(), e.defaultText) << e.id;
        int32_t steps = 0;
        mFuzz.Object().GetParameterNumberOfSteps(e.id, &steps);
        EXPECT_EQ(steps, e.steps) << e.id;
        // Starts at 2, neither 0 nor 1, so a getter that writes nothing reads as automatable and
        // fails the check for LIns.
        uint8_t automatable = 2;
        mFuzz.Object().GetParameterIsAutomatable(e.id, &automatable);
        EXPECT_EQ(automatable != 0, e.automatable) << e.id;
        QVR_EParameterType type{};
        mFuzz.Object().GetParameterType(e.id, &type);
        EXPECT_EQ(type, e.type) << e.id;
    }
}

TEST_F(OpenGorsewick, PostsItsPacketsAtTheDefaults)
{
    const auto drive = mFuzz.Latest<Frobisk::SFrobiskDriveCoefs>(Frobisk::kFieldDrive);
    // Sustain at its default of 0.
    EXPECT_FLOAT_EQ(drive.mSustainGain, 0.025118864f);
    // The bias is read as a double from its own offset, never through a cast pointer.
    const std::vector<uint8_t>& bytes = mFuzz.Host().LatestPacket(Frobisk::kFieldDrive);
    double bias = 0.0;
    std::memcpy(&bias, bytes.data() + 24, sizeof bias);
    EXPECT_EQ(bias, 0.56);

    const auto volume = mFuzz.Latest<Frobisk::SFrobiskVolumeCoefs>(Frobisk::kFieldVolume);
    EXPECT_FLOAT_EQ(volume.mLevel, 0.54f);
    EXPECT_FLOAT_EQ(volume.mInputGain, 0.31622776f); // "Line"
    // With Line on, the output gain 3.1622777 is the inverse of the input gain; switching to
    // instrument sets both to 1 in the next test.
    EXPECT_FLOAT_EQ(volume.mOutputGain, 3.1622777f);

    const auto tone = mFuzz.Latest<Frobisk::SFrobiskToneCoefs>(Frobisk::kFieldTone);
    // The tone packet is checked against the plain reference design at Tone 5 and 44100 Hz, with a
    // relative tolerance of 2e-6 per coefficient.
    const FrobiskPlain::Tone designed = FrobiskPlain::ComputeTone(5.0f, 44100.0f);
    const float got[5] = {tone.mA1, tone.mA2, tone.mB0, tone.mB1, tone.mB2};
    const float want[5] = {designed.a1, designed.a2, designed.b0, designed.b1, designed.b2};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(got[i], want[i], 2e-6f * std::fabs(want[i])) << "tone field " << i;

    // Port 3 carries the bypass as an int32 and port 4 a float that is 0 at the default Mix of
    // 100%.
    EXPECT_EQ(mFuzz.Latest<int32_t>(3), 0);
    EXPECT_EQ(mFuzz.Latest<float>(4), 0.0f);
}

TEST_F(OpenGorsewick, EachKnobRebuildsItsOwnPacket)
{
    // Post counts are taken first so each change can be shown to post only its own packet.
    const uint32_t drivePosts = mFuzz.Posts(Frobisk::kFieldDrive),
                   tonePosts = mFuzz.Posts(Frobisk::kFieldTone);
    ASSERT_EQ(mFuzz.Set(Frobisk::ID::cSustain, 10.0f), 0);
    // Sustain posts one new drive packet and no tone packet.
    EXPECT_EQ(mFuzz.Posts(Frobisk::kFieldDrive), drivePosts + 1);
    EXPECT_EQ(mFuzz.Posts(Frobisk::kFieldTone), tonePosts);
    const auto drive = mFuzz.Latest<Frobisk::SFrobiskDriveCoefs>(Frobisk::kFieldDrive);
    // At Sustain 10 the gain is exactly 1 and the bias moves from 0.56 to 0.82.
    EXPECT_EQ(drive.mSustainGain, 1.0f);
    EXPECT_EQ(drive.mBias1, 0.82);

    // Switching to instrument (0) sets both trims to exactly 1.
    ASSERT_EQ(mFuzz.Switch(Distortion::ID::cLineInstrument, false), 0);
    const auto volume = mFuzz.Latest<Frobisk::SFrobiskVolumeCoefs>(Frobisk::kFieldVolume);
    EXPECT_EQ(volume.mInputGain, 1.0f);
    EXPECT_EQ(volume.mOutputGain, 1.0f);

    ASSERT_EQ(mFuzz.Set(Distortion::ID::cMix, 0.25f), 0);
    // Mix 0.25 gives 0.75 on port 4, and 100% gave 0 at the defaults, so port 4 carries one minus
    // the mix.
    EXPECT_EQ(mFuzz.Latest<float>(4), 0.75f);
    ASSERT_EQ(mFuzz.Switch(cDefaultMasterBypassID, true), 0);
    EXPECT_EQ(mFuzz.Latest<int32_t>(3), 1);
    // The object also keeps the last bypass and dry weight it posted.
    EXPECT_EQ(mFuzz.Object().LastBypass(), 1);
    EXPECT_EQ(mFuzz.Object().LastDryWeight(), 0.75f);
}

TEST_F(OpenGorsewick, AChunkThatDiffersOnlyInTheMasterBypassComparesEqual)
{
    // The chunk saved at the defaults is the reference for both comparisons.
    QVRHost::ChunkRecord saved;
    ASSERT_EQ(mFuzz.Host().SaveChunk(QVR_CEffectParameters::csChunkID, &saved), 0);
    // Starts at 7 so an output left unwritten shows up as neither 1 nor 0.
    uint8_t equal = 7;
    ASSERT_EQ(mFuzz.Switch(cDefaultMasterBypassID, true), 0);
    ASSERT_EQ(mFuzz.Object().CompareActiveChunk(saved.Get(), &equal), 0);
    // A change in the master bypass alone still compares equal.
    EXPECT_EQ(equal, 1);
    ASSERT_EQ(mFuzz.Set(Frobisk::ID::cTone, 7.0f), 0);
    ASSERT_EQ(mFuzz.Object().CompareActiveChunk(saved.Get(), &equal), 0);
    // A changed Tone makes the chunks differ.
    EXPECT_EQ(equal, 0);
}

/** The handlers of an object the host never initialised (false), or initialised and then uninitialised. */
class Handlers : public ::testing::TestWithParam<bool>
{
};

// Each of the five coefficient handlers must answer the null-object code and leave the packet size
// at 0 when the object holds no parameters.
TEST_P(Handlers, AnswerNullObjectAndWriteNothingWithoutTheirParameters)
{
    using Object = FrobiskTest::Parameters;
    using Handler = int32_t (Object::*)(QVR_CPacket&);
    const Handler handlers[] = {&Object::CoefsDrive_ProcessFunction, &Object::CoefsTone_ProcessFunction,
                                &Object::CoefsVolume_ProcessFunction, &Object::CoefsBypass_ProcessFunction,
                                &Object::CoefsMix_ProcessFunction};
    const auto check = [&handlers](Object& object)
    {
        for (Handler handler : handlers)
        {
            QVR_CPacket packet(5);
            EXPECT_EQ((object.*handler)(packet), QVR_ERROR_NULL_OBJECT);
            EXPECT_EQ(packet.mSize, 0u);
        }
    };
    // False: the object is made through its create function, with no host and no initialisation.
    if (!GetParam())
    {
        IYCBUnknown* made = Object::Create();
        made->AddRef(); // the host takes its reference
        // Create returns IYCBUnknown; going through the V4 parameters interface first gives the
        // pointer the dynamic_cast starts from.
        check(*dynamic_cast<Object*>(static_cast<QVR_IYCBEffectParameters_V4*>(made)));
        // Drops the reference the test took.
        made->Release();
        return;
    }
    Instance fuzz;
    ASSERT_EQ(fuzz.Open(), 0);
    // Volume posts counted before uninitialising show that the handlers post nothing afterwards.
    const uint32_t posts = fuzz.Posts(Frobisk::kFieldVolume);
    fuzz.Object().Uninitialize();
    check(fuzz.Object());
    EXPECT_EQ(fuzz.Posts(Frobisk::kFieldVolume), posts);
}

INSTANTIATE_TEST_SUITE_P(Gorsewick, Handlers, ::testing::Bool());

// ---- Private blocks ------------------------------------------------------------------------------------

struct BlockCase
{
    // Rate the instance is opened at, the field reset, the size passed and the result expected.
    float rate;
    int32_t field;
    uint32_t size;
    int32_t result;
};

// Printed so a failing case names its rate, field and size.
std::ostream& operator<<(std::ostream& os, const BlockCase& c)
{
    return os << c.rate << " Hz, field " << c.field << ", " << c.size << " bytes";
}

class PrivateBlocks : public ::testing::TestWithParam<BlockCase>
{
};

TEST_P(PrivateBlocks, AreFilledOnlyAtTheirOwnSize)
{
    const BlockCase& c = GetParam();
    Instance fuzz(c.rate);
    ASSERT_EQ(fuzz.Open(), 0);
    // Eight guard bytes past the size, all 0xAB, catch writes beyond the block.
    std::vector<uint8_t> block(c.size + 8, 0xAB);
    EXPECT_EQ(fuzz.Object().ResetFieldData(c.field, block.data(), c.size), c.result);
    // A refused size must leave the whole block, guards included, untouched.
    if (c.result != QVR_SUCCESS)
    {
        for (uint8_t b : block)
            ASSERT_EQ(b, 0xAB);
    }
    for (std::size_t i = c.size; i < block.size(); ++i)
        ASSERT_EQ(block[i], 0xAB) << "written past the block";
    // A null block is refused only for the state and up-down fields; every other field answers
    // success.
    EXPECT_EQ(fuzz.Object().ResetFieldData(c.field, nullptr, c.size),
              c.field == Frobisk::kFieldState || c.field == Frobisk::kFieldUpDown ? QVR_ERROR_NULL_ARGUMENT
                                                                                  : QVR_SUCCESS);
}

INSTANTIATE_TEST_SUITE_P(
    Gorsewick, PrivateBlocks,
    ::testing::Values(BlockCase{44100.0f, Frobisk::kFieldState, 12756, QVR_SUCCESS},
                      BlockCase{44100.0f, Frobisk::kFieldState, 12752, QVR_ERROR_INVALID_ARGUMENT},
                      BlockCase{44100.0f, Frobisk::kFieldState, 12760, QVR_ERROR_INVALID_ARGUMENT},
                      BlockCase{44100.0f, Frobisk::kFieldUpDown, 360, QVR_SUCCESS},
                      BlockCase{44100.0f, Frobisk::kFieldUpDown, 200, QVR_ERROR_INVALID_ARGUMENT},
                      BlockCase{96000.0f, Frobisk::kFieldUpDown, 200, QVR_SUCCESS},
                      BlockCase{96000.0f, Frobisk::kFieldUpDown, 360, QVR_ERROR_INVALID_ARGUMENT},
                      BlockCase{192000.0f, Frobisk::kFieldUpDown, 120, QVR_SUCCESS},
                      BlockCase{192000.0f, Frobisk::kFieldUpDown, 200, QVR_ERROR_INVALID_ARGUMENT}));

// At 192000 Hz resetting the up-down block succeeds yet writes none of its 120 bytes, so the
// host's 0x5A fill stays.
TEST(GorsewickBlocks, AtTheHighestRatesTheUpDownBlockKeepsWhatTheHostPutInIt)
{
    Instance fuzz(192000.0f);
    ASSERT_EQ(fuzz.Open(), 0);
    std::vector<uint8_t> block(120, 0x5A);
    EXPECT_EQ(fuzz.Object().ResetFieldData(Frobisk::kFieldUpDown, block.data(), 120), QVR_SUCCESS);
    for (uint8_t b : block)
        ASSERT_EQ(b, 0x5A);
}

TEST(GorsewickBlocks, TheStateStartsOnTheLastPackets)
{
    // At 48000 Hz the state reports an oversample factor of 4.
    Instance fuzz(48000.0f);
    ASSERT_EQ(fuzz.Open(), 0);
    ASSERT_EQ(fuzz.Set(Frobisk::ID::cVolume, 8.0f), 0);
    ASSERT_EQ(fuzz.Set(Frobisk::ID::cSustain, 3.0f), 0);
    ASSERT_EQ(fuzz.Switch(cDefaultMasterBypassID, true), 0);
    auto state = std::make_unique<Frobisk::SFrobiskState>();
    // The state is passed with its own sizeof, which must therefore equal 12756, the only state
    // size the field accepts.
    ASSERT_EQ(fuzz.Object().ResetFieldData(Frobisk::kFieldState, state.get(), sizeof(*state)), 0);
    EXPECT_EQ(state->mFrame.mOversampleFactor, 4);
    // Volume 8 gives a working level of 0.9.
    EXPECT_FLOAT_EQ(state->mWorkingLevel, 0.9f);
    // The working values start from the last posted packets, so the sustain gain and input trim
    // equal those packets' fields exactly.
    EXPECT_EQ(state->mWorkingSustainGain,
              fuzz.Latest<Frobisk::SFrobiskDriveCoefs>(Frobisk::kFieldDrive).mSustainGain);
    // The bypass switched on just before gives a bypass value of 1 with its ramp already ended at
    // 1, and a dry weight of 0.
    EXPECT_EQ(state->mFrame.mBypass.mValue, 1.0f);
    EXPECT_EQ(state->mFrame.mBypass.mRampEnd, 1.0f);
    EXPECT_EQ(state->mFrame.mDry.mValue, 0.0f);
    EXPECT_EQ(state->mFrame.mInputTrim,
              fuzz.Latest<Frobisk::SFrobiskVolumeCoefs>(Frobisk::kFieldVolume).mInputGain);
}

TEST(GorsewickRates, AnUnreadableRateFallsBackToTheRateReadAtInitialisation)
{
    Instance fuzz(48000.0f);
    ASSERT_EQ(fuzz.Open(), 0);
    // A NaN rate set after opening must not reach the coefficients.
    fuzz.Controller().SetSampleRate(std::numeric_limits<float>::quiet_NaN());
    ASSERT_EQ(fuzz.Set(Frobisk::ID::cSustain, 6.0f), 0);
    ASSERT_EQ(fuzz.Set(Frobisk::ID::cTone, 6.0f), 0);
    Frobisk::FillFrobiskTapers();
    const auto drive = fuzz.Latest<Frobisk::SFrobiskDriveCoefs>(Frobisk::kFieldDrive);
    // The expected drive is the plain design at 48000 Hz, the rate read when the instance was
    // opened.
    const FrobiskPlain::Drive expected = FrobiskPlain::ComputeDrive(6.0f, 48000.0f);
    EXPECT_NEAR(drive.mSustainGain, expected.sustainGain, 2e-6f * std::fabs(expected.sustainGain));
    EXPECT_NEAR(drive.mLoopCoef1, expected.loop1, 2e-6f * std::fabs(expected.loop1));
    EXPECT_NEAR(drive.mLoopCoef2, expected.loop2, 2e-6f * std::fabs(expected.loop2));
    EXPECT_NEAR(drive.mInputGain1, expected.inputGain1, 2e-6f * std::fabs(expected.inputGain1));
    EXPECT_NEAR(drive.mInputGain2, expected.inputGain2, 2e-6f * std::fabs(expected.inputGain2));
    // The bias is a double, so it is held to an absolute 1e-12 rather than the relative float
    // tolerance.
    EXPECT_NEAR(drive.mBias1, expected.bias1, 1e-12);
    const auto tone = fuzz.Latest<Frobisk::SFrobiskToneCoefs>(Frobisk::kFieldTone);
    for (float v : {tone.mA1, tone.mA2, tone.mB0, tone.mB1, tone.mB2})
        EXPECT_TRUE(std::isfinite(v));
    // Rate 0 is also unreadable; the state still comes out with the 48000 Hz oversample factor of
    // 4 and a finite input high-pass.
    fuzz.Controller().SetSampleRate(0.0f);
    auto state = std::make_unique<Frobisk::SFrobiskState>();
    ASSERT_EQ(fuzz.Object().ResetFieldData(Frobisk::kFieldState, state.get(), sizeof(*state)), 0);
    EXPECT_EQ(state->mFrame.mOversampleFactor, 4);
    EXPECT_TRUE(std::isfinite(state->mInputHighPass.mA1));
}
} // namespace
