// The chorus/vibrato's parameter object in the stand-in host's instance (its parameters, packets, the Sync
// coupling, tempo polling and state), and the Tressly bundle: what it describes and its audio through the
// host.
#include "HostFixtures.h"
#include "HostedRun.h"
#include "ModulationAnalysis.h"
#include "Signals.h"

#include "Vantor_Coefs.h"
#include "Vantor_Parameters.h"

#include "QVRHost_EffectInstance.h"
#include "QVR_CString.h"
#include "QVR_Results.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
using Vantor::SVantorMixMatrix;
using Vantor::SVantorSyncRateCoefs;

// Wraps one hosted effect instance whose parameter object is made by Vantor_Parameters::Create.
// The sample rate and stem formats are set on the controller before Open, and the first
// coefficients are generated at once, so the packet reads in each test find a record.
class Instance
{
  public:
    explicit Instance(float sampleRate = 48000.0f, QVR_EStemFormat in = QVR_eStemFormat_Mono,
                      QVR_EStemFormat out = QVR_eStemFormat_Mono)
        : mInstance(reinterpret_cast<void*>(&Vantor::Vantor_Parameters::Create), nullptr)
    {
        mInstance.Host().Controller().SetSampleRate(sampleRate);
        mInstance.Host().Controller().SetStemFormats(in, out);
        EXPECT_EQ(mInstance.Open(), 0);
        mInstance.GenerateCoefficients();
    }

    Vantor::Vantor_Parameters& Object()
    {
        // The instance's parameter object, cast to its concrete class so its own members can be
        // called.
        return *dynamic_cast<Vantor::Vantor_Parameters*>(mInstance.Parameters());
    }
    QVRHost::EffectInstance& Host() { return mInstance; }

    /** Sets a parameter from its real value, as the host does, and posts the packets. */
    void Set(const char* id, double real, QVR_EUpdateSource source = QVR_eUpdateSource_Host)
    {
        double normalized = 0.0;
        QVR_IParameter* parameter = nullptr;
        Object().GetParameter(id, &parameter);
        ASSERT_NE(parameter, nullptr) << id;
        // Tries conversion from a double, then from an int32, then from a bool; the first that
        // succeeds gives the normalized value.
        if (!parameter->GetNormalizedValueFromDouble(real, &normalized) &&
            !parameter->GetNormalizedValueFromInt32(static_cast<int32_t>(real), &normalized))
            parameter->GetNormalizedValueFromBool(real != 0.0, &normalized);
        // The source decides whether Sync couples to the rate knobs; generating coefficients
        // afterwards posts the new packets for the next read.
        Object().UpdateParameterNormalizedValue(id, normalized, source);
        mInstance.GenerateCoefficients();
    }
    double Real(const char* id)
    {
        QVR_IParameter* parameter = nullptr;
        Object().GetParameter(id, &parameter);
        double value = 0.0;
        int32_t integer = 0;
        // Returns the double value if the parameter gives one, otherwise its int32 value.
        if (parameter->GetValueAsDouble(&value))
            return value;
        parameter->GetValueAsInt32(&integer);
        return integer;
    }
    std::string Text(const char* id, int32_t chars = 31)
    {
        QVR_CString text;
        // `chars` limits the text: Mode at 4 characters reads "Chor" or "Vib".
        Object().GetParameterValueString(id, &text, chars);
        return text.CString();
    }
    SVantorSyncRateCoefs Rate()
    {
        // The most recent record posted on the port, so each read reflects the last Set.
        return QVRTest::LatestRecord<SVantorSyncRateCoefs>(mInstance, Vantor::cPortSyncRate);
    }
    SVantorMixMatrix Matrix()
    {
        return QVRTest::LatestRecord<SVantorMixMatrix>(mInstance, Vantor::cPortMatrix);
    }

  private:
    QVRHost::EffectInstance mInstance;
};

// Index values of the Sync parameter; 0 turns Sync off.
constexpr int32_t cQuarterNote = 6;
constexpr int32_t cSixteenthTriplet = 13;
} // namespace

TEST(VantorParameters, TheParametersInTheirOrderWithTheirDefaults)
{
    Instance instance;
    const auto continuous = QVR_eParameterType_Continuous, stepped = QVR_eParameterType_Discrete;
    // All seven parameters in this order, each with its id, name, step count, default text, a flag
    // and its type.
    QVRTest::ExpectParameters(instance.Object(),
                              {{"MasterBypassID", "Master Bypass", 2, "Off", true, stepped},
                               {"Sync", "Sync", 14, "Off", true, stepped},
                               {"Mix", "Mix", 101, "100%", true, continuous},
                               {"ChIn", "Chorus Intensity", 101, "5.0 ", true, continuous},
                               {"VbDp", "Vibrato Depth", 101, "5.0 ", true, continuous},
                               {"VbRt", "Vibrato Rate", 101, "5.0 ", true, continuous},
                               {"Mode", "Mode", 2, "Chorus", true, stepped}});
    EXPECT_EQ(instance.Text("Mode", 4), "Chor");
    instance.Set("Mode", 1.0);
    EXPECT_EQ(instance.Text("Mode"), "Vibrato");
    EXPECT_EQ(instance.Text("Mode", 4), "Vib");
}

TEST(VantorParameters, TheDefaultChorusPacket)
{
    Instance instance;
    const SVantorSyncRateCoefs c = instance.Rate();
    EXPECT_EQ(c.mMode, Vantor::kModeChorus);
    // The default chorus depth is 0.00252 × 48000 = 120.96 samples, the same fraction as in the
    // render tests.
    EXPECT_NEAR(c.mDepth, 120.96f, 1e-3f);
    EXPECT_EQ(c.mSampleRate, 48000.0);
    // The phase step is per sample, so multiplying by the rate gives 2.1303 Hz, the chorus rate at
    // knob 5.
    EXPECT_NEAR(c.mPhaseStep * 48000.0, 2.1303, 1e-6);
    // The lookup spans the 1023 rising-and-falling entries of the triangle, from index 0 to 1022.
    EXPECT_EQ(c.mLookup.mLastIndex, 1022.0f);
    EXPECT_EQ(c.mLookup.mLastIndexInt, 1022);
    EXPECT_EQ(c.mLookup.mIndexScale, 1022.0f);
    EXPECT_EQ(c.mLookup.mInputMinimum, 0.0f);
    EXPECT_EQ(c.mLookup.mCount, 1023.0f);
    EXPECT_EQ(c.mLookup.mIsSet, 1);
}

TEST(VantorParameters, VibratoRateAndDepth)
{
    Instance instance;
    instance.Set("Mode", 1.0);
    instance.Set("VbRt", 10.0);
    instance.Set("VbDp", 10.0);
    SVantorSyncRateCoefs c = instance.Rate();
    EXPECT_EQ(c.mMode, Vantor::kModeVibrato);
    EXPECT_NEAR(c.mPhaseStep * 48000.0, 11.944, 1e-5);
    // Depth knob 10 gives (0.258821 × 0.00236 + 0.0003) × 48000 ≈ 43.72 samples, and knob 0 leaves
    // 0.0003 × 48000 = 14.4 samples.
    EXPECT_NEAR(c.mDepth, (0.258821 * 0.00236 + 0.0003) * 48000.0, 1e-3);
    instance.Set("VbDp", 0.0);
    EXPECT_NEAR(instance.Rate().mDepth, 0.0003 * 48000.0, 1e-3); // no depth knob silences the sweep
}

TEST(VantorParameters, TheMatrixFollowsModeAndOutputFormat)
{
    Instance mono(48000.0f, QVR_eStemFormat_Mono, QVR_eStemFormat_Mono);
    // Chorus, mono in and mono out: each output carries 0.739 dry and 0.19575 wet, with no tap.
    SVantorMixMatrix m = mono.Matrix();
    EXPECT_FLOAT_EQ(m.mDryLeft, 0.739f);
    EXPECT_FLOAT_EQ(m.mDryRight, 0.739f);
    EXPECT_FLOAT_EQ(m.mWetLeft, 0.19575f);
    EXPECT_FLOAT_EQ(m.mWetRight, 0.19575f);
    EXPECT_EQ(m.mTap, 0.0f);
    // In vibrato the matrix is dry left 1 and wet right 0.325, even with a mono output.
    mono.Set("Mode", 1.0);
    m = mono.Matrix();
    EXPECT_FLOAT_EQ(m.mDryLeft, 1.0f);
    EXPECT_EQ(m.mDryRight, 0.0f);
    EXPECT_EQ(m.mWetLeft, 0.0f);
    EXPECT_FLOAT_EQ(m.mWetRight, 0.325f);

    // Chorus, mono in and stereo out: dry on the left and 0.325 wet on the right.
    Instance stereo(48000.0f, QVR_eStemFormat_Mono, QVR_eStemFormat_Stereo);
    m = stereo.Matrix();
    EXPECT_FLOAT_EQ(m.mDryLeft, 1.0f);
    EXPECT_FLOAT_EQ(m.mWetRight, 0.325f);
}

TEST(VantorSync, AQuarterNoteAt120BeatsPerMinuteIsTwoHertzOnBothKnobs)
{
    Instance instance;
    // At the default tempo of 120 bpm a quarter note is 2 Hz, and both rate knobs are moved to
    // show 2.0.
    instance.Set("Sync", cQuarterNote);
    EXPECT_NEAR(instance.Rate().mPhaseStep * 48000.0, 2.0, 1e-6);
    EXPECT_EQ(instance.Text("ChIn"), "2.0 ");
    EXPECT_EQ(instance.Text("VbRt"), "2.0 ");
    instance.Set("Mode", 1.0);
    EXPECT_NEAR(instance.Rate().mPhaseStep * 48000.0, 2.0, 1e-6);
}

TEST(VantorSync, AFastDivisionStopsAtTheTopRateAndTheKnobsAtTen)
{
    Instance instance;
    // 180 bpm is picked up by the timer. A sixteenth triplet is six per beat, so 3 beats/s × 6 =
    // 18 Hz, which is held at the top rate of 11.944 Hz with both knobs at 10.
    instance.Host().Host().Transport().SetTempo(180.0);
    instance.Object().TimerWakeup();
    instance.Set("Sync", cSixteenthTriplet);
    EXPECT_NEAR(instance.Rate().mPhaseStep * 48000.0, 11.944, 1e-5);
    EXPECT_EQ(instance.Real("ChIn"), 10.0);
    EXPECT_EQ(instance.Real("VbRt"), 10.0);
}

TEST(VantorSync, OffLeavesTheKnobsAtTheirLowestRates)
{
    Instance instance;
    instance.Set("ChIn", 7.0);
    instance.Set("Sync", cQuarterNote);
    // Turning Sync off leaves each rate knob at its knob-0 rate (0.4068 and 3.267 Hz), not at 7 as
    // ChIn was set before.
    instance.Set("Sync", 0);
    EXPECT_NEAR(instance.Real("ChIn"), 0.4068, 1e-6);
    EXPECT_NEAR(instance.Real("VbRt"), 3.267, 1e-6);
}

TEST(VantorSync, MovingARateKnobTurnsSyncOffAndKeepsTheKnob)
{
    for (const char* knob : {"ChIn", "VbRt"})
    {
        Instance instance;
        instance.Set("Sync", cQuarterNote);
        // Only a rate knob moved by the host clears Sync and keeps the value it was moved to; the
        // depth knob leaves Sync as it is.
        instance.Set(knob, 6.5);
        EXPECT_EQ(instance.Real("Sync"), 0) << knob;
        EXPECT_NEAR(instance.Real(knob), 6.5, 1e-9) << knob;
    }
    Instance depth;
    depth.Set("Sync", cQuarterNote);
    depth.Set("VbDp", 2.0);
    EXPECT_EQ(depth.Real("Sync"), cQuarterNote);
}

TEST(VantorSync, ChangesFromTheObjectOrTheSecondHostSourceNeverCouple)
{
    // Of the three sources tried, only QVR_eUpdateSource_Host couples Sync and the rate knobs.
    for (QVR_EUpdateSource source : {QVR_eUpdateSource_PlugIn, QVR_eUpdateSource_Host2})
    {
        Instance instance;
        instance.Set("Sync", cQuarterNote, source);
        // Sync set from this source leaves ChIn at its default of 5.
        EXPECT_EQ(instance.Real("ChIn"), 5.0) << source;
        instance.Set("Sync", cQuarterNote);
        instance.Set("ChIn", 6.5, source);
        EXPECT_EQ(instance.Real("Sync"), cQuarterNote) << source;
    }
}

TEST(VantorSync, ANewTempoMovesTheKnobsAndSendsTheRateAtOnce)
{
    Instance instance;
    instance.Set("Sync", cQuarterNote);
    instance.Host().Host().Transport().SetTempo(90.0);
    instance.Object().TimerWakeup(); // no coefficient generation: the timer posts the packet itself
    // A quarter note at 90 bpm is 1.5 Hz, posted by the timer alone.
    EXPECT_NEAR(instance.Rate().mPhaseStep * 48000.0, 1.5, 1e-6);
    EXPECT_EQ(instance.Text("ChIn"), "1.5 ");
    EXPECT_EQ(instance.Text("VbRt"), "1.5 ");
    EXPECT_EQ(instance.Object().Tempo(), 90.0);
}

TEST(VantorState, TheStateStartsAtTheLastPacketsAndRefusesAnotherSize)
{
    // Stereo output, bypassed, vibrato, so each of these reaches the state through a different
    // field.
    Instance instance(48000.0f, QVR_eStemFormat_Mono, QVR_eStemFormat_Stereo);
    instance.Set("MasterBypassID", 1.0);
    instance.Set("Mode", 1.0);
    auto state = std::make_unique<Vantor::SVantorState>();
    // Resetting the state field fills it from the last packets posted.
    ASSERT_EQ(
        instance.Object().ResetFieldData(Vantor::kFieldState, state.get(), sizeof(Vantor::SVantorState)), 0);
    EXPECT_EQ(state->mChannelMode, 1);
    EXPECT_EQ(state->mFrame.mBypassValue, 1.0f);
    EXPECT_FLOAT_EQ(state->mGains[3], 0.325f);
    // The depth must equal the current packet's depth exactly.
    EXPECT_NEAR(state->mDepth, instance.Rate().mDepth, 0.0f);

    // Four bytes too short: the call fails with an invalid argument and the 0xAB pattern is left
    // untouched.
    std::vector<uint8_t> small(sizeof(Vantor::SVantorState) - 4, 0xAB);
    EXPECT_EQ(instance.Object().ResetFieldData(Vantor::kFieldState, small.data(),
                                               static_cast<uint32_t>(small.size())),
              QVR_ERROR_INVALID_ARGUMENT);
    EXPECT_TRUE(std::all_of(small.begin(), small.end(), [](uint8_t b) { return b == 0xAB; }));
    std::vector<uint8_t> other(64, 0xAB);
    // The 64-byte matrix field, the same size as component field 5, is zero-filled.
    EXPECT_EQ(instance.Object().ResetFieldData(Vantor::kFieldMatrix, other.data(), 64), 0);
    EXPECT_TRUE(std::all_of(other.begin(), other.end(), [](uint8_t b) { return b == 0; }));
}

namespace
{
class Tressly : public QVRTest::RegisteredBundleTest
{
  protected:
    // Registers the bundle before each test, so Description() and Effect() read it.
    void SetUp() override { Register(QVRTest::BundlePath("Tressly")); }
};
} // namespace

TEST_F(Tressly, DescribesThreeConfigurationsWithThreeRateFamiliesEach)
{
    EXPECT_EQ(Description().manufacturerName, "Tolbren");
    EXPECT_EQ(Description().packageNames, std::vector<std::string>{"TresslyDuoVoice"});
    EXPECT_EQ(Effect().effectID, "com.tolbren.vantor");
    EXPECT_EQ(Effect().names, (std::vector<std::string>{"Tressly Duo", "TresslyDu", "Ty"}));
    EXPECT_NE(Effect().CreateProc(0), nullptr);
    EXPECT_NE(Effect().CreateProc(1), nullptr);
    // Nine components: three channel layouts, each in three rate families.
    ASSERT_EQ(Effect().components.size(), 9u);
    const struct
    {
        int32_t in, out;
        uint32_t native, configuration;
    } layouts[3] = {{1, 1, QVR_FourCC("VNTr"), QVR_FourCC("TyCh")},
                    {1, 0x10002, QVR_FourCC("VN1r"), 0},
                    {0x10002, 0x10002, QVR_FourCC("VN2r"), QVR_FourCC("TyC2")}};
    // Disjoint pairs of bits (3, 12, 48). Component i takes layout i / 3 and mask i % 3, so
    // component 4 is mono in, stereo out with mask 12.
    const int32_t masks[3] = {3, 12, 48};
    for (std::size_t i = 0; i < 9; ++i)
    {
        const QVRHost::ComponentRecord& c = Effect().components[i];
        const auto& layout = layouts[i / 3];
        // Eight fields each; the last is exactly the size of the state record.
        ASSERT_EQ(c.fields.size(), 8u);
        EXPECT_EQ(c.fields[5].size, 64u);
        EXPECT_EQ(c.fields[6].size, 20u);
        EXPECT_EQ(c.fields[7].size, sizeof(Vantor::SVantorState));
        const QVRHost::ProcessProcRecord* native = c.Native();
        ASSERT_NE(native, nullptr);
        EXPECT_EQ(native->properties.Integer(QVR_eProperty_InputStemFormat), layout.in) << i;
        EXPECT_EQ(native->properties.Integer(QVR_eProperty_OutputStemFormat), layout.out) << i;
        EXPECT_EQ(native->properties.Integer(QVR_eProperty_NativePlugInID),
                  static_cast<int32_t>(layout.native))
            << i;
        // A configuration id is present only where the table gives one, so the mono-in, stereo-out
        // layout has none.
        EXPECT_EQ(native->properties.Has(QVR_eProperty_ConfigurationPlugInID), layout.configuration != 0)
            << i;
        EXPECT_EQ(native->properties.Integer(QVR_eProperty_SampleRateMask), masks[i % 3]) << i;
    }
}

TEST(TresslyAudio, SyncAtAQuarterNoteSweepsAtTwoHertzThroughTheHost)
{
    QVRTest::HostedRun run;
    // 44100 Hz, mono in, stereo out, at 120 bpm, so a quarter note is 2 Hz.
    run.Start(QVRTest::BundlePath("Tressly"), 44100.0, QVR_eStemFormat_Mono, QVR_eStemFormat_Stereo, 120.0);
    run.Set("Sync", "Quarter Note");
    run.StartProcessing(512);
    const std::vector<float> tone = TestSignals::Sine(88200, 50.0, 44100.0, 0.25);
    const auto out = run.Render(tone, 300);
    std::vector<float> delays;
    // One delay per 50 Hz period of 882 samples, measured on the right output (the wet path) and
    // skipping the first period.
    for (std::size_t start = 882; start + 882 <= tone.size(); start += 882)
        delays.push_back(static_cast<float>(
            TestSignals::PhaseDelaySamples(TestSignals::View(tone).Part(start, 882),
                                           TestSignals::View(out[1]).Part(start, 882), 50.0, 44100.0)));
    // Searched between 1 and 3 Hz; the sweep must be 2 Hz to within 0.02 Hz.
    EXPECT_NEAR(ModulationTest::ModulationRate(delays, 50.0, 1.0, 3.0), 2.0, 0.02);
}
