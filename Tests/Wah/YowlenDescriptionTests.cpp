// The Yowlen bundle loaded into the stand-in host: what it describes, that its create procedures make the
// objects the host asks for, and that the host runs its process function. The component describer against a
// host that refuses one registration.
#include "EditorFixtures.h"
#include "HostFixtures.h"
#include "QVRHost_EffectInstance.h"
#include "QVRHost_Processor.h"

#include "Wah_AlgContext.h"
#include "Wah_Describe.h"

#include "QVRDescriptionTypes.h"
#include "QVR_IComponentDescriptor.h"
#include "QVR_IPropertyMap.h"
#include "QVR_Results.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using QVRHost::ContextField;
using QVRHost::FieldKind;

// Checks a registered bundle from four angles: what its description reports, the fields and
// process procedures of its single component, that a host instance built from it opens and
// processes a sine at three sample rates, and that its editor opens and closes. A last test runs
// the component describer against a descriptor that refuses one registration and checks that the
// refusal survives in the result. Code turns a four-character literal into the signed integer that
// property snapshots hold, so expected codes can be written as text.
int32_t Code(const char (&text)[5])
{
    return static_cast<int32_t>(QVR_FourCC(text));
}

// Register runs in SetUp, so Description(), Effect() and Session() used in each test refer to the
// bundle loaded from this path.
class Yowlen : public QVRTest::RegisteredBundleTest
{
  protected:
    void SetUp() override { Register(QVRTest::BundlePath("Yowlen")); }
};

TEST_F(Yowlen, DescribesOneWahWithItsNamesAndPackages)
{
    EXPECT_EQ(Description().manufacturerName, "Tolbren");
    EXPECT_EQ(Description().packageNames, (std::vector<std::string>{"Yowlen", "Wah"}));
    EXPECT_EQ(Description().packageVersion, 1u);

    const QVRHost::EffectRecord& effect = Effect();
    EXPECT_EQ(effect.effectID, "com.tolbren.yowl_wah");
    EXPECT_EQ(effect.names, (std::vector<std::string>{"Yowlen Twin", "Yowlenn", "Ywln"}));
    EXPECT_EQ(effect.categories, (std::vector<uint32_t>{32}));
    ASSERT_EQ(effect.resources.size(), 1u);
    EXPECT_EQ(effect.resources[0], std::make_pair(1, std::string("Yowlen_PageTable.xml")));
    ASSERT_EQ(effect.controlMIDINodes.size(), 1u);
    EXPECT_EQ(effect.controlMIDINodes[0].id, QVR_FourCC("Yzwk"));
    EXPECT_EQ(effect.controlMIDINodes[0].name, "Yowlen Twin");
    EXPECT_EQ(effect.controlMIDINodes[0].channelMask, 1u);
    // Create procedures must exist for indices 0 and 1, and index 2 must give none.
    EXPECT_NE(effect.CreateProc(0), nullptr);
    EXPECT_NE(effect.CreateProc(1), nullptr);
    EXPECT_EQ(effect.CreateProc(2), nullptr);
    EXPECT_TRUE(effect.meters.empty());
    // Registering and describing the bundle must have raised no assertion in the session log.
    EXPECT_TRUE(Session().Log().Assertions().empty());
}

TEST_F(Yowlen, OneMonoComponentServesEveryRate)
{
    ASSERT_EQ(Effect().components.size(), 1u);
    const QVRHost::ComponentRecord& component = Effect().components[0];
    const std::vector<ContextField>& f = component.fields;
    ASSERT_EQ(f.size(), 8u);
    // The expected field table, one entry per field index. The buffer length and the audio fields
    // are registered without a size, so 0 is expected for them.
    const FieldKind kinds[8] = {FieldKind::DataInPort, FieldKind::AudioBufferLength, FieldKind::AudioIn,
                                FieldKind::AudioOut,   FieldKind::PrivateData,       FieldKind::DataInPort,
                                FieldKind::DataInPort, FieldKind::PrivateData};
    const uint32_t sizes[8] = {4, 0, 0, 0, 4260, 32, 12, 260};
    const int32_t types[8] = {1, 0, 0, 0, 1, 1, 1, 1};
    // Each field's index must match its position, and the streamed index n names the entry in any
    // failure.
    for (int32_t n = 0; n < 8; ++n)
    {
        EXPECT_EQ(f[n].field, n);
        EXPECT_EQ(f[n].kind, kinds[n]) << n;
        EXPECT_EQ(f[n].size, sizes[n]) << n;
        EXPECT_EQ(f[n].type, types[n]) << n;
    }

    ASSERT_EQ(component.procs.size(), 2u);
    const QVRHost::PropertySnapshot& p = component.procs[0].properties;
    EXPECT_EQ(component.procs[0].kind, QVRHost::ProcessProcRecord::Kind::Native);
    // Property keys are plain numbers, and their expected values are compared as four-character
    // codes.
    EXPECT_EQ(p.Integer(11), Code("Tlbr"));
    EXPECT_EQ(p.Integer(12), Code("WAH "));
    EXPECT_EQ(p.Integer(60), 1);
    EXPECT_EQ(p.Integer(51), 1);
    EXPECT_EQ(p.Integer(52), 1);
    EXPECT_EQ(p.Integer(58), 0x7fffffff);
    EXPECT_EQ(p.Integer(13), Code("YWHr"));
    EXPECT_EQ(p.Integer(14), Code("WAHa"));
    // Key 15 must be absent on the native procedure but present on the accelerator procedure,
    // checked at the accelerator below.
    EXPECT_FALSE(p.Has(15));

    const QVRHost::ProcessProcRecord& accelerator = component.procs[1];
    EXPECT_EQ(accelerator.kind, QVRHost::ProcessProcRecord::Kind::Accelerator);
    EXPECT_EQ(accelerator.library, "WahAlg.dll");
    EXPECT_EQ(accelerator.entry, "Wah_AlgEntry");
    EXPECT_EQ(accelerator.properties.Integer(15), Code("YWTI"));
    EXPECT_EQ(accelerator.properties.Integer(54), 4);
    EXPECT_EQ(accelerator.properties.Integer(63), 3580);
    EXPECT_EQ(accelerator.properties.Integer(62), 420);
}

TEST_F(Yowlen, TheHostRunsItAtEveryRate)
{
    // SCOPED_TRACE tags every failure inside the loop with the rate it happened at.
    for (double rate : {44100.0, 96000.0, 192000.0})
    {
        SCOPED_TRACE(rate);
        const QVRHost::ComponentRecord& component = Effect().components[0];
        // A new instance, host configuration and processor are built for each rate, so no state
        // carries over between rates.
        QVRHost::EffectInstance instance(Effect().CreateProc(0), &component);
        QVRHost::ConfigureInstanceHost(instance.Host(), Effect(), component, rate);
        ASSERT_EQ(instance.Open(), 0);
        std::string error;
        auto processor = QVRHost::Processor::Create(instance, component, 512, error);
        ASSERT_NE(processor, nullptr) << error;
        std::vector<float> in(1000), out(1000);
        for (std::size_t i = 0; i < in.size(); ++i)
            in[i] = 0.3f * static_cast<float>(std::sin(0.05 * static_cast<double>(i)));
        float* inputs[1] = {in.data()};
        float* outputs[1] = {out.data()};
        // All 1000 samples go through in a single call, not in separate host buffers.
        processor->Process(inputs, outputs, 1000);
        double energy = 0.0;
        for (float v : out)
        {
            ASSERT_TRUE(std::isfinite(v));
            energy += static_cast<double>(v) * v;
        }
        // The input's energy is about 0.3² / 2 × 1000 ≈ 45, so a threshold of 1.0 only rejects
        // output that is silent or nearly so.
        EXPECT_GT(energy, 1.0);
        // The processor is built on the instance, so it is destroyed before the instance is
        // closed.
        processor.reset();
        instance.Close();
    }
}

TEST_F(Yowlen, TheEditorOpensInAWindowAndClosesAgain)
{
    QVRTest::ExpectEditorOpensAndCloses(Effect());
}

// ---- A host that refuses one registration -----------------------------------------------------------------

class RefusingMap final : public QVR_IPropertyMap
{
  public:
    // Every lookup reports nothing found, and every add or remove returns 0, so property
    // registration never fails.
    bool GetProperty(QVR_EProperty, int32_t*) const override { return false; }
    bool GetPointerProperty(QVR_EProperty, const void**) const override { return false; }
    int32_t AddProperty(QVR_EProperty, int32_t) override { return 0; }
    int32_t AddPointerProperty(QVR_EProperty, const void*) override { return 0; }
    int32_t AddPointerProperty(QVR_EProperty, const char*) override { return 0; }
    int32_t RemoveProperty(QVR_EProperty) override { return 0; }
    int32_t AddPropertyWithIDArray(QVR_EProperty, const QVR_SPlugInIdentifierTriad*, uint32_t) override
    {
        return 0;
    }
    bool GetPropertyWithIDArray(QVR_EProperty, const QVR_SPlugInIdentifierTriad**, uint32_t*) const override
    {
        return false;
    }
    IYCBUnknown* GetIUnknown() const override { return nullptr; }
};

/** Accepts every registration but the audio input's. */
class RefusingComponent final : public QVR_IComponentDescriptor
{
  public:
    int32_t Clear() override { return 0; }
    // Only the audio input registration fails, with an invalid field index error; every other add
    // returns 0.
    int32_t AddAudioIn(int32_t) override { return QVR_ERROR_INVALID_FIELD_INDEX; }
    int32_t AddAudioOut(int32_t) override { return 0; }
    int32_t AddAudioBufferLength(int32_t) override { return 0; }
    int32_t AddSampleRate(int32_t) override { return 0; }
    int32_t AddClock(int32_t) override { return 0; }
    int32_t AddSideChainIn(int32_t) override { return 0; }
    int32_t AddDataInPort(int32_t, uint32_t, QVR_EDataInPortType) override { return 0; }
    int32_t AddAuxOutputStem(int32_t, int32_t, const char*) override { return 0; }
    int32_t AddPrivateData(int32_t, int32_t, uint32_t) override { return 0; }
    int32_t AddTemporaryData(int32_t, uint32_t) override { return 0; }
    int32_t AddDmaInstance(int32_t, QVR_IDma::EMode) override { return 0; }
    int32_t AddMeters(int32_t, const uint32_t*, uint32_t) override { return 0; }
    int32_t AddMIDINode(int32_t, QVR_EMIDINodeType, const char*, uint32_t) override { return 0; }
    int32_t AddReservedField(int32_t, uint32_t) override { return 0; }
    // Both map calls return the same member map, so every property the describer adds ends up on
    // that one refusing map.
    QVR_IPropertyMap* NewPropertyMap() override { return &mMap; }
    QVR_IPropertyMap* DuplicatePropertyMap(QVR_IPropertyMap*) override { return &mMap; }
    int32_t AddProcessProc_Native(QVR_NativeProcessProc, QVR_IPropertyMap*, QVR_NativeInitProc,
                                  QVR_NativeBackgroundProc, uint32_t*) override
    {
        return 0;
    }
    int32_t AddProcessProc_TI(const char*, const char*, QVR_IPropertyMap*, const char*, const char*,
                              uint32_t*) override
    {
        return 0;
    }
    int32_t AddProcessProc(QVR_IPropertyMap*, uint32_t*, int32_t) override { return 0; }

  private:
    RefusingMap mMap;
};

// The audio input is refused early in describing and every later step returns 0. A result built by
// overwriting rather than combining would then end at 0 and hide the refusal.
TEST(YowlenComponent, AnEarlyRefusalIsNotHiddenByLaterSuccesses)
{
    RefusingComponent component;
    const int32_t result = Wah::YowlWah_DescribeAlgComponent<16, 2>(component);
    EXPECT_NE(result, 0);
    // Masking with the error code only requires that the refusal's bits are present, so other bits
    // combined into the result do not fail the test.
    EXPECT_EQ(result & QVR_ERROR_INVALID_FIELD_INDEX, QVR_ERROR_INVALID_FIELD_INDEX);
}
} // namespace
