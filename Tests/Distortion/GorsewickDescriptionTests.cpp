// The category describer pattern through the fuzz: against a collection that fails on request, and the
// Gorsewick bundle as the host loads it.
#include "FakeDescription.h"

#include "Ferrow_DescribeCategory.h"
#include "Frobisk_Describe.h"

#include "HostFixtures.h"
#include "QVRHost_HostObject.h"
#include "QVR_CHostServices.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
using DescriptionTest::FakeCollection;

/** The category describer of the deliverable with a host whose services record assertion reports. */
class Describer : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Each test gets a fresh host. Installing its unknown interface as the host services is
        // what lets assertion reports raised inside the describer land in mHost's log, which
        // Reports and the tests read.
        mHost = QVRHost::HostObject::Create({});
        QVR_CHostServices::Set(mHost->Unknown());
    }
    void TearDown() override
    {
        // The services are cleared before the host is released, so nothing is left set to a host
        // whose last reference is gone.
        QVR_CHostServices::Set(nullptr);
        mHost->Release();
    }
    // Runs the deliverable's category describer over the fake collection with the fuzz's
    // description function and returns its result code unchanged, so tests compare it directly
    // with a QVR result.
    int32_t Describe() { return Ferrow::DescribeCategory(&mCollection, &Frobisk::GetEffectDescriptions); }
    int Reports(const std::string& expression)
    {
        // Counts reports whose note contains the expression anywhere as a substring; each report
        // adds at most one, however often the text appears in it.
        int n = 0;
        for (const auto& report : mHost->Log().Assertions())
            n += report.note.find(expression) != std::string::npos ? 1 : 0;
        return n;
    }

    QVRHost::HostObject* mHost = nullptr;
    // Records what the describer registers (effects, packages, names, components) and, through its
    // failures member, decides which of the describer's calls fail.
    FakeCollection mCollection;
};

// With no failures requested this is the baseline that the failure tests differ from.
TEST_F(Describer, DescribesAndAddsTheEffectWithoutReports)
{
    EXPECT_EQ(Describe(), QVR_SUCCESS);
    EXPECT_EQ(mCollection.effects, std::vector<std::string>{"com.tolbren.gorse_wick"});
    EXPECT_EQ(mCollection.packages, std::vector<std::string>{"Gorsewick"});
    ASSERT_NE(mCollection.Effect(), nullptr);
    // Three components, the same count the cycle-count rows and the bundle's field records expect
    // below.
    EXPECT_EQ(mCollection.Effect()->added.size(), 3u);
    EXPECT_EQ(mCollection.Effect()->categories, std::vector<uint32_t>{64});
    // Meter order is kept: the output meter ID first, then the input one.
    EXPECT_EQ(mCollection.Effect()->meters, (std::vector<uint32_t>{QVR_FourCC("mtLO"), QVR_FourCC("mtLI")}));
    EXPECT_TRUE(mHost->Log().Assertions().empty());
}

TEST_F(Describer, WithoutAnEffectDescriptorStillNamesTheMakerAndVersion)
{
    // The collection hands out no effect descriptor; the describer still names maker and version
    // first, then stops with the null-object code before registering any package.
    mCollection.failures.noDescriptor = true;
    EXPECT_EQ(Describe(), QVR_ERROR_NULL_OBJECT);
    EXPECT_EQ(mCollection.manufacturer, "Tolbren");
    EXPECT_EQ(mCollection.version, 1u);
    EXPECT_TRUE(mCollection.packages.empty());
}

TEST_F(Describer, ANullCollectionAnswersNullObject)
{
    // A null collection is answered with the null-object code, so this test needs no failure
    // flags.
    EXPECT_EQ(Ferrow::DescribeCategory(nullptr, &Frobisk::GetEffectDescriptions), QVR_ERROR_NULL_OBJECT);
}

TEST_F(Describer, AFailingFirstComponentAddsNoComponentAndReportsThreeTimes)
{
    // One failure left means only the first component's first attempt fails; the describer then
    // returns that failure's code rather than success.
    mCollection.failures.audioInFailuresLeft = 1;
    EXPECT_EQ(Describe(), QVR_ERROR_DIRECT_ACCESS_OUT_OF_BOUNDS);
    ASSERT_NE(mCollection.Effect(), nullptr);
    // None of the three components is added, not only the failing one.
    EXPECT_TRUE(mCollection.Effect()->added.empty());
    // The describer reports each of the three components; the failing component's own description reports
    // its steps from elsewhere (one of them, the meters step, with the same expression).
    std::map<int32_t, int> describerLines;
    // Reports are grouped by source line because the same expression text is raised from two
    // places.
    for (const auto& report : mHost->Log().Assertions())
        if (report.note.find("QVR_SUCCESS == err") != std::string::npos)
            ++describerLines[report.line];
    // Exactly two lines: the describer's, and the failing description's meters step.
    ASSERT_EQ(describerLines.size(), 2u);
    // The map is ordered by line number, so either end may hold the describer's three reports; the
    // test does not rely on which line number is smaller.
    EXPECT_TRUE(describerLines.begin()->second == 3 || describerLines.rbegin()->second == 3);
    // The failing component's own steps raise at least one report of their own expression.
    EXPECT_GE(Reports("err == 0"), 1);
    EXPECT_TRUE(mCollection.effects.empty()) << "the effect is not added";
    // Names, page table and package name come even after the failure.
    EXPECT_EQ(mCollection.Effect()->names, (std::vector<std::string>{"Gorsewick", "Gsw"}));
    EXPECT_EQ(mCollection.Effect()->resources, std::vector<std::string>{"Gorse_Wick_PageTable.xml"});
    EXPECT_EQ(mCollection.packages, std::vector<std::string>{"Gorsewick"});
    EXPECT_EQ(mCollection.manufacturer, "Tolbren");
}

TEST_F(Describer, WithoutAComponentDescriptorRegistersOnlyNamesPageTableAndPackage)
{
    // With no component descriptor nothing about procedures or categories is registered, while the
    // two names and the package still are; the result is the null-object code.
    mCollection.failures.noComponentDescriptor = true;
    EXPECT_EQ(Describe(), QVR_ERROR_NULL_OBJECT);
    ASSERT_NE(mCollection.Effect(), nullptr);
    EXPECT_TRUE(mCollection.Effect()->procedures.empty());
    EXPECT_TRUE(mCollection.Effect()->categories.empty());
    EXPECT_EQ(mCollection.Effect()->names.size(), 2u);
    EXPECT_TRUE(mCollection.effects.empty());
    EXPECT_EQ(mCollection.packages, std::vector<std::string>{"Gorsewick"});
}

TEST_F(Describer, EachComponentCarriesItsOwnCycleCountsAndRateMask)
{
    ASSERT_EQ(Describe(), QVR_SUCCESS);
    // One row per component: accelerator field 63, accelerator field 62, native field 58,
    // accelerator field 54. For component 0 that is 14830 and 545 on the accelerator, 3 on the
    // native procedure and 4 on the accelerator.
    const int32_t expected[3][4] = {{14830, 545, 3, 4}, {14280, 635, 12, 5}, {14450, 505, 48, 6}};
    const auto& added = mCollection.Effect()->added;
    ASSERT_EQ(added.size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        // Each component holds two procedures, index 0 the native one and index 1 the accelerator,
        // and 11 fields.
        ASSERT_EQ(added[static_cast<std::size_t>(i)].procs.size(), 2u);
        EXPECT_EQ(added[static_cast<std::size_t>(i)].fields, 11);
        const auto& native = added[static_cast<std::size_t>(i)].procs[0];
        const auto& accelerator = added[static_cast<std::size_t>(i)].procs[1];
        EXPECT_EQ(native.at(58), expected[i][2]);
        // Field 63 is absent on the native procedure while present on the accelerator, which shows
        // the registration order.
        EXPECT_EQ(native.count(63), 0u) << "the native procedure is registered before the cycle counts";
        EXPECT_EQ(accelerator.at(63), expected[i][0]) << i;
        EXPECT_EQ(accelerator.at(62), expected[i][1]) << i;
        EXPECT_EQ(accelerator.at(54), expected[i][3]) << i;
    }
}

// ---- The bundle -----------------------------------------------------------------------------------------

class Gorsewick : public QVRTest::RegisteredBundleTest
{
  protected:
    // Registers the built Gorsewick bundle as the host would load it; Description, Effect and
    // Session come from the base fixture.
    void SetUp() override { Register(QVRTest::BundlePath("Gorsewick")); }
};

TEST_F(Gorsewick, DescribesOneDistortionEffectWithItsIdentities)
{
    // The loaded bundle must give the same identities the fake collection records above: maker,
    // package, version 1, effect ID, both names and category 64.
    EXPECT_EQ(Description().manufacturerName, "Tolbren");
    EXPECT_EQ(Description().packageNames, std::vector<std::string>{"Gorsewick"});
    EXPECT_EQ(Description().packageVersion, 1u);
    const QVRHost::EffectRecord& effect = Effect();
    EXPECT_EQ(effect.effectID, "com.tolbren.gorse_wick");
    EXPECT_EQ(effect.names, (std::vector<std::string>{"Gorsewick", "Gsw"}));
    EXPECT_EQ(effect.categories, std::vector<uint32_t>{64});
    // Exactly one MIDI control node, with ID GswM.
    ASSERT_EQ(effect.controlMIDINodes.size(), 1u);
    EXPECT_EQ(effect.controlMIDINodes[0].id, QVR_FourCC("GswM"));
    // Create procedures exist for both index 0 and index 1, matching the two procedures per
    // component.
    EXPECT_NE(effect.CreateProc(0), nullptr);
    EXPECT_NE(effect.CreateProc(1), nullptr);
    ASSERT_EQ(effect.meters.size(), 2u);
    EXPECT_EQ(effect.meters[0].name, "Left Output");
    // Property 200 is 1 on the output meter and 0 on the input meter; only these values are
    // checked.
    EXPECT_EQ(effect.meters[0].properties.Integer(200), 1);
    EXPECT_EQ(effect.meters[1].name, "Left Input");
    EXPECT_EQ(effect.meters[1].properties.Integer(200), 0);
    // Loading the bundle raises no assertion reports either.
    EXPECT_TRUE(Session().Log().Assertions().empty());
}

TEST_F(Gorsewick, EachComponentHasTheFuzzContextRecord)
{
    // Up-down block size for components 0, 1 and 2; the same sizes PrivateBlocks accepts at 44100,
    // 96000 and 192000 Hz respectively.
    const uint32_t upDown[3] = {360, 200, 120};
    ASSERT_EQ(Effect().components.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
    {
        const auto& f = Effect().components[i].fields;
        ASSERT_EQ(f.size(), 11u);
        // Fields 0 to 2 and 10 carry no data; 3 and 4 are four bytes, like the int32 and float
        // read from ports 3 and 4 in the parameter tests; 8 is the 12756-byte state block; 9
        // depends on the component.
        const uint32_t sizes[11] = {0, 0, 0, 4, 4, 12, 20, 32, 12756, upDown[i], 0};
        for (std::size_t n = 0; n < 11; ++n)
        {
            // Records are stored in field order, so index n must hold field n.
            EXPECT_EQ(f[n].field, static_cast<int32_t>(n));
            EXPECT_EQ(f[n].size, sizes[n]) << i << ":" << n;
        }
        EXPECT_EQ(f[8].type, 1);
        EXPECT_EQ(f[9].type, 1);
        // Field 10 holds the meter IDs in the same order the describer registers them.
        EXPECT_EQ(f[10].meterIDs, (std::vector<uint32_t>{QVR_FourCC("mtLO"), QVR_FourCC("mtLI")}));
    }
}
} // namespace
