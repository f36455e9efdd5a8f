// The Plumbrin bundle loaded into the stand-in host: what it describes and that its create procedures make
// the objects the host asks for; and the category describer on hosts that refuse parts of the description.
#include "DescriptionFixture.h"
#include "QVRHost_HostEditor.h"
#include "HostFixtures.h"
#include "QVRHost_XWindow.h"
#include "QVRHost_EffectInstance.h"

#include "Dorrick_Describe.h"
#include "Ferrow_GetEffectDescriptions.h"

#include "QVRDescriptionTypes.h"
#include "QVR_IEffectGUI_Icon.h"
#include "QVR_Results.h"
#include "YCBIdentifiers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using QVRHost::ComponentRecord;
using QVRHost::ContextField;
using QVRHost::FieldKind;

// Takes a four-character literal, whose array has a fifth element for the terminating NUL, and
// returns it as the signed integer that PropertySnapshot::Integer returns, so the two can be
// compared without a cast at each check.
int32_t Code(const char (&text)[5])
{
    return static_cast<int32_t>(QVR_FourCC(text));
}

/** What the host's collection behind the frame's wrapper holds. */
QVRHost::DescriptionRecord Described(FrameTest::Wrappers& w)
{
    // The host keeps one entry per collection it has made; only the most recent one is read here.
    const std::vector<QVRHost::Collection*>& collections = w.host->State()->collections;
    // With no collection yet made, this returns an empty record instead of calling back() on an
    // empty vector, so a host that refused everything still yields a record whose fields can be
    // checked.
    return collections.empty() ? QVRHost::DescriptionRecord{} : collections.back()->Description();
}

// Registers the bundle before every test; the Description(), Effect() and Session() calls in the
// tests below are inherited, and read what that registration produced.
class Plumbrin : public QVRTest::RegisteredBundleTest
{
  protected:
    void SetUp() override { Register(QVRTest::BundlePath("Plumbrin")); }
};

TEST_F(Plumbrin, DescribesOneDynamicsEffectWithItsNamesPackagesAndFactories)
{
    EXPECT_EQ(Description().manufacturerName, "Tolbren");
    EXPECT_EQ(Description().packageNames, (std::vector<std::string>{"Plumbrin", "Plmbr", "Pb"}));
    EXPECT_EQ(Description().packageVersion, 1u);

    const QVRHost::EffectRecord& effect = Effect();
    EXPECT_EQ(effect.effectID, "com.tolbren.plum_brin");
    EXPECT_EQ(effect.names, (std::vector<std::string>{"Plumbrin", "Plbn"}));
    EXPECT_EQ(effect.categories, (std::vector<uint32_t>{2}));
    ASSERT_EQ(effect.resources.size(), 1u);
    EXPECT_EQ(effect.resources[0], std::make_pair(1, std::string("Plum_Brin_PageTable.xml")));
    ASSERT_EQ(effect.controlMIDINodes.size(), 1u);
    EXPECT_EQ(effect.controlMIDINodes[0].id, QVR_FourCC("PlbM"));
    EXPECT_EQ(effect.controlMIDINodes[0].name, "Plumbrin");
    EXPECT_EQ(effect.controlMIDINodes[0].channelMask, 1u);
    // Create procedures 0, 1 and 2 are the ones the create-procedure test calls to make the
    // parameter object, the editor and the icon provider, so each must be present here.
    for (int32_t procedure = 0; procedure < 3; ++procedure)
        EXPECT_NE(effect.CreateProc(procedure), nullptr) << procedure;
    // The whole registration must pass with no assertion in the session log; the refusing-host
    // tests below expect the opposite.
    EXPECT_TRUE(Session().Log().Assertions().empty());
}

TEST_F(Plumbrin, RegistersFiveMetersWithTheGainReductionLast)
{
    // The meters in their registration order; the text identifiers are packed into integers below.
    const struct
    {
        const char* id;
        const char* name;
        int32_t type, orientation;
    } expected[5] = {{"mtLI", "Left Input", 0, 0},
                     {"mtRI", "Right Input", 0, 0},
                     {"mtLO", "Left Output", 0, 0},
                     {"mtRO", "Right Output", 0, 0},
                     {"Cmp0", "Gain Reduction", 2, 1}};
    ASSERT_EQ(Effect().meters.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
    {
        const QVRHost::MeterRecord& meter = Effect().meters[i];
        // Packs the four characters big-endian by hand, so "mtLI" puts 'm' in bits 24..31 and 'I'
        // in bits 0..7; the uint8_t casts stop a character above 127 from sign-extending into the
        // upper bytes.
        EXPECT_EQ(meter.id, static_cast<uint32_t>(
                                (uint8_t(expected[i].id[0]) << 24) | (uint8_t(expected[i].id[1]) << 16) |
                                (uint8_t(expected[i].id[2]) << 8) | uint8_t(expected[i].id[3])));
        EXPECT_EQ(meter.name, expected[i].name);
        // Keys 200 and 201 hold the type and orientation columns; only the gain-reduction meter
        // differs from the others, with 2 and 1.
        EXPECT_EQ(meter.properties.Integer(200), expected[i].type);
        EXPECT_EQ(meter.properties.Integer(201), expected[i].orientation);
    }
}

TEST_F(Plumbrin, HasOneMonoComponentPerRateFamilyWithItsFieldsAndProcedures)
{
    const struct
    {
        // One row per rate family: the rate mask read under key 58 on the native record, the two
        // accelerator figures read under keys 63 and 62, and the accelerator entry name. The masks
        // 3, 12 and 48 are the disjoint bit pairs 0b11, 0b1100 and 0b110000.
        int32_t rateMask, cycles63, cycles62;
        const char* entry;
    } families[3] = {{3, 9820, 395, "Dorrick_AlgEntry_48"},
                     {12, 5710, 495, "Dorrick_AlgEntry_96"},
                     {48, 4030, 360, "Dorrick_AlgEntry_192"}};
    const std::vector<ComponentRecord>& components = Effect().components;
    ASSERT_EQ(components.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE("component " + std::to_string(i));
        // Registration order: audio first, then the ports, the private blocks and the meters.
        const int32_t order[10] = {1, 2, 3, 0, 4, 5, 6, 7, 8, 9};
        const FieldKind kinds[10] = {FieldKind::AudioIn,           FieldKind::AudioOut,
                                     FieldKind::AudioBufferLength, FieldKind::DataInPort,
                                     FieldKind::DataInPort,        FieldKind::DataInPort,
                                     FieldKind::DataInPort,        FieldKind::PrivateData,
                                     FieldKind::PrivateData,       FieldKind::Meters};
        // Audio and meter fields carry no size; the four ports are 4, 32, 60 and 16 bytes and the
        // two private blocks 560 and 4284. Field 8's 4284 is the size PrivateBlock(8) must report
        // in the create-procedure test.
        const uint32_t sizes[10] = {0, 0, 0, 4, 32, 60, 16, 560, 4284, 0};
        const int32_t types[10] = {0, 0, 0, 1, 1, 1, 1, 0, 0, 0};
        const std::vector<ContextField>& f = components[i].fields;
        ASSERT_EQ(f.size(), 10u);
        for (int32_t n = 0; n < 10; ++n)
        {
            EXPECT_EQ(f[n].field, order[n]) << n;
            EXPECT_EQ(f[n].kind, kinds[n]) << n;
            EXPECT_EQ(f[n].size, sizes[n]) << n;
            EXPECT_EQ(f[n].type, types[n]) << n;
        }
        // The meter field lists the outputs before the inputs for each side, which is not the
        // registration order checked in the meter test, so the two orders are pinned separately.
        EXPECT_EQ(f[9].meterIDs,
                  (std::vector<uint32_t>{QVR_FourCC("mtLO"), QVR_FourCC("mtLI"), QVR_FourCC("mtRO"),
                                         QVR_FourCC("mtRI"), QVR_FourCC("Cmp0")}));

        // Exactly two procedures per component: the native one first and the accelerator one
        // second.
        ASSERT_EQ(components[i].procs.size(), 2u);
        const QVRHost::ProcessProcRecord& native = components[i].procs[0];
        EXPECT_EQ(native.kind, QVRHost::ProcessProcRecord::Kind::Native);
        EXPECT_NE(native.process, nullptr);
        const QVRHost::PropertySnapshot& p = native.properties;
        EXPECT_EQ(p.Integer(11), Code("Tlbr"));
        EXPECT_EQ(p.Integer(12), Code("Comp"));
        EXPECT_EQ(p.Integer(60), 1);
        EXPECT_EQ(p.Integer(51), 1);
        EXPECT_EQ(p.Integer(52), 1);
        EXPECT_EQ(p.Integer(14), Code("Plbn"));
        EXPECT_EQ(p.Integer(13), Code("DRKr"));
        EXPECT_EQ(p.Integer(15), Code("DKTI"));
        EXPECT_EQ(p.Integer(58), families[i].rateMask);
        EXPECT_FALSE(p.Has(54)); // the accelerator figures come after the native registration

        const QVRHost::ProcessProcRecord& accelerator = components[i].procs[1];
        EXPECT_EQ(accelerator.kind, QVRHost::ProcessProcRecord::Kind::Accelerator);
        EXPECT_EQ(accelerator.library, "DorrickAlgMono.dll");
        EXPECT_EQ(accelerator.entry, families[i].entry);
        // Keys 54, 63 and 62 appear only on this second snapshot. Together with the absence check
        // on the native record, this shows that the native snapshot is not changed by properties
        // set after it.
        EXPECT_EQ(accelerator.properties.Integer(54), 4);
        EXPECT_EQ(accelerator.properties.Integer(63), families[i].cycles63);
        EXPECT_EQ(accelerator.properties.Integer(62), families[i].cycles62);
    }
}

TEST_F(Plumbrin, TheCreateProceduresMakeAParameterObjectAnIconProviderAndAnEditorInWindow)
{
    // The instance uses create procedure 0 and component 0, the family whose rate mask is 3. It is
    // opened here and must be closed at the end of the test.
    QVRHost::EffectInstance instance(Effect().CreateProc(0), &Effect().components[0]);
    // Open must return 0; the parameter count, the private block and the editor below all rely on
    // the opened instance.
    ASSERT_EQ(instance.Open(), 0);
    EXPECT_EQ(instance.InterfaceVersion(), 4);
    int32_t count = 0;
    EXPECT_EQ(instance.Parameters()->GetNumberOfParameters(&count), 0);
    EXPECT_EQ(count, 7);
    // Block 8 is field 8 of the component's field table, the second private-data block.
    ASSERT_NE(instance.PrivateBlock(8), nullptr);
    EXPECT_EQ(instance.PrivateBlock(8)->size(), 4284u);
    EXPECT_EQ(instance.ResetPrivateBlocks(), 0);

    // The icon provider: console icons only, two layers for any type, layer 1 the selected picture and every
    // other layer the plain one.
    auto* icon =
        static_cast<QVR_IYCBEffectGUI_Icon*>(reinterpret_cast<IYCBUnknown* (*)()>(Effect().CreateProc(2))());
    // Create procedure 2 is called as a function that takes nothing and returns IYCBUnknown*, and
    // the result is cast down to the icon interface. The test pairs its own AddRef with the
    // Release below.
    ASSERT_NE(icon, nullptr);
    icon->AddRef();
    const auto other = static_cast<QVR_EIconGUIType>(1);
    EXPECT_TRUE(icon->SupportsType(QVR_eIconGUIType_Console));
    EXPECT_FALSE(icon->SupportsType(other));
    // The layer count is 2 even for a type the provider does not support.
    EXPECT_EQ(icon->NumOfLayers(QVR_eIconGUIType_Console), 2);
    EXPECT_EQ(icon->NumOfLayers(other), 2);
    EXPECT_FALSE(icon->IsLayerASelection(QVR_eIconGUIType_Console, 0));
    EXPECT_TRUE(icon->IsLayerASelection(QVR_eIconGUIType_Console, 1));
    EXPECT_STREQ(icon->GetPNGName(QVR_eIconGUIType_Console, 1), "Plumbrinn_sel.png");
    // Layers 0, 2 and -1 all give the plain picture, so layers outside 0..1 are not rejected.
    for (const int32_t layer : {0, 2, -1})
        EXPECT_STREQ(icon->GetPNGName(QVR_eIconGUIType_Console, layer), "Plumbrinn.png") << layer;
    icon->Release();

    // The editor needs an X display. Without one, only the instance part of the test runs and the
    // instance is still closed.
    if (QVRHost::IsXDisplayAvailable())
    {
        std::string error;
        // Create procedure 1 makes the editor, bound to the opened instance; if creation returns
        // null, error holds the reason.
        auto editor = QVRHost::HostEditor::Create(Effect().CreateProc(1), instance, &error);
        ASSERT_NE(editor, nullptr) << error;
        EXPECT_EQ(editor->InitializeResult(), 0);
        ASSERT_TRUE(editor->OpenWindow(&error)) << error;
        EXPECT_EQ(editor->Wakeup(), 0);
    }
    instance.Close();
}

// ---- The describers on hosts that refuse parts of the description --------------------------------------

TEST(DynamicsDescriber, AFailureToAddTheEffectIsReturnedAndTheCollectionCallsStillFollow)
{
    FrameTest::Wrappers w;
    // The first call on a fresh host succeeds.
    ASSERT_EQ(Dynamics_GetEffectDescriptions(w.collection.get()), 0);
    // The same identifier again: the host refuses the second effect.
    EXPECT_EQ(Dynamics_GetEffectDescriptions(w.collection.get()), QVR_ERROR_DUPLICATE_EFFECT_ID);
    // After the refused second add, the host still holds exactly one effect.
    const QVRHost::DescriptionRecord description = Described(w);
    EXPECT_EQ(description.effects.size(), 1u);
    EXPECT_EQ(description.manufacturerName, "Tolbren");
    // The package-name count is 6, twice the three names the bundle describes. This is because the
    // second call made its collection calls even though adding its effect failed.
    EXPECT_EQ(description.packageNames.size(), 6u);
    // A null collection gives the null-object code.
    EXPECT_EQ(Dynamics_GetEffectDescriptions(nullptr), QVR_ERROR_NULL_OBJECT);
}

TEST(DynamicsDescriber, WhenPropertyMapsRefuseTheirPropertiesNoComponentAndNoEffectIsAdded)
{
    // The host withholds the property-map component, so property maps cannot take their
    // properties.
    FrameTest::Wrappers w(FrameTest::Withholding({QVRCompID_QVRPropertyMap}));
    // Any non-zero result passes; the exact code is not pinned.
    EXPECT_NE(Dynamics_GetEffectDescriptions(w.collection.get()), 0);
    const QVRHost::DescriptionRecord description = Described(w);
    EXPECT_TRUE(description.effects.empty());
    // The three package names and the version are still recorded, once each, even though neither a
    // component nor an effect was added.
    EXPECT_EQ(description.packageNames, (std::vector<std::string>{"Plumbrin", "Plmbr", "Pb"}));
    EXPECT_EQ(description.packageVersion, 1u);
    // The failure leaves at least one assertion in the log, unlike the registration tests, which
    // expect none.
    EXPECT_FALSE(w.Log().Assertions().empty());
}

TEST(DynamicsDescriber, WithoutPropertyMapsTheModelReportsANullObject)
{
    // Here the withheld interface is IID_IYCBComponentFactory.
    FrameTest::Wrappers w(FrameTest::Withholding({IID_IYCBComponentFactory}));
    // NewDescriptor may return null on this host, so the descriptor check runs only when a
    // descriptor was made.
    QVR_IEffectDescriptor* effect = w.collection->NewDescriptor();
    if (effect != nullptr)
    {
        // The result is masked, so other bits may be set as well; only the null-object bits must
        // be present.
        EXPECT_EQ(Dorrick::Dorrick_GetPlugInDescription(effect) & QVR_ERROR_NULL_OBJECT,
                  QVR_ERROR_NULL_OBJECT);
    }
    // A null descriptor must give exactly the null-object code.
    EXPECT_EQ(Dorrick::Dorrick_GetPlugInDescription(nullptr), QVR_ERROR_NULL_OBJECT);
    EXPECT_TRUE(Described(w).effects.empty());
}
} // namespace
