// The overdrive/boost's parameter objects (both model types) as the host drives them, and its two bundles.
#include "ZeltorPlain.h"
#include "Zeltor_AlgContext.h"
#include "Zeltor_Parameters.h"
#include "Zeltor_Tapers.h"

#include "DistortionInstance.h"
#include "HostFixtures.h"
#include "QVRHost_EffectInstance.h"
#include "QVR_CPacket.h"
#include "QVR_CString.h"
#include "QVR_Results.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Distortion::EDistortionModelType;
// Each model type serves both as a test parameter and as the template argument for its parameter
// class.
constexpr EDistortionModelType cKestrowell = Distortion::eDistortionModelType_Kestrowell;
constexpr EDistortionModelType cLumtane = Distortion::eDistortionModelType_Lumtane;
using Kestrowell = Zeltor::CZeltor_Parameters<cKestrowell>;
using Lumtane = Zeltor::CZeltor_Parameters<cLumtane>;

// Gives the suffix for the test names. Any value other than cKestrowell yields "Lumtane".
std::string Name(EDistortionModelType type)
{
    return type == cKestrowell ? "Kestrowell" : "Lumtane";
}

/** An opened instance of the model type. */
struct OverdriveInstance : DistortionTest::OpenInstance
{
    // Picks the creation procedure matching the type and opens the instance at the given rate,
    // 44.1 kHz unless a rate is passed.
    explicit OverdriveInstance(EDistortionModelType type, float rate = 44100.0f)
        : OpenInstance(DistortionTest::CreateProcedureOf<cKestrowell, cLumtane>(type), rate)
    {
    }
};

// Every test of this fixture runs once per model type, via the instantiation below.
class ZeltorObject : public ::testing::TestWithParam<EDistortionModelType>
{
};

TEST_P(ZeltorObject, HasItsKnobsInOrderWithTheirNamesAndDefaults)
{
    OverdriveInstance od(GetParam());
    using QVRTest::ParameterCase;
    // Each case lists the id, the display name, the step count, the default string, a flag that is
    // false only for the line switch, and the parameter type. Switches have 2 steps, knobs 101,
    // and the trims 321.
    constexpr QVR_EParameterType cSwitch = QVR_eParameterType_Discrete, cKnob = QVR_eParameterType_Continuous;
    const ParameterCase bypass{"MasterBypassID", "Master Bypass", 2, "Off", true, cSwitch};
    const ParameterCase mix{"Mix", "Mix", 101, "100%", true, cKnob};
    const ParameterCase line{"LIns", "Line/Instrument", 2, "Line", false, cSwitch};
    const ParameterCase in{"InpG", "Input Trim", 321, "0.0 dB", true, cKnob};
    const ParameterCase out{"OutG", "Output Trim", 321, "0.0 dB", true, cKnob};
    // The overdrive has eight parameters, including Tone and Level. The boost has nine: it has
    // Treble and Bass in place of Tone, and shows Driv and Levl as Gain and Volume.
    if (GetParam() == cKestrowell)
        QVRTest::ExpectParameters(od.Object(), {bypass,
                                                {"Driv", "Overdrive", 101, "0.0 ", true, cKnob},
                                                mix,
                                                {"Tone", "Tone", 101, "5.0 ", true, cKnob},
                                                {"Levl", "Level", 101, "10.0 ", true, cKnob},
                                                line,
                                                in,
                                                out});
    else
        QVRTest::ExpectParameters(od.Object(), {bypass,
                                                {"Driv", "Gain", 101, "0.0 ", true, cKnob},
                                                mix,
                                                {"Treb", "Treble", 101, "5.0 ", true, cKnob},
                                                {"Bass", "Bass", 101, "5.0 ", true, cKnob},
                                                {"Levl", "Volume", 101, "4.0 ", true, cKnob},
                                                line,
                                                in,
                                                out});
}

// Changing each parameter by itself must post exactly one packet, on the port that handles it, and
// nothing on the other two ports.
TEST_P(ZeltorObject, RegistersEveryKnobLineAndTrimOnTheOnePacket)
{
    // Eight registrations in the overdrive, nine in the boost: the bypass on port 3, Mix on 4, the rest on 5.
    OverdriveInstance od(GetParam());
    int32_t count = 0;
    od.Object().GetNumberOfParameters(&count);
    int registrations = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        QVR_CString id;
        od.Object().GetParameterIDFromIndex(i, &id);
        // Counters for ports 3..5, indexed by port minus 3.
        const uint32_t before[3] = {od.Posts(3), od.Posts(4), od.Posts(5)};
        QVR_IParameter* parameter = nullptr;
        od.Object().GetParameter(id.CString(), &parameter);
        ASSERT_NE(parameter, nullptr);
        const double now = parameter->GetNormalizedValue();
        // Moving to the opposite half guarantees a real change. A value of exactly 0.5 goes to
        // 1.0.
        ASSERT_EQ(od.Object().UpdateParameterNormalizedValue(id.CString(), now > 0.5 ? 0.0 : 1.0,
                                                             QVR_eUpdateSource_Host),
                  0);
        // The posts are counted after the host regenerates coefficients.
        ASSERT_EQ(od.host.GenerateCoefficients(), 0);
        const std::string name = id.CString();
        const int expected = name == "MasterBypassID" ? 3 : name == "Mix" ? 4 : 5;
        for (int port = 3; port <= 5; ++port)
            EXPECT_EQ(od.Posts(port) - before[port - 3], port == expected ? 1u : 0u)
                << name << " port " << port;
        ++registrations;
    }
    // The count also checks how many parameters there are.
    EXPECT_EQ(registrations, GetParam() == cKestrowell ? 8 : 9);
}

TEST_P(ZeltorObject, PostsThePacketOfItsKnobsAndTheMixAndBypassPackets)
{
    // The rate is 48 kHz, so the reference must use the same F.
    OverdriveInstance od(GetParam(), 48000.0f);
    ASSERT_EQ(od.Set("Driv", 6.0f), 0);
    ASSERT_EQ(od.Set("Levl", 3.0f), 0);
    // LIns 0 means instrument, so the reference sets line = false and uses trim factors of 1.
    ASSERT_EQ(od.Set("LIns", 0.0f), 0);
    ZeltorPlain::Knobs k;
    k.boost = GetParam() == cLumtane;
    k.drive = 6.0f;
    k.level = 3.0f;
    k.line = false;
    // The other knobs stay at the Knobs defaults.
    const ZeltorPlain::Coefs expected = ZeltorPlain::ComputeCoefs(k, 48000.0f);
    const auto posted = QVRTest::LatestRecord<Zeltor::SZeltorCoefs>(od.host, Zeltor::kFieldCoefs);
    // Reads 19 consecutive floats starting at mLevel, taking SZeltorCoefs to hold its fields in
    // packet order.
    const float* got = &posted.mLevel;
    for (std::size_t i = 0; i < 19; ++i)
        EXPECT_NEAR(got[i], expected[i], 1e-30f + 2e-6f * std::fabs(expected[i])) << "field " << i;

    // Port 4 carries the dry amount: Mix 100% posts 0, and Mix 0% posts 1.
    EXPECT_EQ(QVRTest::LatestRecord<float>(od.host, 4), 0.0f) << "Mix 1";
    ASSERT_EQ(od.Set("Mix", 0.0f), 0);
    EXPECT_EQ(QVRTest::LatestRecord<float>(od.host, 4), 1.0f) << "Mix 0";
    // Turning the bypass on posts the integer 1 on port 3.
    ASSERT_EQ(od.Set(cDefaultMasterBypassID, 1.0f), 0);
    EXPECT_EQ(QVRTest::LatestRecord<int32_t>(od.host, 3), 1);

    // A new state starts on the last packets.
    auto state = std::make_unique<Zeltor::SZeltorState>();
    // The reset copies the latest coefficient packet into the working values, and takes the dry
    // amount and the bypass from the mix and bypass posts made just above.
    ASSERT_EQ(od.Object().ResetFieldData(Zeltor::kFieldState, state.get(), sizeof(*state)), 0);
    EXPECT_EQ(state->mGainStage.mWorkingB0, posted.mGainStageB0);
    EXPECT_EQ(state->mWorkingLevel, posted.mLevel);
    EXPECT_EQ(state->mFrame.mDry.mValue, 1.0f);
    EXPECT_EQ(state->mFrame.mBypass.mValue, 1.0f);
    EXPECT_EQ(state->mModelType, GetParam());
}

// Calling a handler without its parameters must return QVR_ERROR_NULL_OBJECT and leave every
// packet at size 0.
TEST_P(ZeltorObject, HandlersWithoutTheirParametersAnswerNullObjectAndPostNothing)
{
    const auto check = [](QVR_CEffectParameters& object)
    {
        QVR_CPacket coefs(5), bypass(3), mix(4);
        int32_t results[3] = {};
        // This generic lambda lets both template instantiations share one call sequence.
        const auto run = [&](auto& typed)
        {
            results[0] = typed.Coefs_ProcessFunction(coefs);
            results[1] = typed.CoefsBypass_ProcessFunction(bypass);
            results[2] = typed.CoefsMix_ProcessFunction(mix);
        };
        // The dynamic_cast picks whichever model class the object is.
        if (auto* k = dynamic_cast<Kestrowell*>(&object))
            run(*k);
        else if (auto* l = dynamic_cast<Lumtane*>(&object))
            run(*l);
        else
            FAIL() << "not an overdrive/boost object";
        for (int32_t result : results)
            EXPECT_EQ(result, QVR_ERROR_NULL_OBJECT);
        EXPECT_EQ(coefs.mSize, 0u);
        EXPECT_EQ(bypass.mSize, 0u);
        EXPECT_EQ(mix.mSize, 0u);
    };

    // Never initialised: every pointer is null.
    IYCBUnknown* made = GetParam() == cKestrowell ? Kestrowell::Create() : Lumtane::Create();
    // The AddRef and Release pair holds the created object for the duration of the check.
    made->AddRef();
    // The object is cast to the V4 interface first, then down to QVR_CEffectParameters.
    check(*dynamic_cast<QVR_CEffectParameters*>(static_cast<QVR_IYCBEffectParameters_V4*>(made)));
    made->Release();

    // Initialised, then uninitialised: the pointers are cleared and nothing more is posted.
    OverdriveInstance od(GetParam());
    // Counted before uninitialising, so any later post would show up as a difference.
    const uint32_t posts = od.Posts(Zeltor::kFieldCoefs);
    od.Object().Uninitialize();
    check(od.Object());
    EXPECT_EQ(od.Posts(Zeltor::kFieldCoefs), posts);
}

// Only the exact sizes are accepted. A block 4 bytes smaller or larger is rejected, and the buffer
// is left untouched.
TEST_P(ZeltorObject, FillsItsPrivateBlocksOnlyAtTheirSizes)
{
    for (float rate : {44100.0f, 96000.0f, 192000.0f})
    {
        OverdriveInstance od(GetParam(), rate);
        auto state = std::make_unique<Zeltor::SZeltorState>();
        EXPECT_EQ(od.Object().ResetFieldData(Zeltor::kFieldState, state.get(), 12880), QVR_SUCCESS);
        // The oversampling factor is 4 below 51001 Hz, 2 below 102001 Hz, and 1 otherwise. So the
        // three rates here give 4, 2 and 1.
        EXPECT_EQ(state->mFrame.mOversampleFactor, rate < 51001 ? 4 : rate < 102001 ? 2 : 1);
        for (uint32_t size : {12876u, 12884u})
        {
            std::vector<uint8_t> wrong(size, 0xCD);
            EXPECT_EQ(od.Object().ResetFieldData(Zeltor::kFieldState, wrong.data(), size),
                      QVR_ERROR_INVALID_ARGUMENT);
            for (uint8_t b : wrong)
                ASSERT_EQ(b, 0xCD);
        }
        EXPECT_EQ(od.Object().ResetFieldData(Zeltor::kFieldState, nullptr, 12880), QVR_ERROR_NULL_ARGUMENT);
        // The up/down block size follows the factor: 360 bytes at 4, 200 at 2, and 120 at 1.
        const uint32_t upDown = rate < 51001 ? 360 : rate < 102001 ? 200 : 120;
        std::vector<uint8_t> block(upDown, 0);
        EXPECT_EQ(od.Object().ResetFieldData(Zeltor::kFieldUpDown, block.data(), upDown), QVR_SUCCESS);
        std::vector<uint8_t> other(360, 0xCD);
        // The wrong size is 360 when the correct one is 200, and 200 otherwise.
        EXPECT_EQ(od.Object().ResetFieldData(Zeltor::kFieldUpDown, other.data(), upDown == 200 ? 360 : 200),
                  QVR_ERROR_INVALID_ARGUMENT);
        // A rejected call must write nothing.
        EXPECT_EQ(other[0], 0xCD);
        EXPECT_EQ(od.Object().ResetFieldData(Zeltor::kFieldUpDown, nullptr, upDown), QVR_ERROR_NULL_ARGUMENT);
    }
}

INSTANTIATE_TEST_SUITE_P(Zeltor, ZeltorObject, ::testing::Values(cKestrowell, cLumtane),
                         [](const auto& info) { return Name(info.param); });

// ---- The bundles ----------------------------------------------------------------------------------------

struct BundleCase
{
    const char* bundle;
    const char* effectID;
    std::vector<std::string> names, packages;
    // One pair per component, checked against the accelerator proc's properties 63 and 62.
    int32_t cycles[3][2];
    // Expected values of every proc's properties 12 and 13.
    uint32_t product, native;
    // The id of the single control MIDI node.
    uint32_t node;
};

class ZeltorBundles : public QVRTest::RegisteredBundleTest, public ::testing::WithParamInterface<BundleCase>
{
};

TEST_P(ZeltorBundles, DescribeTheirIdentitiesAndComponents)
{
    const BundleCase& c = GetParam();
    Register(QVRTest::BundlePath(c.bundle));
    EXPECT_EQ(Description().manufacturerName, "Tolbren");
    EXPECT_EQ(Description().packageNames, c.packages);
    EXPECT_EQ(Effect().effectID, c.effectID);
    EXPECT_EQ(Effect().names, c.names);
    // The single category 64.
    EXPECT_EQ(Effect().categories, std::vector<uint32_t>{64});
    ASSERT_EQ(Effect().controlMIDINodes.size(), 1u);
    EXPECT_EQ(Effect().controlMIDINodes[0].id, c.node);
    ASSERT_EQ(Effect().components.size(), 3u);
    // Components are listed in order of oversampling factor 4, 2, 1, so their up/down sizes are
    // 360, 200 and 120.
    const uint32_t upDown[3] = {360, 200, 120};
    for (std::size_t i = 0; i < 3; ++i)
    {
        const auto& component = Effect().components[i];
        ASSERT_EQ(component.fields.size(), 9u);
        // Fields 3 and 4 hold the 4-byte bypass and mix values. Field 5 is the coefficient packet:
        // 19 floats times 4 = 76 bytes. Field 6 is the 12880-byte state, field 7 is the up/down
        // block, and field 8 carries the meters.
        const uint32_t sizes[9] = {0, 0, 0, 4, 4, 76, 12880, upDown[i], 0};
        for (std::size_t n = 0; n < 9; ++n)
            EXPECT_EQ(component.fields[n].size, sizes[n]) << i << ":" << n;
        EXPECT_EQ(component.fields[8].meterIDs,
                  (std::vector<uint32_t>{QVR_FourCC("mtLO"), QVR_FourCC("mtLI")}));
        bool sawAccelerator = false;
        for (const auto& proc : component.procs)
        {
            // Every proc, accelerator or not, carries the product and native ids.
            EXPECT_EQ(proc.properties.Integer(12), static_cast<int32_t>(c.product));
            EXPECT_EQ(proc.properties.Integer(13), static_cast<int32_t>(c.native));
            if (proc.kind == QVRHost::ProcessProcRecord::Kind::Accelerator)
            {
                sawAccelerator = true;
                EXPECT_EQ(proc.properties.Integer(63), c.cycles[i][0]) << i;
                EXPECT_EQ(proc.properties.Integer(62), c.cycles[i][1]) << i;
            }
        }
        // Each component must have at least one accelerator proc.
        EXPECT_TRUE(sawAccelerator);
    }
    // Registration must log no assertions.
    EXPECT_TRUE(Session().Log().Assertions().empty());
}

// One case per bundle, named after it.
INSTANTIATE_TEST_SUITE_P(Zeltor, ZeltorBundles,
                         ::testing::Values(BundleCase{"Kestrowell",
                                                      "com.tolbren.kes_trowell",
                                                      {"Kestrowell", "Kestrow Vel", "Kstrow"},
                                                      {"Kestrowell", "Kestrowellian"},
                                                      {{14160, 565}, {13480, 665}, {13395, 525}},
                                                      QVR_FourCC("Kstp"),
                                                      QVR_FourCC("Zltr"),
                                                      QVR_FourCC("KstM")},
                                           BundleCase{"Lumtane",
                                                      "com.tolbren.lum_tane",
                                                      {"Lumtane", "Lumtan"},
                                                      {"Lumtane"},
                                                      {{14475, 555}, {13795, 650}, {13710, 505}},
                                                      QVR_FourCC("Lmtp"),
                                                      QVR_FourCC("Clwr"),
                                                      QVR_FourCC("LmtM")}),
                         [](const auto& info) { return std::string(info.param.bundle); });
} // namespace
