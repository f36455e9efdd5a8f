// The Marrowbay bundle loaded into the stand-in host: what it describes, and that its create procedures make
// the objects the host asks for.
#include "HostEditor.h"
#include "XWindow.h"
#include "HostFixtures.h"
#include "QVRHost_EffectInstance.h"

#include "QVRDescriptionTypes.h"
#include "QVR_IYCBEffectParameters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using QVRHost::ComponentRecord;
using QVRHost::ContextField;
using QVRHost::FieldKind;

/** A four-character code given as text. */
int32_t Code(const char* text)
{
    // Packs the four characters big-endian, so the first character lands in the top byte. Each is
    // cast through uint8_t before widening, so a character with its high bit set cannot
    // sign-extend into the other bytes.
    return static_cast<int32_t>((uint32_t(uint8_t(text[0])) << 24) | (uint32_t(uint8_t(text[1])) << 16) |
                                (uint32_t(uint8_t(text[2])) << 8) | uint32_t(uint8_t(text[3])));
}

// Expectations for one rate family. The component loop picks a row with i % 3. rateMask is checked
// against native property 58, delayLineBytes and upDownBytes against private fields 6 and 8, and
// bufferCode, cycles1 and cycles2 against accelerator properties 54, 63 and 62.
struct ComponentCase
{
    int32_t rateMask, bufferCode, cycles1, cycles2;
    uint32_t delayLineBytes, upDownBytes;
    const char* acceleratorEntry;
};

// Rows are in the order the families appear within each configuration. The delay-line block
// doubles from one row to the next (524288, 1048576, 2097152), while the up/down block shrinks.
const ComponentCase cComponents[3] = {
    {3, 4, 15290, 936, 524288, 360, "Omdrel_AlgEntry48"},
    {12, 5, 22821, 1136, 1048576, 200, "Omdrel_AlgEntry96"},
    {48, 6, 38628, 1667, 2097152, 120, "Omdrel_AlgEntry192"},
};

// Expectations for one configuration, picked with i / 3. stems must appear as both property 51 and
// property 52. The three IDs go through Code: the configuration ID becomes property 14 and the
// native ID property 13 on the native proc, and the accelerator ID becomes property 15 on the
// accelerator proc.
struct ConfigurationCase
{
    int32_t stems;
    const char *configurationID, *nativeID, *acceleratorID;
};

const ConfigurationCase cConfigurations[2] = {{1, "Omd1", "OMDr", "OMDt"}, {0x10002, "Omd2", "OMD2", "OM2t"}};

// Registers the bundle before each test; Description(), Effect() and Session() then read what that
// registration produced.
class Marrowbay : public QVRTest::RegisteredBundleTest
{
  protected:
    void SetUp() override { Register(QVRTest::BundlePath("Marrowbay")); }
};

TEST_F(Marrowbay, DescribesOneDelayEffectWithItsNamesAndPackage)
{
    EXPECT_EQ(Description().manufacturerName, "Tolbren");
    EXPECT_EQ(Description().packageNames, std::vector<std::string>{"Marrowbay"});
    EXPECT_EQ(Description().packageVersion, 1u);

    const QVRHost::EffectRecord& effect = Effect();
    EXPECT_EQ(effect.effectID, "com.tolbren.omdrel");
    EXPECT_EQ(effect.names, (std::vector<std::string>{"Marrowbay", "Marrowby", "Mrb"}));
    EXPECT_EQ(effect.categories, (std::vector<uint32_t>{16, 16})); // once per configuration
    ASSERT_EQ(effect.resources.size(), 1u);
    EXPECT_EQ(effect.resources[0], std::make_pair(1, std::string("MB_Marrow_Bay_PageTable.xml")));
    ASSERT_EQ(effect.controlMIDINodes.size(), 1u);
    EXPECT_EQ(effect.controlMIDINodes[0].id, QVR_FourCC("MRBM"));
    EXPECT_EQ(effect.controlMIDINodes[0].name, "Marrowbay");
    EXPECT_EQ(effect.controlMIDINodes[0].channelMask, 1u);
    // Create procedures 0 and 1 exist and 2 does not; the later tests build the parameter object
    // from 0 and the editor from 1.
    EXPECT_NE(effect.CreateProc(0), nullptr);
    EXPECT_NE(effect.CreateProc(1), nullptr);
    EXPECT_EQ(effect.CreateProc(2), nullptr);
    EXPECT_TRUE(Session().Log().Assertions().empty());
}

TEST_F(Marrowbay, RegistersFourMetersPerConfigurationOutputsBeforeInputs)
{
    const std::vector<std::pair<const char*, int32_t>> expected = {
        {"Output Left", 1}, {"Input Left", 0}, {"Output Right", 1}, {"Input Right", 0}};
    const char* ids[] = {"mtLO", "mtLI", "mtRO", "mtRI"};
    // Eight meters are four for each of the two configurations. i % 4 repeats the same ID, name
    // and property row, with property 200 set to 1 for outputs and 0 for inputs.
    ASSERT_EQ(Effect().meters.size(), 8u);
    for (size_t i = 0; i < Effect().meters.size(); ++i)
    {
        const QVRHost::MeterRecord& meter = Effect().meters[i];
        EXPECT_EQ(static_cast<int32_t>(meter.id), Code(ids[i % 4]));
        EXPECT_EQ(meter.name, expected[i % 4].first);
        EXPECT_EQ(meter.properties.Integer(200), expected[i % 4].second);
        EXPECT_EQ(meter.properties.Integer(201), 0);
    }
}

TEST_F(Marrowbay, EachConfigurationHasOneComponentPerRateFamily)
{
    const std::vector<ComponentRecord>& components = Effect().components;
    // Six components are two configurations times three families, ordered configuration first. For
    // example, i = 4 gives cConfigurations[1] with the second family row.
    ASSERT_EQ(components.size(), 6u);
    for (size_t i = 0; i < components.size(); ++i)
    {
        const ComponentCase& family = cComponents[i % 3];
        const ConfigurationCase& configuration = cConfigurations[i / 3];
        SCOPED_TRACE("component " + std::to_string(i));

        const std::vector<ContextField>& f = components[i].fields;
        ASSERT_EQ(f.size(), 10u);
        const FieldKind kinds[10] = {FieldKind::AudioIn,           FieldKind::AudioOut,
                                     FieldKind::AudioBufferLength, FieldKind::DataInPort,
                                     FieldKind::DataInPort,        FieldKind::DataInPort,
                                     FieldKind::PrivateData,       FieldKind::PrivateData,
                                     FieldKind::PrivateData,       FieldKind::Meters};
        // Only fields 6 and 8 depend on the family; every other size is the same in all six
        // components.
        const uint32_t sizes[10] = {0, 0, 0, 4, 68, 280, family.delayLineBytes, 7496, family.upDownBytes, 0};
        const int32_t types[10] = {0, 0, 0, 1, 1, 1, 2, 0, 0, 0};
        for (int32_t n = 0; n < 10; ++n)
        {
            EXPECT_EQ(f[n].field, n);
            EXPECT_EQ(f[n].kind, kinds[n]) << n;
            EXPECT_EQ(f[n].size, sizes[n]) << n;
            EXPECT_EQ(f[n].type, types[n]) << n;
        }
        // The meter field lists the four meter IDs in the same order they were registered.
        EXPECT_EQ(f[9].meterIDs, (std::vector<uint32_t>{QVR_FourCC("mtLO"), QVR_FourCC("mtLI"),
                                                        QVR_FourCC("mtRO"), QVR_FourCC("mtRI")}));

        ASSERT_EQ(components[i].procs.size(), 2u);
        const QVRHost::ProcessProcRecord& native = components[i].procs[0];
        EXPECT_EQ(native.kind, QVRHost::ProcessProcRecord::Kind::Native);
        EXPECT_NE(native.process, nullptr);
        const QVRHost::PropertySnapshot& p = native.properties;
        EXPECT_EQ(p.Integer(11), static_cast<int32_t>(QVR_FourCC("Tlbr")));
        EXPECT_EQ(p.Integer(12), static_cast<int32_t>(QVR_FourCC("Omdp")));
        EXPECT_EQ(p.Integer(60), 1);
        EXPECT_EQ(p.Integer(51), configuration.stems);
        EXPECT_EQ(p.Integer(52), configuration.stems);
        EXPECT_EQ(p.Integer(58), family.rateMask);
        EXPECT_EQ(p.Integer(13), Code(configuration.nativeID));
        EXPECT_EQ(p.Integer(14), Code(configuration.configurationID));
        EXPECT_FALSE(p.Has(15)); // the accelerator figures come after the native registration

        const QVRHost::ProcessProcRecord& accelerator = components[i].procs[1];
        EXPECT_EQ(accelerator.kind, QVRHost::ProcessProcRecord::Kind::Accelerator);
        EXPECT_EQ(accelerator.library, "OmdrelAlg.dll");
        EXPECT_EQ(accelerator.entry, family.acceleratorEntry);
        const QVRHost::PropertySnapshot& a = accelerator.properties;
        // Property 15 is read from the accelerator's snapshot, the same key the native snapshot
        // must not have.
        EXPECT_EQ(a.Integer(15), Code(configuration.acceleratorID));
        EXPECT_EQ(a.Integer(54), family.bufferCode);
        EXPECT_EQ(a.Integer(63), family.cycles1);
        EXPECT_EQ(a.Integer(62), family.cycles2);
    }
}

TEST_F(Marrowbay, TheParameterProcedureMakesAWorkingParameterObject)
{
    // components[3] is the first family of the second (0x10002-stem) configuration.
    QVRHost::EffectInstance instance(Effect().CreateProc(0), &Effect().components[3]);
    ASSERT_EQ(instance.Open(), 0);
    EXPECT_EQ(instance.InterfaceVersion(), 4);
    int32_t count = 0;
    EXPECT_EQ(instance.Parameters()->GetNumberOfParameters(&count), 0);
    // Open must succeed first, because the parameter count is read from the object it created.
    EXPECT_EQ(count, 13);
    // Opening filled every private block; the state and up/down blocks are the family's own.
    ASSERT_NE(instance.PrivateBlock(7), nullptr);
    // A zero return is required after the blocks have been filled by Open.
    EXPECT_EQ(instance.ResetPrivateBlocks(), 0);
    instance.Close();
}

TEST_F(Marrowbay, TheEditorOpensInAWindowAndClosesAgain)
{
    // Skipped rather than failed where no X display exists, so headless runs still pass.
    if (!QVRHost::IsXDisplayAvailable())
        GTEST_SKIP() << "no X display";
    QVRHost::EffectInstance instance(Effect().CreateProc(0), nullptr);
    ASSERT_EQ(instance.Open(), 0);
    {
        std::string error;
        auto editor = QVRHost::HostEditor::Create(Effect().CreateProc(1), instance, &error);
        ASSERT_NE(editor, nullptr) << error;
        EXPECT_EQ(editor->InitializeResult(), 0);
        ASSERT_TRUE(editor->OpenWindow(&error)) << error;
        // Three wakeups in a row must each return 0 with the window open.
        for (int wakeup = 0; wakeup < 3; ++wakeup)
            EXPECT_EQ(editor->Wakeup(), 0);
    }
    instance.Close();
}

} // namespace
