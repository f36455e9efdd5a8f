// The delay bundles loaded into the stand-in host: what each describes, and that its create procedures make
// the objects the host asks for.
#include "QVRHost_HostEditor.h"
#include "QVRHost_XWindow.h"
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
    // Packs the first four characters into one integer, the first character in the top byte and
    // the fourth in the bottom byte, so "MRBM" puts its first 'M' in bits 24–31. The result is
    // cast to int32_t so it compares directly with integer properties and casted IDs.
    return static_cast<int32_t>((uint32_t(uint8_t(text[0])) << 24) | (uint32_t(uint8_t(text[1])) << 16) |
                                (uint32_t(uint8_t(text[2])) << 8) | uint32_t(uint8_t(text[3])));
}

// One rate family of a bundle. The tests read components[i % 3], so the rows go in order 48, 96,
// 192. rateMask is checked against native property 58. bufferCode, cycles1 and cycles2 are checked
// against accelerator properties 54, 63 and 62.
struct ComponentCase
{
    int32_t rateMask, bufferCode, cycles1, cycles2;
    // One size per context field, in field order. It must have as many entries as the bundle's
    // kinds and types.
    std::vector<uint32_t> sizes; ///< of the context record's fields
    const char* acceleratorEntry;
};

// One of a bundle's two configurations, read as configurations[i / 3]. stems must equal both
// native properties 51 and 52. The three IDs are packed with Code and compared with properties 14,
// 13 and 15, the last on the accelerator procedure.
struct ConfigurationCase
{
    int32_t stems;
    const char *configurationID, *nativeID, *acceleratorID;
};

/** What a delay bundle describes. */
struct BundleCase
{
    const char* bundle;
    const char* effectID;
    std::vector<std::string> names;
    // The page table is expected as the effect's only resource, paired with 1.
    const char* pageTable;
    // Four-character ID of the effect's single control MIDI node, whose name must equal the bundle
    // name.
    const char* midiNode;
    const char* product;
    const char* library;
    // kinds and types run parallel to the field indices. In both rows they end with three private
    // fields and then the meter field.
    std::vector<FieldKind> kinds;
    std::vector<int32_t> types;
    ComponentCase components[3];
    ConfigurationCase configurations[2];
    // The count GetNumberOfParameters must report after the parameter object opens.
    int32_t parameters;
};

// Google Test calls this to print a parameter value in failure messages, so only the bundle name
// appears.
void PrintTo(const BundleCase& c, std::ostream* os)
{
    *os << c.bundle;
}

// Short aliases keep each bundle row on a few lines.
constexpr FieldKind In = FieldKind::AudioIn, Out = FieldKind::AudioOut, Length = FieldKind::AudioBufferLength,
                    Data = FieldKind::DataInPort, Private = FieldKind::PrivateData,
                    Meters = FieldKind::Meters;

// Each row gives one instantiation of every DelayBundle test. Within a row, the three family sizes
// differ only in two of the private fields.
const BundleCase cBundles[] = {
    {"Marrowbay",
     "com.tolbren.omdrel",
     {"Marrowbay", "Marrowby", "Mrb"},
     "MB_Marrow_Bay_PageTable.xml",
     "MRBM",
     "Omdp",
     "OmdrelAlg.dll",
     {In, Out, Length, Data, Data, Data, Private, Private, Private, Meters},
     {0, 0, 0, 1, 1, 1, 2, 0, 0, 0},
     {{3, 4, 15290, 936, {0, 0, 0, 4, 68, 280, 524288, 7496, 360, 0}, "Omdrel_AlgEntry48"},
      {12, 5, 22821, 1136, {0, 0, 0, 4, 68, 280, 1048576, 7496, 200, 0}, "Omdrel_AlgEntry96"},
      {48, 6, 38628, 1667, {0, 0, 0, 4, 68, 280, 2097152, 7496, 120, 0}, "Omdrel_AlgEntry192"}},
     {{1, "Omd1", "OMDr", "OMDt"}, {0x10002, "Omd2", "OMD2", "OM2t"}},
     13},
    {"Quintlevy",
     "com.tolbren.sarnoc",
     {"Quintlevy", "Quintl", "Qnt"},
     "Quintle_Levy_PageTable.xml",
     "QNTM",
     "Srnp",
     "SarnocAlg.dll",
     {In, Out, Length, Data, Data, Data, Data, Private, Private, Private, Meters},
     {0, 0, 0, 1, 1, 1, 1, 2, 0, 0, 0},
     {{3, 4, 15555, 1085, {0, 0, 0, 4, 44, 104, 124, 65536, 13672, 360, 0}, "Sarnoc_AlgEntry48"},
      {12, 5, 22795, 635, {0, 0, 0, 4, 44, 104, 124, 65536, 13672, 200, 0}, "Sarnoc_AlgEntry96"},
      {48, 6, 36830, 1120, {0, 0, 0, 4, 44, 104, 124, 65536, 13672, 120, 0}, "Sarnoc_AlgEntry192"}},
     {{1, "Qntl", "SRNr", "SRNt"}, {0x10002, "Qnt2", "SRN2", "Qn2t"}},
     13},
};

// Each test registers the bundle named by its parameter before it runs. Description(), Effect()
// and Session() then read what that registration produced.
class DelayBundle : public QVRTest::RegisteredBundleTest, public ::testing::WithParamInterface<BundleCase>
{
  protected:
    void SetUp() override { Register(QVRTest::BundlePath(GetParam().bundle)); }
};

TEST_P(DelayBundle, DescribesOneDelayEffectWithItsNamesAndPackage)
{
    const BundleCase& c = GetParam();
    EXPECT_EQ(Description().manufacturerName, "Tolbren");
    EXPECT_EQ(Description().packageNames, std::vector<std::string>{c.bundle});
    EXPECT_EQ(Description().packageVersion, 1u);

    const QVRHost::EffectRecord& effect = Effect();
    EXPECT_EQ(effect.effectID, c.effectID);
    EXPECT_EQ(effect.names, c.names);
    EXPECT_EQ(effect.categories, (std::vector<uint32_t>{16, 16})); // once per configuration
    ASSERT_EQ(effect.resources.size(), 1u);
    EXPECT_EQ(effect.resources[0], std::make_pair(1, std::string(c.pageTable)));
    ASSERT_EQ(effect.controlMIDINodes.size(), 1u);
    EXPECT_EQ(static_cast<int32_t>(effect.controlMIDINodes[0].id), Code(c.midiNode));
    EXPECT_EQ(effect.controlMIDINodes[0].name, c.bundle);
    EXPECT_EQ(effect.controlMIDINodes[0].channelMask, 1u);
    // Exactly two create procedures exist. Index 0 makes the parameter object used at instance
    // creation, and index 1 makes the editor in the Marrowbay test.
    EXPECT_NE(effect.CreateProc(0), nullptr);
    EXPECT_NE(effect.CreateProc(1), nullptr);
    EXPECT_EQ(effect.CreateProc(2), nullptr);
    // Registration must have logged no host assertions.
    EXPECT_TRUE(Session().Log().Assertions().empty());
}

TEST_P(DelayBundle, RegistersFourMetersPerConfigurationOutputsBeforeInputs)
{
    // Second value is meter property 200, which is 1 for outputs and 0 for inputs.
    const std::vector<std::pair<const char*, int32_t>> expected = {
        {"Output Left", 1}, {"Input Left", 0}, {"Output Right", 1}, {"Input Right", 0}};
    const char* ids[] = {"mtLO", "mtLI", "mtRO", "mtRI"};
    // Eight meters are four per configuration. The i % 4 lookup expects the same order to repeat
    // for the second configuration.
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

TEST_P(DelayBundle, EachConfigurationHasOneComponentPerRateFamily)
{
    const BundleCase& c = GetParam();
    const std::vector<ComponentRecord>& components = Effect().components;
    // Six components are three families times two configurations, ordered configuration first. For
    // example, i = 4 gives configuration 1 with family 1, the 96 row.
    ASSERT_EQ(components.size(), 6u);
    for (size_t i = 0; i < components.size(); ++i)
    {
        const ComponentCase& family = c.components[i % 3];
        const ConfigurationCase& configuration = c.configurations[i / 3];
        SCOPED_TRACE("component " + std::to_string(i));

        const std::vector<ContextField>& f = components[i].fields;
        ASSERT_EQ(f.size(), c.kinds.size());
        for (size_t n = 0; n < f.size(); ++n)
        {
            // Each field's number must equal its position in the list.
            EXPECT_EQ(f[n].field, static_cast<int32_t>(n));
            EXPECT_EQ(f[n].kind, c.kinds[n]) << n;
            EXPECT_EQ(f[n].size, family.sizes[n]) << n;
            EXPECT_EQ(f[n].type, c.types[n]) << n;
        }
        // Only the last field carries meter IDs, in the order the meters were registered.
        EXPECT_EQ(f.back().meterIDs, (std::vector<uint32_t>{QVR_FourCC("mtLO"), QVR_FourCC("mtLI"),
                                                            QVR_FourCC("mtRO"), QVR_FourCC("mtRI")}));

        // The native procedure comes first and the accelerator second.
        ASSERT_EQ(components[i].procs.size(), 2u);
        const QVRHost::ProcessProcRecord& native = components[i].procs[0];
        EXPECT_EQ(native.kind, QVRHost::ProcessProcRecord::Kind::Native);
        EXPECT_NE(native.process, nullptr);
        const QVRHost::PropertySnapshot& p = native.properties;
        EXPECT_EQ(p.Integer(11), Code("Tlbr"));
        EXPECT_EQ(p.Integer(12), Code(c.product));
        EXPECT_EQ(p.Integer(60), 1);
        EXPECT_EQ(p.Integer(51), configuration.stems);
        EXPECT_EQ(p.Integer(52), configuration.stems);
        EXPECT_EQ(p.Integer(58), family.rateMask);
        EXPECT_EQ(p.Integer(13), Code(configuration.nativeID));
        EXPECT_EQ(p.Integer(14), Code(configuration.configurationID));
        EXPECT_FALSE(p.Has(15)); // the accelerator figures come after the native registration

        const QVRHost::ProcessProcRecord& accelerator = components[i].procs[1];
        EXPECT_EQ(accelerator.kind, QVRHost::ProcessProcRecord::Kind::Accelerator);
        EXPECT_EQ(accelerator.library, c.library);
        EXPECT_EQ(accelerator.entry, family.acceleratorEntry);
        const QVRHost::PropertySnapshot& a = accelerator.properties;
        EXPECT_EQ(a.Integer(15), Code(configuration.acceleratorID));
        EXPECT_EQ(a.Integer(54), family.bufferCode);
        EXPECT_EQ(a.Integer(63), family.cycles1);
        EXPECT_EQ(a.Integer(62), family.cycles2);
    }
}

TEST_P(DelayBundle, TheParameterProcedureMakesAWorkingParameterObject)
{
    // Component 3 is the first family of the second configuration.
    QVRHost::EffectInstance instance(Effect().CreateProc(0), &Effect().components[3]);
    ASSERT_EQ(instance.Open(), 0);
    EXPECT_EQ(instance.InterfaceVersion(), 4);
    int32_t count = 0;
    EXPECT_EQ(instance.Parameters()->GetNumberOfParameters(&count), 0);
    EXPECT_EQ(count, GetParam().parameters);
    // Opening filled every private block (the state block among them); each has the size the component
    // registers.
    ASSERT_NE(instance.PrivateBlock(static_cast<int32_t>(GetParam().kinds.size()) - 3), nullptr);
    EXPECT_EQ(instance.ResetPrivateBlocks(), 0);
    instance.Close();
}

// Test names end in the bundle name, for example …/Marrowbay.
INSTANTIATE_TEST_SUITE_P(Delay, DelayBundle, ::testing::ValuesIn(cBundles),
                         [](const ::testing::TestParamInfo<BundleCase>& info)
                         { return std::string(info.param.bundle); });

class Marrowbay : public QVRTest::RegisteredBundleTest
{
  protected:
    void SetUp() override { Register(QVRTest::BundlePath("Marrowbay")); }
};

TEST_F(Marrowbay, TheEditorOpensInWindowAndClosesAgain)
{
    // Skipped rather than failed when there is no X display to open a window on.
    if (!QVRHost::IsXDisplayAvailable())
        GTEST_SKIP() << "no X display";
    // No component is passed, since only the editor is exercised.
    QVRHost::EffectInstance instance(Effect().CreateProc(0), nullptr);
    ASSERT_EQ(instance.Open(), 0);
    {
        std::string error;
        auto editor = QVRHost::HostEditor::Create(Effect().CreateProc(1), instance, &error);
        ASSERT_NE(editor, nullptr) << error;
        EXPECT_EQ(editor->InitializeResult(), 0);
        ASSERT_TRUE(editor->OpenWindow(&error)) << error;
        // Three wakeups in a row must each return 0.
        for (int wakeup = 0; wakeup < 3; ++wakeup)
            EXPECT_EQ(editor->Wakeup(), 0);
    }
    instance.Close();
}

} // namespace
