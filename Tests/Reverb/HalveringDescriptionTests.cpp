// The Halvering bundle loaded into the stand-in host: what it describes, the reverb category describer's
// failure paths, and that its create procedures make the objects the host asks for.
#include "Reverb_Describe.h"

#include "DescriptionFixture.h"
#include "HostFixtures.h"
#include "QVRHost_EffectInstance.h"

#include "QVRDescriptionTypes.h"
#include "QVR_ICollection.h"
#include "QVR_IEffectDescriptor.h"
#include "QVR_Results.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using QVRHost::ComponentRecord;
using QVRHost::FieldKind;

/** A four-character code given as text. */
int32_t Code(const char* text)
{
    // Packs the first four characters big-endian, the first in the top byte: "ABCD" gives
    // 0x41424344. The caller must pass at least four characters. Each character goes through
    // uint8_t first, so a byte with its high bit set is not sign-extended into the bytes above it.
    return static_cast<int32_t>((uint32_t(uint8_t(text[0])) << 24) | (uint32_t(uint8_t(text[1])) << 16) |
                                (uint32_t(uint8_t(text[2])) << 8) | uint32_t(uint8_t(text[3])));
}

class Halvering : public QVRTest::RegisteredBundleTest
{
  protected:
    // Every test in this fixture starts from the bundle registered anew, so no test depends on
    // another's state.
    void SetUp() override { Register(QVRTest::BundlePath("Halvering")); }
};

TEST_F(Halvering, DescribesOneReverbWithItsNamesPackagesAndProcedures)
{
    EXPECT_EQ(Description().manufacturerName, "Tolbren");
    EXPECT_EQ(Description().packageNames, (std::vector<std::string>{"Halvering", "Halveri", "Hvg"}));
    EXPECT_EQ(Description().packageVersion, 1u);

    const QVRHost::EffectRecord& effect = Effect();
    EXPECT_EQ(effect.effectID, "com.tolbren.lumbrane");
    EXPECT_EQ(effect.names, (std::vector<std::string>{"Halvering", "Halvring", "Hv"}));
    // Exactly one category, 8, is expected. A second category or a different one fails the test.
    EXPECT_EQ(effect.categories, std::vector<uint32_t>{8});
    ASSERT_EQ(effect.resources.size(), 1u);
    EXPECT_EQ(effect.resources[0], std::make_pair(1, std::string("Halver_Ing_PageTable.xml")));
    ASSERT_EQ(effect.controlMIDINodes.size(), 1u);
    EXPECT_EQ(effect.controlMIDINodes[0].id, QVR_FourCC("LmbM"));
    EXPECT_EQ(effect.controlMIDINodes[0].name, "Halvering");
    EXPECT_EQ(effect.controlMIDINodes[0].channelMask, 1u);
    EXPECT_EQ(effect.properties.Integer(11), Code("Tlbr"));
    EXPECT_EQ(effect.properties.Integer(12), Code("Hvgb"));
    EXPECT_TRUE(effect.meters.empty());
    // The three create procedures, 0 to 2, must all exist. The streamed index shows which one is
    // missing.
    for (int32_t proc = 0; proc < 3; ++proc)
        EXPECT_NE(effect.CreateProc(proc), nullptr) << proc;
    // Registering may succeed and still log assertions, so an empty assertion log is checked on
    // its own.
    EXPECT_TRUE(Session().Log().Assertions().empty());
}

// Holds the figures that differ from one component to the next. Everything the nine components
// share is checked against the tables inside the test.
struct ComponentCase
{
    int32_t inputStem, outputStem, rateMask, blockCode, cycles63, cycles62, property64;
    const char *nativeID, *offlineID, *acceleratorID, *entry;
};

// The rows follow the order in which the components are described: three stem configurations, each
// at rate masks 3, 12 and 48 with block codes 4, 5 and 6. The entry-point suffix 48, 96 or 192
// follows the rate mask. A null offlineID means property 14 must be absent.
const ComponentCase cComponents[9] = {
    {1, 1, 3, 4, 7696, 1003, 7, "Hvgr", "Hvev", "Hvgt", "Lumbrane_AlgEntry48"},
    {1, 1, 12, 5, 10784, 1088, 3, "Hvgr", "Hvev", "Hvgt", "Lumbrane_AlgEntry96"},
    {1, 1, 48, 6, 10644, 1134, 3, "Hvgr", "Hvev", "Hvgt", "Lumbrane_AlgEntry192"},
    {1, 0x10002, 3, 4, 7648, 972, 7, "Hvg1", nullptr, "Hv1t", "Lumbrane_AlgEntry48"},
    {1, 0x10002, 12, 5, 12815, 690, 3, "Hvg1", nullptr, "Hv1t", "Lumbrane_AlgEntry96"},
    {1, 0x10002, 48, 6, 12528, 911, 3, "Hvg1", nullptr, "Hv1t", "Lumbrane_AlgEntry192"},
    {0x10002, 0x10002, 3, 4, 7672, 986, 7, "Hvg2", "Hve2", "Hv2t", "Lumbrane_AlgEntry48"},
    {0x10002, 0x10002, 12, 5, 12848, 750, 2, "Hvg2", "Hve2", "Hv2t", "Lumbrane_AlgEntry96"},
    {0x10002, 0x10002, 48, 6, 12664, 908, 2, "Hvg2", "Hve2", "Hv2t", "Lumbrane_AlgEntry192"},
};

TEST_F(Halvering, NineComponentsWithTheSameNineFieldsAndTheirOwnFigures)
{
    const std::vector<ComponentRecord>& components = Effect().components;
    ASSERT_EQ(components.size(), 9u);
    // The field kinds, sizes and types for fields 0 to 8 are the same for every component. Only
    // the procedure properties differ between components.
    const FieldKind kinds[9] = {FieldKind::AudioIn,     FieldKind::AudioOut,    FieldKind::AudioBufferLength,
                                FieldKind::DataInPort,  FieldKind::DataInPort,  FieldKind::PrivateData,
                                FieldKind::PrivateData, FieldKind::DmaInstance, FieldKind::DmaInstance};
    const uint32_t sizes[9] = {0, 0, 0, 4, 1392, 0x200040, 13472, 0, 0};
    const int32_t types[9] = {0, 0, 0, 1, 1, 2, 1, 11, 10};
    for (size_t i = 0; i < components.size(); ++i)
    {
        SCOPED_TRACE("component " + std::to_string(i));
        const ComponentCase& c = cComponents[i];
        const auto& f = components[i].fields;
        ASSERT_EQ(f.size(), 9u);
        for (int32_t n = 0; n < 9; ++n)
        {
            // Each field's index must equal its position in the list, so a reordered field fails
            // the test here, before its kind is compared.
            EXPECT_EQ(f[n].field, n);
            EXPECT_EQ(f[n].kind, kinds[n]) << n;
            EXPECT_EQ(f[n].size, sizes[n]) << n;
            EXPECT_EQ(f[n].type, types[n]) << n;
        }

        ASSERT_EQ(components[i].procs.size(), 2u);
        const QVRHost::ProcessProcRecord& native = components[i].procs[0];
        EXPECT_EQ(native.kind, QVRHost::ProcessProcRecord::Kind::Native);
        EXPECT_NE(native.process, nullptr);
        const QVRHost::PropertySnapshot& p = native.properties;
        EXPECT_EQ(p.Integer(60), 1);
        EXPECT_EQ(p.Integer(51), c.inputStem);
        EXPECT_EQ(p.Integer(52), c.outputStem);
        EXPECT_EQ(p.Integer(58), c.rateMask);
        EXPECT_EQ(p.Integer(13), Code(c.nativeID));
        // Only the first and third stem configurations carry an offline ID. For the second, the
        // property must not exist at all, rather than being present with some value.
        if (c.offlineID != nullptr)
            EXPECT_EQ(p.Integer(14), Code(c.offlineID));
        else
            EXPECT_FALSE(p.Has(14));
        // Property 15 belongs to the accelerator procedure (checked further down), so the native
        // procedure must not carry it.
        EXPECT_FALSE(p.Has(15));

        const QVRHost::ProcessProcRecord& accelerator = components[i].procs[1];
        EXPECT_EQ(accelerator.kind, QVRHost::ProcessProcRecord::Kind::Accelerator);
        EXPECT_EQ(accelerator.library, "LumbraneAlg.dll");
        EXPECT_EQ(accelerator.entry, c.entry);
        const QVRHost::PropertySnapshot& a = accelerator.properties;
        EXPECT_EQ(a.Integer(15), Code(c.acceleratorID));
        EXPECT_EQ(a.Integer(54), c.blockCode);
        EXPECT_EQ(a.Integer(63), c.cycles63);
        EXPECT_EQ(a.Integer(62), c.cycles62);
        EXPECT_EQ(a.Integer(64), c.property64);
        EXPECT_EQ(a.Integer(58), c.rateMask);
    }
    // The three families of one configuration differ in their procedures.
    EXPECT_NE(components[0].procs[0].process, components[1].procs[0].process);
    // Components of the same rate family share one native process function across stem
    // configurations. Components 0 and 3 both have rate mask 3.
    EXPECT_EQ(components[0].procs[0].process, components[3].procs[0].process);
}

TEST_F(Halvering, TheParameterProcedureMakesAWorkingParameterObject)
{
    // Builds an instance from create procedure 0 and component 6, the configuration with a 0x10002
    // input stem at rate mask 3. Open must return 0 before any parameter or packet is queried.
    QVRHost::EffectInstance instance(Effect().CreateProc(0), &Effect().components[6]);
    ASSERT_EQ(instance.Open(), 0);
    int32_t count = 0;
    EXPECT_EQ(instance.Parameters()->GetNumberOfParameters(&count), 0);
    EXPECT_EQ(count, 6);
    // The packet sizes match the field sizes in the component table: field 4 is 1392 bytes and
    // field 3 is 4 bytes.
    EXPECT_EQ(instance.LatestPacket(4).size(), 1392u);
    EXPECT_EQ(instance.LatestPacket(3).size(), 4u);
    ASSERT_NE(instance.PrivateBlock(6), nullptr);
    EXPECT_EQ(instance.ResetPrivateBlocks(), 0);
    instance.Close();
}

// Withholding the component descriptor interface makes every component description fail. This
// checks how that failure spreads up through registration.
TEST(HalveringRegistration, AFailingComponentGivesAFailingCodeAndNoEffect)
{
    QVRHost::HostConfig config;
    config.withheld.push_back(IID_IQVRComponentDescriptorV1);
    auto session = QVRTest::OpenBundle(QVRTest::BundlePath("Halvering"), config);
    ASSERT_NE(session, nullptr);
    EXPECT_NE(session->Register(), 0);
    // A description may or may not exist after the failure. When it does, it holds the
    // collection-level names but no effect.
    if (session->Description().has_value())
    {
        EXPECT_TRUE(session->Description()->effects.empty());
        EXPECT_EQ(session->Description()->manufacturerName, "Tolbren");
    }
    EXPECT_FALSE(session->Log().Assertions().empty());
}

// ---- The category describer on a collection that offers nothing -----------------------------------------

class CNoDescriptorCollection final : public QVR_ICollection
{
  public:
    // Returning null here sends the describer down its null-object path. No effect descriptor ever
    // exists.
    QVR_IEffectDescriptor* NewDescriptor() override { return nullptr; }
    // Only counts calls. The null-descriptor test expects none.
    int32_t AddEffect(const char*, QVR_IEffectDescriptor*) override
    {
        ++mAdded;
        return 0;
    }
    int32_t SetManufacturerName(const char* name) override
    {
        mManufacturer = name;
        return 0;
    }
    int32_t AddPackageName(const char* name) override
    {
        mPackages.emplace_back(name);
        return 0;
    }
    int32_t SetPackageVersion(uint32_t version) override
    {
        mVersion = version;
        return 0;
    }

    // Records what the describer set so the test can read it afterwards.
    int mAdded = 0;
    std::string mManufacturer;
    std::vector<std::string> mPackages;
    uint32_t mVersion = 0;

    // The remaining overrides give nothing back: null pointers, or a null-object error.
    QVR_IPropertyMap* NewPropertyMap() override { return nullptr; }
    int32_t SetProperties(QVR_IPropertyMap*) override { return QVR_ERROR_NULL_OBJECT; }
    QVR_IDescriptionHost* DescriptionHost() override { return nullptr; }
    const QVR_IDescriptionHost* DescriptionHost() const override { return nullptr; }
    IYCBDefinition* HostDefinition() override { return nullptr; }
};

// Fails the test if the describer calls the model's description function even though it has no
// descriptor.
int32_t NeverCalled(QVR_IEffectDescriptor*)
{
    ADD_FAILURE() << "no descriptor, no model description";
    return 0;
}

// Succeeds without describing anything, so only the collection-level steps and AddEffect can
// produce a result.
int32_t DescribesNothing(QVR_IEffectDescriptor*)
{
    return 0;
}

TEST(ReverbCategory, AFailureToAddTheEffectIsReturnedAndTheCollectionCallsStillFollow)
{
    FrameTest::Wrappers w;
    const Reverb::SReverbModel model{&DescribesNothing, "com.tolbren.test", {"Long", "Mid", "S"}};
    // The first call on a fresh host succeeds and adds the effect under the model's identifier.
    ASSERT_EQ(Reverb::DescribeCategory(w.collection.get(), model), 0);
    // The same identifier again: the host refuses the second effect.
    EXPECT_EQ(Reverb::DescribeCategory(w.collection.get(), model), QVR_ERROR_DUPLICATE_EFFECT_ID);
    // Takes the last collection the host recorded; the checks below read its description.
    const std::vector<QVRHost::Collection*>& collections = w.host->State()->collections;
    ASSERT_FALSE(collections.empty());
    const QVRHost::DescriptionRecord description = collections.back()->Description();
    // One effect, because the second call was refused as a duplicate.
    EXPECT_EQ(description.effects.size(), 1u);
    EXPECT_EQ(description.manufacturerName, "Tolbren");
    // Six names: each of the two calls added the model's three package names again, including the
    // call whose effect was refused.
    EXPECT_EQ(description.packageNames.size(), 6u);
    EXPECT_EQ(description.packageVersion, 1u);
}

TEST(ReverbCategory, WithoutAnEffectDescriptorAnswersNullObjectYetNamesThePackage)
{
    CNoDescriptorCollection collection;
    const Reverb::SReverbModel model{&NeverCalled, "com.tolbren.test", {"Long", "Mid", "S"}};
    // Returns the null-object error, yet the manufacturer, package names and version below were
    // still set. AddEffect was never reached.
    EXPECT_EQ(Reverb::DescribeCategory(&collection, model), QVR_ERROR_NULL_OBJECT);
    EXPECT_EQ(collection.mAdded, 0);
    EXPECT_EQ(collection.mManufacturer, "Tolbren");
    EXPECT_EQ(collection.mPackages, (std::vector<std::string>{"Long", "Mid", "S"}));
    EXPECT_EQ(collection.mVersion, 1u);
}
} // namespace
