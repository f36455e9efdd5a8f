// The spring reverb's parameter object in the stand-in host, and the Tindral bundle as the host loads it.
#include "Brettle_AlgContext.h"
#include "Brettle_Parameters.h"

#include "HostFixtures.h"
#include "QVRHost_EffectInstance.h"

#include "QVRDescriptionTypes.h"
#include "QVR_CPacket.h"
#include "QVR_CString.h"
#include "QVR_Results.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace ID = Reverb::BrettleID;

// Spring wraps a host instance made from Brettle_Parameters::Create, with the rate and mono in and
// out stems set before Open. Set turns one knob and rebuilds the packet. Coefs reads that packet
// back.
class Spring
{
  public:
    explicit Spring(float rate = 48000.0f)
        : mInstance(reinterpret_cast<void*>(&Reverb::Brettle_Parameters::Create), nullptr)
    {
        mInstance.Host().Controller().SetSampleRate(rate);
        mInstance.Host().Controller().SetStemFormats(QVR_eStemFormat_Mono, QVR_eStemFormat_Mono);
    }
    int32_t Open() { return mInstance.Open(); }
    Reverb::Brettle_Parameters& Object()
    {
        return *dynamic_cast<Reverb::Brettle_Parameters*>(mInstance.Parameters());
    }
    // The plain value goes through the parameter's own normalization and is then pushed as a host
    // update. Coefficients are regenerated so that the latest packet reflects it. Any failed
    // ASSERT returns early from this void helper.
    void Set(const char* id, float value)
    {
        QVR_IParameter* p = nullptr;
        ASSERT_EQ(Object().GetParameter(id, &p), 0);
        double normalized = 0.0;
        p->GetNormalizedValueFromFloat(value, &normalized);
        ASSERT_EQ(Object().UpdateParameterNormalizedValue(id, normalized, QVR_eUpdateSource_Host), 0);
        ASSERT_EQ(mInstance.GenerateCoefficients(), 0);
    }
    // The latest coefficient-port packet is copied only when its size equals SBrettleCoefs.
    // Otherwise the mismatch is reported and a zeroed packet is returned.
    Reverb::SBrettleCoefs Coefs()
    {
        Reverb::SBrettleCoefs k{};
        const std::vector<uint8_t>& bytes = mInstance.LatestPacket(Reverb::cBrettlePortCoefs);
        EXPECT_EQ(bytes.size(), sizeof k);
        if (bytes.size() == sizeof k)
            std::memcpy(&k, bytes.data(), sizeof k);
        return k;
    }

  private:
    QVRHost::EffectInstance mInstance;
};

// The test expects exactly four parameters at indices 0..3, in this order. Bypass has two steps
// and shows "Off". Decay, Tone and Mix have 101 steps each and show "5.0" by default.
TEST(BrettleParameters, FourParametersWithTheirNamesStepsAndDefaults)
{
    Spring spring;
    ASSERT_EQ(spring.Open(), 0);
    const char* ids[4] = {"MasterBypassID", "Dcay", "Tone", "RMix"};
    const char* names[4] = {"Master Bypass", "Decay", "Tone", "Mix"};
    const char* texts[4] = {"Off", "5.0", "5.0", "5.0"};
    const uint32_t steps[4] = {2, 101, 101, 101};
    int32_t count = 0;
    spring.Object().GetNumberOfParameters(&count);
    ASSERT_EQ(count, 4);
    for (int i = 0; i < 4; ++i)
    {
        QVR_IParameter* p = nullptr;
        ASSERT_EQ(spring.Object().GetParameter(ids[i], &p), 0);
        int32_t index = -1;
        spring.Object().GetParameterIndex(ids[i], &index);
        EXPECT_EQ(index, i);
        EXPECT_STREQ(p->Name().CString(), names[i]);
        EXPECT_EQ(p->GetNumberOfSteps(), steps[i]);
        QVR_CString text;
        ASSERT_TRUE(p->GetValueString(&text));
        EXPECT_STREQ(text.CString(), texts[i]);
    }
}

TEST(BrettleParameters, MixFiveGivesHalfWetAndThePacketCarriesTheMonoStem)
{
    Spring spring;
    ASSERT_EQ(spring.Open(), 0);
    Reverb::SBrettleCoefs k = spring.Coefs();
    EXPECT_FLOAT_EQ(k.mWet, 0.5f);
    EXPECT_FLOAT_EQ(k.mDry, 0.5f);
    EXPECT_EQ(k.mInputStem, 1);
    spring.Set(ID::cMix, 10.0f);
    spring.Set(ID::cDecay, 0.0f);
    k = spring.Coefs();
    EXPECT_EQ(k.mWet, 1.0f);
    EXPECT_EQ(k.mDry, 0.0f);
    // Decay 0: a reverb time of 1 s.
    EXPECT_NEAR(k.mLineGains[0], std::pow(10.0, -3.0 * 642 / 48000.0), 1e-6);
}

// The object is created but never opened, so it has no parameters. The packet function answers
// NULL_OBJECT and leaves the packet size at 0. AddRef and Release bracket the object's use.
TEST(BrettleParameters, WithoutItsParametersThePacketIsLeftAloneAndTheAnswerIsNullObject)
{
    auto* object = dynamic_cast<Reverb::Brettle_Parameters*>(
        static_cast<QVR_IYCBEffectParameters_V4*>(Reverb::Brettle_Parameters::Create()));
    ASSERT_NE(object, nullptr);
    object->AddRef();
    QVR_CPacket packet(Reverb::cBrettlePortCoefs);
    EXPECT_EQ(object->BrettleCoefs_ProcessFunction(packet), QVR_ERROR_NULL_OBJECT);
    EXPECT_EQ(packet.mSize, 0u);
    object->Release();
}

TEST(BrettleParameters, TheLinesOfTheFamilyRateAreFixedAtInit)
{
    for (float rate : {96000.0f, 176400.0f})
    {
        Spring spring(rate);
        ASSERT_EQ(spring.Open(), 0);
        EXPECT_EQ(spring.Object().LineLengths()[15], rate == 96000.0f ? 4235 : 3891);
    }
}

// A block 4 bytes short is refused and left untouched, still all 0xAB. Null data with the right
// size is refused separately.
TEST(BrettleParameters, AStateBlockOfTheWrongSizeIsRefusedAndANewOneStartsOnTheKnobs)
{
    Spring spring;
    ASSERT_EQ(spring.Open(), 0);
    std::vector<uint8_t> small(Reverb::cBrettleStateBytes - 4, 0xAB);
    EXPECT_EQ(spring.Object().ResetFieldData(Reverb::kBrettleFieldState, small.data(),
                                             static_cast<uint32_t>(small.size())),
              QVR_ERROR_INVALID_ARGUMENT);
    EXPECT_TRUE(std::all_of(small.begin(), small.end(), [](uint8_t b) { return b == 0xAB; }));
    EXPECT_EQ(spring.Object().ResetFieldData(Reverb::kBrettleFieldState, nullptr, Reverb::cBrettleStateBytes),
              QVR_ERROR_NULL_ARGUMENT);

    // After Mix 3, a reset overwrites the whole 0x55 block. Wet starts at 0.3, the smoothing
    // coefficient is 0.019005, write 0 is 4 × 0x8000 and read 15 is 4 × 2917. The filter set is 1
    // at 48000, and the last byte becomes zero.
    spring.Set(ID::cMix, 3.0f);
    std::vector<uint8_t> bytes(Reverb::cBrettleStateBytes, 0x55);
    ASSERT_EQ(
        spring.Object().ResetFieldData(Reverb::kBrettleFieldState, bytes.data(), Reverb::cBrettleStateBytes),
        0);
    Reverb::SBrettleState state;
    std::memcpy(&state, bytes.data(), sizeof state);
    EXPECT_FLOAT_EQ(state.mSmoothers[Reverb::eBrettleSmoothWet].mCurrent, 0.3f);
    EXPECT_NEAR(state.mSmoothers[0].mCoef, 0.019005, 1e-5);
    EXPECT_NEAR(state.mBypassCoef, 2 * 0.019005, 2e-5);
    EXPECT_EQ(state.mScatterOffsets[0], 4 * 0x8000);
    EXPECT_EQ(state.mGatherOffsets[15], 4 * 2917);
    EXPECT_EQ(state.mFilterSet, 1);
    EXPECT_FLOAT_EQ(state.mRotations[1][1], 0.9539f);
    EXPECT_EQ(bytes.back(), 0) << "the whole block is cleared";
}

// An object with its lines set up but no packet must reset to the same bytes as one opened at the
// default knobs. The two buffers start filled with 0x55 and 0xAA, so their equality shows that
// every byte was written.
TEST(BrettleParameters, BeforeTheFirstPacketAResetStartsOnTheDefaultKnobs)
{
    // A parameter object whose lines are set up but which has built no packet yet.
    auto* bare = dynamic_cast<Reverb::Brettle_Parameters*>(
        static_cast<QVR_IYCBEffectParameters_V4*>(Reverb::Brettle_Parameters::Create()));
    ASSERT_NE(bare, nullptr);
    bare->AddRef();
    bare->InitDelayLength();
    std::vector<uint8_t> early(Reverb::cBrettleStateBytes, 0x55);
    EXPECT_EQ(bare->ResetFieldData(Reverb::kBrettleFieldState, early.data(), Reverb::cBrettleStateBytes), 0);
    bare->Release();

    // The same reset after the first packet at the defaults (Decay, Tone and Mix 5), at the same rate.
    Spring spring(48000.0f);
    ASSERT_EQ(spring.Open(), 0);
    ASSERT_FLOAT_EQ(spring.Coefs().mWet, 0.5f);
    std::vector<uint8_t> late(Reverb::cBrettleStateBytes, 0xAA);
    ASSERT_EQ(
        spring.Object().ResetFieldData(Reverb::kBrettleFieldState, late.data(), Reverb::cBrettleStateBytes),
        0);
    EXPECT_TRUE(early == late) << "the smoothers start on the default decay, tone and mix";
    Reverb::SBrettleState state;
    std::memcpy(&state, early.data(), sizeof state);
    EXPECT_FLOAT_EQ(state.mSmoothers[Reverb::eBrettleSmoothWet].mCurrent, 0.5f);
    EXPECT_NEAR(state.mSmoothers[Reverb::eBrettleSmoothGains].mCurrent, spring.Coefs().mLineGains[0], 1e-7);
}

// ---- The bundle -------------------------------------------------------------------------------------------

int32_t Code(const char* text)
{
    // Packs four characters big-endian into one integer, with the first character in the high
    // byte; "ABCD" gives 0x41424344.
    return static_cast<int32_t>((uint32_t(uint8_t(text[0])) << 24) | (uint32_t(uint8_t(text[1])) << 16) |
                                (uint32_t(uint8_t(text[2])) << 8) | uint32_t(uint8_t(text[3])));
}

// This fixture registers the bundle before each test.
class Tindral : public QVRTest::RegisteredBundleTest
{
  protected:
    void SetUp() override { Register(QVRTest::BundlePath("Tindral")); }
};

// The description must name three packages and one effect with a single resource and one MIDI
// node. The effect has one component with nine fields, listed in this order with these sizes. It
// has six procedures: the native ones at 0..2 and the accelerator ones at 3..5.
TEST_F(Tindral, DescribesOneMonoSpringReverbWithThreeNativeAndThreeAcceleratorProcedures)
{
    EXPECT_EQ(Description().manufacturerName, "Tolbren");
    EXPECT_EQ(Description().packageNames, (std::vector<std::string>{"Tindral", "Tindrar", "Tdr"}));
    EXPECT_EQ(Description().packageVersion, 1u);
    const QVRHost::EffectRecord& effect = Effect();
    EXPECT_EQ(effect.effectID, "com.tolbren.brettlin");
    EXPECT_EQ(effect.names, (std::vector<std::string>{"Tindral", "Tindralle", "Tnd"}));
    EXPECT_EQ(effect.categories, std::vector<uint32_t>{8});
    ASSERT_EQ(effect.resources.size(), 1u);
    EXPECT_EQ(effect.resources[0].second, "Tin_Dral_PageTable.xml");
    ASSERT_EQ(effect.controlMIDINodes.size(), 1u);
    EXPECT_EQ(effect.controlMIDINodes[0].id, QVR_FourCC("TdrM"));
    EXPECT_FALSE(effect.properties.Has(11)) << "no property map of its own";
    for (int32_t proc = 0; proc < 3; ++proc)
        EXPECT_NE(effect.CreateProc(proc), nullptr);

    ASSERT_EQ(effect.components.size(), 1u);
    const QVRHost::ComponentRecord& c = effect.components[0];
    const int32_t fields[9] = {0, 1, 3, 7, 8, 2, 4, 5, 6};
    const uint32_t sizes[9] = {0, 0, 0, 0, 0, 4, 136, 8848, 0x20040};
    ASSERT_EQ(c.fields.size(), 9u);
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_EQ(c.fields[i].field, fields[i]) << i;
        EXPECT_EQ(c.fields[i].size, sizes[i]) << i;
    }
    ASSERT_EQ(c.procs.size(), 6u);
    // Each mask is a pair of bits, 0–1, 2–3 and 4–5. Native procedure f and accelerator procedure
    // 3 + f share the same mask.
    const int32_t masks[3] = {3, 12, 48};
    const char* entries[3] = {"Brettle_AlgEntry48", "Brettle_AlgEntry96", "Brettle_AlgEntry192"};
    const int32_t cycles63[3] = {11535, 13937, 14047};
    for (int f = 0; f < 3; ++f)
    {
        const auto& native = c.procs[f];
        EXPECT_EQ(native.kind, QVRHost::ProcessProcRecord::Kind::Native);
        EXPECT_EQ(native.properties.Integer(58), masks[f]);
        EXPECT_EQ(native.properties.Integer(13), Code("Tndr"));
        EXPECT_EQ(native.properties.Integer(14), Code("TndR"));
        EXPECT_EQ(native.properties.Integer(12), Code("Tndn"));
        const auto& accelerator = c.procs[3 + f];
        EXPECT_EQ(accelerator.library, "Brettle.dll");
        EXPECT_EQ(accelerator.entry, entries[f]);
        EXPECT_EQ(accelerator.properties.Integer(58), masks[f]);
        EXPECT_EQ(accelerator.properties.Integer(63), cycles63[f]);
        EXPECT_EQ(accelerator.properties.Integer(15), Code("Tndt"));
    }
    EXPECT_TRUE(Session().Log().Assertions().empty());
}

// With the component descriptor interface withheld, Register must return non-zero. Any description
// that is produced must list no effects.
TEST(TindralRegistration, AFailingComponentGivesAFailingCodeAndNoEffect)
{
    QVRHost::HostConfig config;
    config.withheld.push_back(IID_IQVRComponentDescriptorV1);
    auto session = QVRTest::OpenBundle(QVRTest::BundlePath("Tindral"), config);
    ASSERT_NE(session, nullptr);
    EXPECT_NE(session->Register(), 0);
    if (session->Description().has_value())
    {
        EXPECT_TRUE(session->Description()->effects.empty());
    }
}
} // namespace
