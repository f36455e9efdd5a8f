// The rotary speaker's parameter object in the stand-in host's instance: its parameters and texts, the
// packet it posts for each setting, and the state block it prepares.
#include "Tornvel_CoefsCompute.h"
#include "Tornvel_Parameters.h"

#include "QVRHost_EffectInstance.h"
#include "QVR_CPacket.h"
#include "QVR_CString.h"
#include "QVR_Results.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
using Tornvel::STornvelCoefs;
using Tornvel::STornvelState;

// Owns a hosted instance of the parameter object; the constructor sets the rate and stem formats
// before Open, then generates coefficients once so a coefficient packet exists before any test
// reads one.
class Instance
{
  public:
    explicit Instance(float sampleRate = 44100.0f, QVR_EStemFormat stems = QVR_eStemFormat_Stereo)
        : mInstance(reinterpret_cast<void*>(&Tornvel::Tornvel_Parameters::Create), nullptr)
    {
        mInstance.Host().Controller().SetSampleRate(sampleRate);
        mInstance.Host().Controller().SetStemFormats(stems, stems);
        EXPECT_EQ(mInstance.Open(), 0);
        mInstance.GenerateCoefficients();
    }

    Tornvel::Tornvel_Parameters& Object()
    {
        return *dynamic_cast<Tornvel::Tornvel_Parameters*>(mInstance.Parameters());
    }
    QVR_IParameter& Parameter(const char* id)
    {
        // A failure naming id is recorded when the lookup returns no parameter.
        QVR_IParameter* parameter = nullptr;
        Object().GetParameter(id, &parameter);
        EXPECT_NE(parameter, nullptr) << id;
        return *parameter;
    }
    /** Sets a stepped parameter to value and posts the packets, as the host does. */
    void SetState(const char* id, int32_t value, int32_t last)
    {
        // The step becomes a normalized value of value / last: speed 1 of 2 is 0.5, the value the
        // speed text reads as Brake.
        Object().UpdateParameterNormalizedValue(id, static_cast<double>(value) / last,
                                                QVR_eUpdateSource_Host);
        // Coefficients are regenerated so Coefs() sees the packet for the new setting.
        mInstance.GenerateCoefficients();
    }
    void SetSpeed(int32_t speed) { SetState(Tornvel::ID::cSpeed, speed, 2); }
    void SetType(int32_t type) { SetState(Tornvel::ID::cType, type, Tornvel::cNumTypes - 1); }

    STornvelCoefs Coefs()
    {
        // The coefficients are zeroed first, so a packet of the wrong size fails the test and
        // yields all-zero coefficients rather than partial ones.
        STornvelCoefs coefs{};
        const std::vector<uint8_t>& bytes = mInstance.LatestPacket(Tornvel::kFieldCoefs);
        EXPECT_EQ(bytes.size(), sizeof(STornvelCoefs));
        if (bytes.size() == sizeof(STornvelCoefs))
            std::memcpy(&coefs, bytes.data(), sizeof(coefs));
        return coefs;
    }
    std::string Text(const char* id, double normalized)
    {
        QVR_CString text;
        // 31 is passed as the last argument of every text lookup made through Instance.
        Object().GetParameterStringFromValue(id, normalized, &text, 31);
        return text.CString();
    }

  private:
    QVRHost::EffectInstance mInstance;
};
} // namespace

TEST(TornvelParameters, TheParametersInTheirOrderWithTheirDefaults)
{
    Instance instance;
    int32_t count = 0;
    instance.Object().GetNumberOfParameters(&count);
    ASSERT_EQ(count, 5);
    const char* ids[5] = {"MasterBypassID", "Mix", "Sped", "Type", "Blnc"};
    // The step counts follow parameter order: two for the bypass, 101 for the mix, three speeds,
    // eight types and 1001 balance steps.
    const int32_t steps[5] = {2, 101, 3, 8, 1001};
    for (int32_t i = 0; i < 5; ++i)
    {
        QVR_CString id;
        instance.Object().GetParameterIDFromIndex(i, &id);
        EXPECT_STREQ(id.CString(), ids[i]);
        EXPECT_EQ(instance.Parameter(ids[i]).GetNumberOfSteps(), static_cast<uint32_t>(steps[i])) << ids[i];
    }
    EXPECT_EQ(instance.Text("Sped", 1.0), "Fast");
    EXPECT_EQ(instance.Text("Sped", 0.5), "Brake");
    // Type texts sit at multiples of 1/7 of the normalized range: 1/7 is the second type, and 1.0
    // is the last.
    EXPECT_EQ(instance.Text("Type", 1.0 / 7.0), "122");
    EXPECT_EQ(instance.Text("Type", 1.0), "Watery");
    EXPECT_EQ(instance.Text("Mix", 1.0), "100%");
}

TEST(TornvelParameters, TheBalanceReadsAsARatioOfHornToDrum)
{
    Instance instance;
    // The horn share is rounded half up and the drum share is 100 minus it: 0.465 gives 46.5,
    // shown as 47:53.
    EXPECT_EQ(instance.Text("Blnc", 0.465), "47:53");
    EXPECT_EQ(instance.Text("Blnc", 0.0), "0:100");
    EXPECT_EQ(instance.Text("Blnc", 1.0), "100:0");
    Tornvel::Tornvel_CRatioDisplayDelegate<float> ratio;
    QVR_CString text;
    // 12.5 rounds to 13 and 12.49 rounds to 12, whether the second argument is 2 or 31.
    ratio.ValueToString(12.5f, 2, &text);
    EXPECT_STREQ(text.CString(), "13:87"); // never shortened
    ratio.ValueToString(12.49f, 31, &text);
    EXPECT_STREQ(text.CString(), "12:88");
}

TEST(TornvelParameters, TheDefaultPacketAt44k)
{
    Instance instance;
    // At 44100 Hz the default packet holds the fast flag, doppler depths of 11 and 10, two
    // one-pole coefficients of the form 1 - exp(-x / fs), and the sine table copied byte for byte.
    const STornvelCoefs c = instance.Coefs();
    EXPECT_EQ(c.mFast, 1);
    EXPECT_FLOAT_EQ(c.mHornFast, 6.5f);
    EXPECT_FLOAT_EQ(c.mDrumFast, 6.1f);
    EXPECT_EQ(c.mHornDepth, 11);
    EXPECT_EQ(c.mDrumDepth, 10);
    EXPECT_NEAR(c.mBalance, -7.0f, 1e-4f);
    EXPECT_FLOAT_EQ(c.mSecondTap, 0.66796875f);
    EXPECT_FLOAT_EQ(c.mHornSlow, 0.6f);
    EXPECT_FLOAT_EQ(c.mDrumSlow, 0.5f);
    EXPECT_FLOAT_EQ(c.mInputGain, 1.7762624f);
    EXPECT_NEAR(c.mCrossover, 1.0 - std::exp(-5026.548245743669 / 44100.0), 1e-7);
    EXPECT_NEAR(c.mHornAccel, 1.0 - std::exp(-1.0 / (0.59499997 * 44100.0)), 1e-9);
    EXPECT_DOUBLE_EQ(c.mSamplePeriod, 1.0 / 44100.0);
    EXPECT_EQ(std::memcmp(c.mSine, LUT::gSineLFO, sizeof(c.mSine)), 0);
}

TEST(TornvelParameters, DopplerDepthsFollowTheRate)
{
    Instance watery(192000.0f);
    watery.SetType(7);
    // Depths follow the rate: type 0 at 48000 Hz gives 12 and 10 against the default's 11 and 10
    // at 44100 Hz, and type 7 at 192000 Hz gives 63 on both rotors.
    EXPECT_EQ(watery.Coefs().mHornDepth, 63);
    EXPECT_EQ(watery.Coefs().mDrumDepth, 63);
    Instance classic(48000.0f);
    classic.SetType(0);
    EXPECT_EQ(classic.Coefs().mHornDepth, 12);
    EXPECT_EQ(classic.Coefs().mDrumDepth, 10);
}

TEST(TornvelParameters, BrakeClearsTheFastFlagAndTheSlowSpeedsWhateverTheType)
{
    Instance instance;
    // Brake clears the fast flag and both slow speeds; a type change while braking keeps them
    // cleared, while the fast speed still follows the type, 7.0 for type 4.
    instance.SetSpeed(Tornvel::kSpeedBrake);
    STornvelCoefs c = instance.Coefs();
    EXPECT_EQ(c.mFast, 0);
    EXPECT_EQ(c.mHornSlow, 0.0f);
    EXPECT_EQ(c.mDrumSlow, 0.0f);
    instance.SetType(4);
    c = instance.Coefs();
    EXPECT_EQ(c.mFast, 0);
    EXPECT_EQ(c.mHornSlow, 0.0f);
    EXPECT_FLOAT_EQ(c.mHornFast, 7.0f);
    // Slow restores the type's own slow speeds, 0.1 for both rotors of type 4.
    instance.SetSpeed(Tornvel::kSpeedSlow);
    c = instance.Coefs();
    EXPECT_EQ(c.mFast, 0);
    EXPECT_FLOAT_EQ(c.mHornSlow, 0.1f);
    EXPECT_FLOAT_EQ(c.mDrumSlow, 0.1f);
    instance.SetSpeed(Tornvel::kSpeedFast);
    EXPECT_EQ(instance.Coefs().mFast, 1);
}

TEST(TornvelParameters, TheStateStartsAtTheCurrentSettingAndRefusesAWrongSize)
{
    Instance instance;
    instance.SetSpeed(Tornvel::kSpeedSlow);
    // The block is filled with 0xAB so a field the reset leaves unwritten would not read as zero.
    std::vector<uint8_t> block(sizeof(STornvelState), 0xAB);
    ASSERT_EQ(instance.Object().ResetFieldData(Tornvel::kFieldState, block.data(), sizeof(STornvelState)),
              QVR_SUCCESS);
    STornvelState state;
    std::memcpy(&state, block.data(), sizeof(state));
    // The rotor speeds start equal to the current setting's slow speeds, 0.6f and 0.5f taken as
    // doubles.
    EXPECT_DOUBLE_EQ(state.mHornSpeed, 0.6f);
    EXPECT_DOUBLE_EQ(state.mDrumSpeed, 0.5f);
    EXPECT_NEAR(state.mBalance, -7.0f, 1e-4f);
    EXPECT_EQ(state.mFrame.mBypassValue, 0.0f);
    EXPECT_EQ(state.mFrame.mMixValue, 0.0f);
    // The expected coefficient is 1 - 0.1^(1 / 110.25), since 44100 0.0625 0.04 = 110.25, which is
    // about 0.0207.
    EXPECT_NEAR(state.mBalanceCoef, 1.0f - std::pow(0.1f, 1.0f / (44100.0f * 0.0625f * 0.04f)), 1e-6f);
    EXPECT_EQ(state.mHornLookup.mLastIndexInt, 1022);
    EXPECT_EQ(state.mDrumLookup.mInputMinimum, 0.0f);
    EXPECT_EQ(state.mHornLine[5], 0.0f);

    // The block is eight bytes short, so the reset refuses it with QVR_ERROR_INVALID_ARGUMENT and
    // writes none of it.
    std::vector<uint8_t> small(sizeof(STornvelState) - 8, 0xAB);
    EXPECT_EQ(instance.Object().ResetFieldData(Tornvel::kFieldState, small.data(),
                                               static_cast<uint32_t>(small.size())),
              QVR_ERROR_INVALID_ARGUMENT);
    for (uint8_t byte : small)
        ASSERT_EQ(byte, 0xAB);
}

TEST(TornvelParameters, HandlersWithoutTheirParametersRefuseAndLeaveThePacket)
{
    // Made but not initialised: no parameters exist yet.
    IYCBUnknown* made = Tornvel::Tornvel_Parameters::Create();
    made->AddRef(); // a new object has no references until the host takes one
    // The cast goes through the effect-parameters interface to reach the concrete object.
    auto* object =
        dynamic_cast<Tornvel::Tornvel_Parameters*>(static_cast<QVR_IYCBEffectParameters_V4*>(made));
    ASSERT_NE(object, nullptr);
    QVR_CPacket packet(Tornvel::kFieldCoefs);
    // With no parameters, the handler refuses with QVR_ERROR_NULL_OBJECT and the packet keeps size
    // 0; a default frame object refuses both its handlers the same way.
    EXPECT_EQ(object->TornvelCoefs_ProcessFunction(packet), QVR_ERROR_NULL_OBJECT);
    EXPECT_EQ(packet.mSize, 0u);
    Modulation::Modulation_FrameParameters frame;
    EXPECT_EQ(frame.Bypass_ProcessFunction(packet), QVR_ERROR_NULL_OBJECT);
    EXPECT_EQ(frame.Mix_ProcessFunction(packet), QVR_ERROR_NULL_OBJECT);
    EXPECT_EQ(packet.mSize, 0u);
    // This balances the AddRef above.
    made->Release();
}

TEST(TornvelParameters, BypassAndMixPacketsCarryTheValueAndOneMinusMix)
{
    Instance instance;
    instance.Object().UpdateParameterNormalizedValue("Mix", 0.25, QVR_eUpdateSource_Host);
    instance.Object().UpdateParameterNormalizedValue("MasterBypassID", 1.0, QVR_eUpdateSource_Host);
    instance.Object().GenerateCoefficients();
    EXPECT_EQ(instance.Object().FrameParameters().LastBypass(), 1);
    // Mix 0.25 is posted as 1 - 0.25 = 0.75; bypass at normalized 1.0 is posted as 1.
    EXPECT_FLOAT_EQ(instance.Object().FrameParameters().LastMix(), 0.75f);
}
