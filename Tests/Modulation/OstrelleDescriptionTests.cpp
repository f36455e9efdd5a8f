// The Ostrelle bundle loaded into the stand-in host: what it describes, its editor, and its audio in both
// channel layouts at every rate family as the host runs it.
#include "EditorFixtures.h"
#include "HostFixtures.h"

#include "HostedRun.h"

#include "QVRDescriptionTypes.h"
#include "Signals.h"
#include "YCBIdentifiers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using QVRHost::ComponentRecord;

// The bundle is registered before each test, so Description() and Effect() read what it described.
class Ostrelle : public QVRTest::RegisteredBundleTest
{
  protected:
    void SetUp() override { Register(QVRTest::BundlePath("Ostrelle")); }
};

TEST_F(Ostrelle, DescribesOneModulationEffectWithItsNamesPackageAndProcedures)
{
    EXPECT_EQ(Description().manufacturerName, "Tolbren");
    EXPECT_EQ(Description().packageNames, std::vector<std::string>{"Ostrelle"});
    EXPECT_EQ(Effect().effectID, "com.tolbren.undalis");
    EXPECT_EQ(Effect().names, (std::vector<std::string>{"Ostrelle", "Ostrl", "Ost"}));
    EXPECT_EQ(Effect().categories, std::vector<uint32_t>{32});
    ASSERT_EQ(Effect().resources.size(), 1u);
    EXPECT_EQ(Effect().resources[0].second, "Ostr_Elle_PageTable.xml");
    EXPECT_NE(Effect().CreateProc(0), nullptr);
    EXPECT_NE(Effect().CreateProc(1), nullptr);
    EXPECT_EQ(Effect().CreateProc(2), nullptr); // no icon
}

TEST_F(Ostrelle, OneComponentHoldsAProcedurePerRateFamilyForMonoAndForStereo)
{
    ASSERT_EQ(Effect().components.size(), 1u);
    const ComponentRecord& component = Effect().components[0];
    // There are seven fields, and only the last two have their sizes pinned.
    ASSERT_EQ(component.fields.size(), 7u);
    EXPECT_EQ(component.fields[5].size, 4228u);
    EXPECT_EQ(component.fields[6].size, 1880u);
    // There are twelve procedures: for each of the two channel maps, three native ones, one per
    // rate family, then three accelerator ones in the same family order.
    ASSERT_EQ(component.procs.size(), 12u);
    // Each family's rate mask is two adjacent bits: bits 0 and 1, then 2 and 3, then 4 and 5.
    const int32_t masks[3] = {3, 12, 48};
    for (int map = 0; map < 2; ++map)
        for (int family = 0; family < 3; ++family)
        {
            // Map 1, family 2, for example, reads its native procedure at 6 + 2 = 8 and its
            // accelerator one at 6 + 3 + 2 = 11.
            const auto& native = component.procs[static_cast<size_t>(6 * map + family)];
            const auto& accelerator = component.procs[static_cast<size_t>(6 * map + 3 + family)];
            EXPECT_EQ(native.kind, QVRHost::ProcessProcRecord::Kind::Native);
            EXPECT_EQ(native.properties.Integer(QVR_eProperty_SampleRateMask), masks[family]);
            EXPECT_EQ(native.properties.Integer(QVR_eProperty_InputStemFormat), map == 0 ? 1 : 0x10002);
            EXPECT_EQ(accelerator.kind, QVRHost::ProcessProcRecord::Kind::Accelerator);
            // The accelerator's buffer-length property rises by one per family: 4, 5, then 6.
            EXPECT_EQ(accelerator.properties.Integer(QVR_eProperty_AudioBufferLength), 4 + family);
        }
}

TEST_F(Ostrelle, TheEditorOpensInAWindowAndClosesAgain)
{
    QVRTest::ExpectEditorOpensAndCloses(Effect());
}

struct LayoutCase
{
    // This is used as both the input and the output layout of the run.
    QVR_EStemFormat stems;
    double rate;
};

class OstrelleInTheHost : public ::testing::TestWithParam<LayoutCase>
{
};

TEST_P(OstrelleInTheHost, ProcessesAToneInItsLayout)
{
    const LayoutCase c = GetParam();
    QVRTest::HostedRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start(QVRTest::BundlePath("Ostrelle"), c.rate, c.stems, c.stems));
    // Processing must be started before Render; each step stops the test at its first fatal
    // failure.
    ASSERT_NO_FATAL_FAILURE(run.StartProcessing(100));
    const std::vector<std::vector<float>> out = run.Render(TestSignals::Sine(4000, 1000.0, c.rate, 0.5), 100);
    // The low 16 bits of the stem format are taken as the channel count the output must have.
    ASSERT_EQ(out.size(), static_cast<size_t>(c.stems & 0xFFFF));
    // A 0.5 sine has an RMS of about 0.354, so 0.05 per channel only rules out near silence.
    for (const std::vector<float>& channel : out)
        EXPECT_GT(TestSignals::Rms(channel), 0.05);
}

INSTANTIATE_TEST_SUITE_P(Ostrelle, OstrelleInTheHost,
                         ::testing::Values(LayoutCase{QVR_eStemFormat_Mono, 44100.0},
                                           LayoutCase{QVR_eStemFormat_Stereo, 48000.0},
                                           LayoutCase{QVR_eStemFormat_Mono, 96000.0},
                                           LayoutCase{QVR_eStemFormat_Stereo, 176400.0}),
                         [](const auto& info)
                         {
                             // This names the cases, for example Mono44100 or Stereo176400.
                             return std::string(info.param.stems == QVR_eStemFormat_Mono ? "Mono"
                                                                                         : "Stereo") +
                                    std::to_string(static_cast<int>(info.param.rate));
                         });

TEST(OstrelleFailures, AComponentThatCannotBeDescribedKeepsTheEffectOutAndReportsItsCode)
{
    QVRHost::HostConfig config;
    // The property-map component is withheld from the bundle's description.
    config.withheld = {QVRCompID_QVRPropertyMap};
    auto session = QVRTest::OpenBundle(QVRTest::BundlePath("Ostrelle"), config);
    ASSERT_NE(session, nullptr);
    // Registration must report a nonzero code; a description, if one is produced at all, must hold
    // no effect.
    EXPECT_NE(session->Register(), 0);
    if (session->Description().has_value())
    {
        EXPECT_TRUE(session->Description()->effects.empty());
    }
}
} // namespace
