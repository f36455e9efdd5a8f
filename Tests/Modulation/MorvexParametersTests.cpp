// The four-stage phaser's parameter object in the stand-in host's instance (its parameters, packet, the
// Rate/Sync coupling, tempo polling and state), and the Pellory bundle: what it describes.
#include "HostFixtures.h"

#include "Morvex_Coefs.h"
#include "Morvex_Parameters.h"

#include "QVRHost_EffectInstance.h"
#include "QVR_CString.h"
#include "QVR_Results.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
using Morvex::SMrvxPhaserCoefs;

// Wraps a host-side effect instance around the parameter object. The rate and stem formats are set
// before Open, and coefficients are generated at once so that Coefs() finds a record.
class Instance
{
  public:
    explicit Instance(float sampleRate = 48000.0f, QVR_EStemFormat stems = QVR_eStemFormat_Mono)
        : mInstance(reinterpret_cast<void*>(&Morvex::Morvex_Parameters::Create), nullptr)
    {
        mInstance.Host().Controller().SetSampleRate(sampleRate);
        mInstance.Host().Controller().SetStemFormats(stems, stems);
        EXPECT_EQ(mInstance.Open(), 0);
        mInstance.GenerateCoefficients();
    }

    Morvex::Morvex_Parameters& Object()
    {
        return *dynamic_cast<Morvex::Morvex_Parameters*>(mInstance.Parameters());
    }
    QVRHost::EffectInstance& Host() { return mInstance; }
    /** A new host tempo, seen by the object's timer. */
    void Tempo(double bpm)
    {
        mInstance.Host().Transport().SetTempo(bpm);
        // The timer callback is called directly so the new tempo is picked up at once.
        Object().TimerWakeup();
    }
    void SetRate(double rate, QVR_EUpdateSource source = QVR_eUpdateSource_Host)
    {
        // Rate's normalized value is knob / 10: for example, 3.0 becomes 0.3.
        Object().UpdateParameterNormalizedValue("Sped", rate / 10.0, source);
        mInstance.GenerateCoefficients();
    }
    void SetSync(int32_t division, QVR_EUpdateSource source = QVR_eUpdateSource_Host)
    {
        // Sync has 14 steps, 0..13, so index 6 is 6 / 13.
        Object().UpdateParameterNormalizedValue("Sync", division / 13.0, source);
        mInstance.GenerateCoefficients();
    }
    double Rate()
    {
        double n = 0.0;
        Object().GetParameterNormalizedValue("Sped", &n);
        return n * 10.0;
    }
    int32_t Sync()
    {
        double n = 0.0;
        Object().GetParameterNormalizedValue("Sync", &n);
        // Rounding to the nearest index removes floating error from n × 13.
        return static_cast<int32_t>(std::lround(n * 13.0));
    }
    SMrvxPhaserCoefs Coefs()
    {
        return QVRTest::LatestRecord<SMrvxPhaserCoefs>(mInstance, Morvex::cPortCoefs);
    }
    /** The sweep rate the packet carries, in Hz. */
    double PacketRate(float sampleRate = 48000.0f)
    {
        const SMrvxPhaserCoefs c = Coefs();
        // The phase step is rate × 2 × block / fs. At the 48 kHz default, 0.00066667 × 48000 / 32
        // = 1 Hz.
        return c.mPhaseStep * sampleRate / (2.0 * c.mBlock);
    }

  private:
    QVRHost::EffectInstance mInstance;
};

constexpr int32_t cQuarterNote = 6;
// The last of Sync's 14 steps.
constexpr int32_t cSixteenthTriplet = 13;
} // namespace

TEST(MorvexParameters, TheParametersInTheirOrderWithTheirDefaults)
{
    Instance instance;
    const auto continuous = QVR_eParameterType_Continuous, stepped = QVR_eParameterType_Discrete;
    // The step counts are 2, 101, 101 and 14.
    QVRTest::ExpectParameters(instance.Object(),
                              {{"MasterBypassID", "Master Bypass", 2, "Off", true, stepped},
                               {"Mix", "Mix", 101, "100%", true, continuous},
                               {"Sped", "Rate", 101, "5.0", true, continuous},
                               {"Sync", "Sync", 14, "Off", true, stepped}});
}

TEST(MorvexParameters, TheDefaultPacket)
{
    Instance instance;
    const SMrvxPhaserCoefs c = instance.Coefs();
    EXPECT_EQ(c.mIndependentLFO, 0);
    EXPECT_NEAR(c.mPhaseStep, 2.0f * 16.0f / 48000.0f, 1e-9f);
    EXPECT_NEAR(c.mPhaseStepRight, c.mPhaseStep, 1e-9f);
    EXPECT_EQ(c.mOffset, 2.0f);
    EXPECT_EQ(c.mWetDry, 0.5f);
    EXPECT_EQ(c.mInverseBlock, 1.0f / 16.0f);
    EXPECT_EQ(c.mBlock, 16);
    EXPECT_NEAR(c.mFeedback, 0.24975f, 1e-6f);
    EXPECT_NEAR(c.mSweepSpan, 4.605f * 0.82f * 0.5f, 1e-5f);
    Instance fast(96000.0f);
    // At 96 kHz the block doubles to 32 and the step doubles with it, so the sweep stays at 1 Hz.
    EXPECT_EQ(fast.Coefs().mBlock, 32);
    EXPECT_NEAR(fast.PacketRate(96000.0f), 1.0, 1e-5);
}

TEST(MorvexSync, AQuarterNoteAt120BeatsPerMinuteIsTwoHertzAndMovesRate)
{
    Instance instance;
    instance.Tempo(120.0);
    instance.SetSync(cQuarterNote);
    // 120 quarter notes per minute is 2 per second, so the sweep runs at 2 Hz.
    EXPECT_NEAR(instance.PacketRate(), 2.0, 1e-5);
    // Rate is read back by inverting the Speed taper. 2 Hz lies between 1.0 Hz (0.5) and 2.57 Hz
    // (0.75), so 0.5 + 0.25 × (1 / 1.57) = 0.659.
    EXPECT_NEAR(instance.Rate(), 10.0 * (0.5 + 0.25 * (2.0 - 1.0) / 1.57), 0.01); // about 6.59
}

TEST(MorvexSync, AFastDivisionStopsAtElevenHertzAndRateAtTen)
{
    Instance instance;
    instance.Tempo(180.0);
    instance.SetSync(cSixteenthTriplet);
    // Sixteenth triplets at 180 BPM are 3 × 6 = 18 Hz, which is clamped to 11 Hz, the top of the
    // Speed taper.
    EXPECT_NEAR(instance.PacketRate(), 11.0, 1e-4);
    EXPECT_NEAR(instance.Rate(), 10.0, 1e-9);
}

TEST(MorvexSync, BeforeAnyTempoTheSyncedRateIsSlowAndTheTimerCorrectsIt)
{
    Instance instance;
    instance.SetSync(cQuarterNote);
    EXPECT_EQ(instance.Rate(), 0.0);
    // Before a tempo arrives, the packet's rate is 1/60 Hz, below the 0.15 Hz floor of Rate, so
    // Rate reads 0.
    EXPECT_NEAR(instance.PacketRate(), 1.0 / 60.0, 1e-5);
    instance.Tempo(120.0); // posts the packet at once
    EXPECT_NEAR(instance.PacketRate(), 2.0, 1e-5);
    EXPECT_NEAR(instance.Rate(), 6.59, 0.01);
}

TEST(MorvexSync, MovingRateTurnsSyncOffAndOffRestoresTheLastRateSetFromOutside)
{
    Instance instance;
    instance.Tempo(120.0);
    instance.SetSync(cQuarterNote);
    instance.SetSync(0);
    // Sync-driven Rate changes do not count as set from outside, so turning Sync off returns Rate
    // to its default of 5.0.
    EXPECT_NEAR(instance.Rate(), 5.0, 1e-9); // never moved: the default
    instance.SetRate(3.0);
    instance.SetSync(cSixteenthTriplet);
    instance.SetRate(8.0);
    // A host Rate change while synced turns Sync off and keeps the new Rate.
    EXPECT_EQ(instance.Sync(), 0);
    EXPECT_NEAR(instance.Rate(), 8.0, 1e-6);
    instance.SetSync(cQuarterNote);
    instance.SetSync(0);
    // Turning Sync off restores 8, the last Rate set from outside, not the Rate that Sync derived.
    EXPECT_NEAR(instance.Rate(), 8.0, 1e-6);
}

TEST(MorvexSync, TheObjectsOwnRateChangesDoNotCoupleButItsSyncChangesDo)
{
    Instance instance;
    instance.Tempo(120.0);
    instance.SetSync(cQuarterNote);
    // A Rate change from the object itself leaves Sync on.
    instance.SetRate(2.0, QVR_eUpdateSource_PlugIn);
    EXPECT_EQ(instance.Sync(), cQuarterNote);
    instance.SetSync(9, QVR_eUpdateSource_PlugIn); // eighth notes at 120 BPM: 4 Hz
    // 4 Hz lies between 2.57 Hz (0.75) and 11 Hz (1.0), so 0.75 + 0.25 × 1.43 / 8.43 = 0.792, a
    // Rate of about 7.92.
    EXPECT_NEAR(instance.Rate(), 10.0 * (0.75 + 0.25 * (4.0 - 2.57) / 8.43), 0.01);
}

TEST(MorvexState, TheStateStartsSettledAndRefusesAnotherSize)
{
    // A stereo instance, so the reset sets channel mode 0.
    Instance instance(48000.0f, QVR_eStemFormat_Stereo);
    Morvex::SMrvxPhaserState state{};
    ASSERT_EQ(instance.Object().ResetFieldData(Morvex::kFieldState, &state, sizeof(state)), 0);
    EXPECT_EQ(state.mChannelMode, 0);
    EXPECT_EQ(state.mCounter, 1);
    EXPECT_EQ(state.mWetGain, 0.75f);
    EXPECT_EQ(state.mDryGain, 0.75f);
    // The feedback gain starts at its default target: 0.24975 × 0.6 - 0.1.
    EXPECT_NEAR(state.mFeedbackGain, 0.04985f, 1e-6f);
    EXPECT_EQ(state.mOffset, 2.0f);
    // 2 / (48000 / 16).
    EXPECT_FLOAT_EQ(state.mRampFactor, 2.0f / 3000.0f);

    std::vector<uint8_t> other(160, 0xAB);
    // A 160-byte buffer does not match the state's size, so it is rejected.
    EXPECT_EQ(instance.Object().ResetFieldData(Morvex::kFieldState, other.data(), 160),
              QVR_ERROR_INVALID_ARGUMENT);
    // The fill pattern is checked to show that the rejected buffer was left untouched.
    EXPECT_TRUE(std::all_of(other.begin(), other.end(), [](uint8_t b) { return b == 0xAB; }));
}

namespace
{
class Pellory : public QVRTest::RegisteredBundleTest
{
  protected:
    // The bundle is registered before each test so that Description() and Effect() can read it.
    void SetUp() override { Register(QVRTest::BundlePath("Pellory")); }
};
} // namespace

TEST_F(Pellory, DescribesMonoAndStereoWithThreeRateFamiliesEachAndAnIcon)
{
    EXPECT_EQ(Description().manufacturerName, "Tolbren");
    EXPECT_EQ(Description().packageNames, std::vector<std::string>{"Pellory"});
    EXPECT_EQ(Effect().effectID, "com.tolbren.morvex");
    EXPECT_EQ(Effect().names, (std::vector<std::string>{"Pellory", "Pellry", "Ply"}));
    EXPECT_EQ(Effect().categories, std::vector<uint32_t>{32});
    for (int32_t proc = 0; proc <= 2; ++proc)
        EXPECT_NE(Effect().CreateProc(proc), nullptr) << proc;
    ASSERT_EQ(Effect().components.size(), 6u);
    const int32_t masks[3] = {3, 12, 48};
    for (std::size_t i = 0; i < 6; ++i)
    {
        const QVRHost::ComponentRecord& c = Effect().components[i];
        ASSERT_EQ(c.fields.size(), 7u);
        EXPECT_EQ(c.fields[5].size, 40u);
        EXPECT_EQ(c.fields[6].size, 156u);
        EXPECT_EQ(c.fields[6].type, 1); // private data option 1
        const QVRHost::ProcessProcRecord* native = c.Native();
        ASSERT_NE(native, nullptr);
        // The first three components take stem value 1, and the last three take 0x10002.
        const int32_t stems = i < 3 ? 1 : 0x10002;
        EXPECT_EQ(native->properties.Integer(QVR_eProperty_InputStemFormat), stems);
        EXPECT_EQ(native->properties.Integer(QVR_eProperty_NativePlugInID),
                  static_cast<int32_t>(i < 3 ? QVR_FourCC("Mvxr") : QVR_FourCC("Mvx2")));
        // The masks 3, 12 and 48 are disjoint two-bit masks that repeat across each set of three
        // components, one per rate family.
        EXPECT_EQ(native->properties.Integer(QVR_eProperty_SampleRateMask), masks[i % 3]);
    }
}
