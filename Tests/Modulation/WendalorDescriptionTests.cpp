// The Wendalor bundle loaded into the stand-in host: what it describes, the objects its create procedures
// make, and its audio in the three channel layouts as the host runs them.
#include "EditorFixtures.h"
#include "HostFixtures.h"

#include "HostedRun.h"
#include "QVRHost_EffectInstance.h"

#include "QVRDescriptionTypes.h"
#include "QVR_IYCBEffectGUI_Icon.h"
#include "Signals.h"
#include "YCBIdentifiers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using QVRHost::ComponentRecord;
using QVRHost::FieldKind;

class Wendalor : public QVRTest::RegisteredBundleTest
{
  protected:
    void SetUp() override { Register(QVRTest::BundlePath("Wendalor")); }
};

TEST_F(Wendalor, DescribesOneModulationEffectWithItsNamesPackageAndProcedures)
{
    EXPECT_EQ(Description().manufacturerName, "Tolbren");
    EXPECT_EQ(Description().packageNames, std::vector<std::string>{"Wendalor"});
    EXPECT_EQ(Description().packageVersion, 1u);
    EXPECT_EQ(Effect().effectID, "com.tolbren.tornvel");
    EXPECT_EQ(Effect().names, (std::vector<std::string>{"Wendalor", "Wendal", "Wndl"}));
    EXPECT_EQ(Effect().categories, std::vector<uint32_t>{32});
    ASSERT_EQ(Effect().resources.size(), 1u);
    EXPECT_EQ(Effect().resources[0].second, "Wendal_Or_PageTable.xml");
    // Procedures 0, 1 and 2 must each give a non-null create function, and the index is streamed
    // so a failure names the one that came back null.
    for (int32_t proc = 0; proc <= 2; ++proc)
        EXPECT_NE(Effect().CreateProc(proc), nullptr) << proc;
    // ASSERT rather than EXPECT, so controlMIDINodes[0] is never read from an empty list.
    ASSERT_EQ(Effect().controlMIDINodes.size(), 1u);
    EXPECT_EQ(Effect().controlMIDINodes[0].name, "Wendalor");
}

TEST_F(Wendalor, OneComponentForEveryRateHoldsOneProcedurePerChannelLayout)
{
    ASSERT_EQ(Effect().components.size(), 1u);
    const ComponentRecord& component = Effect().components[0];
    // Exactly seven fields must be present before fields[5] and fields[6] are indexed.
    ASSERT_EQ(component.fields.size(), 7u);
    EXPECT_EQ(component.fields[5].size, 4192u);
    EXPECT_EQ(component.fields[6].kind, FieldKind::PrivateData);
    EXPECT_EQ(component.fields[6].size, 1192u);

    // Expected input and output stem formats for the native procedures, matched by position in the
    // order they appear in procs.
    const std::pair<int32_t, int32_t> layouts[3] = {{1, 1}, {0x10002, 0x10002}, {1, 0x10002}};
    int native = 0;
    // Non-native procedures only need a buffer length of 4, while native ones are counted against
    // layouts; with six procedures and three native ones, the other three take the first branch.
    for (const auto& proc : component.procs)
    {
        // No procedure may carry a sample-rate mask, so the single component is not limited to
        // particular rates.
        EXPECT_FALSE(proc.properties.Integer(QVR_eProperty_SampleRateMask).has_value());
        if (proc.kind != QVRHost::ProcessProcRecord::Kind::Native)
        {
            EXPECT_EQ(proc.properties.Integer(QVR_eProperty_AudioBufferLength), 4);
            continue;
        }
        // Stops before layouts[native] could be read past its three entries if a fourth native
        // procedure appeared.
        ASSERT_LT(native, 3);
        EXPECT_EQ(proc.properties.Integer(QVR_eProperty_InputStemFormat), layouts[native].first);
        EXPECT_EQ(proc.properties.Integer(QVR_eProperty_OutputStemFormat), layouts[native].second);
        ++native;
    }
    EXPECT_EQ(native, 3);
    EXPECT_EQ(component.procs.size(), 6u);
}

TEST_F(Wendalor, TheIconProviderNamesTheTwoLayersOfIconTypeZero)
{
    using Create = IYCBUnknown* (*)();
    // Procedure 2 is called as a no-argument factory returning IYCBUnknown*, and the icon
    // interface is then queried from the object it made.
    IYCBUnknown* made = reinterpret_cast<Create>(Effect().CreateProc(2))();
    ASSERT_NE(made, nullptr);
    void* answer = nullptr;
    ASSERT_EQ(made->QueryInterface(IID_IQVREffectGUI_IconV1, &answer), 0);
    auto* icon = static_cast<QVR_IYCBEffectGUI_Icon*>(answer);
    EXPECT_TRUE(icon->SupportsType(static_cast<QVR_EIconGUIType>(0)));
    EXPECT_FALSE(icon->SupportsType(static_cast<QVR_EIconGUIType>(1)));
    EXPECT_EQ(icon->NumOfLayers(static_cast<QVR_EIconGUIType>(0)), 2);
    EXPECT_FALSE(icon->IsLayerASelection(static_cast<QVR_EIconGUIType>(0), 0));
    EXPECT_TRUE(icon->IsLayerASelection(static_cast<QVR_EIconGUIType>(0), 1));
    EXPECT_STREQ(icon->GetPNGName(static_cast<QVR_EIconGUIType>(0), 0), "Skellion.png");
    EXPECT_STREQ(icon->GetPNGName(static_cast<QVR_EIconGUIType>(0), 1), "Skellion_sel.png");
    // Layer index 2 is past the two layers, yet it still gives the base image name.
    EXPECT_STREQ(icon->GetPNGName(static_cast<QVR_EIconGUIType>(0), 2), "Skellion.png");
    icon->Release(); // the one reference, taken by QueryInterface
}

TEST_F(Wendalor, TheEditorOpensInAWindowAndClosesAgain)
{
    QVRTest::ExpectEditorOpensAndCloses(Effect());
}

struct LayoutCase
{
    QVR_EStemFormat input, output;
    double rate;
};

class WendalorInTheHost : public ::testing::TestWithParam<LayoutCase>
{
};

TEST_P(WendalorInTheHost, ProcessesAToneInEveryChannelLayout)
{
    const LayoutCase c = GetParam();
    QVRTest::HostedRun run;
    // ASSERT_NO_FATAL_FAILURE ends the test when a fatal assertion inside Start failed, instead of
    // rendering through a host that was only half started.
    ASSERT_NO_FATAL_FAILURE(run.Start(QVRTest::BundlePath("Wendalor"), c.rate, c.input, c.output));
    ASSERT_NO_FATAL_FAILURE(run.StartProcessing(100));
    // The tone is built at the case's own rate, so every layout is run at a different sample rate.
    const std::vector<std::vector<float>> out = run.Render(TestSignals::Sine(4000, 1000.0, c.rate, 0.5), 100);
    // The low 16 bits of the output format are taken as the channel count, and the rendered output
    // must have exactly that many channels.
    ASSERT_EQ(out.size(), static_cast<size_t>(c.output & 0xFFFF));
    for (const std::vector<float>& channel : out)
        EXPECT_GT(TestSignals::Rms(channel), 0.05);
}

INSTANTIATE_TEST_SUITE_P(
    Wendalor, WendalorInTheHost,
    ::testing::Values(LayoutCase{QVR_eStemFormat_Mono, QVR_eStemFormat_Mono, 44100.0},
                      LayoutCase{QVR_eStemFormat_Stereo, QVR_eStemFormat_Stereo, 96000.0},
                      LayoutCase{QVR_eStemFormat_Mono, QVR_eStemFormat_Stereo, 192000.0}),
    [](const auto& info)
    {
        // Case names are built from the low 16 bits of both formats, so channel counts 1 and 2
        // give the name 1in2out.
        return std::to_string(info.param.input & 0xFFFF) + "in" + std::to_string(info.param.output & 0xFFFF) +
               "out";
    });

TEST(WendalorFailures, AComponentThatCannotBeDescribedKeepsTheEffectOutAndReportsItsCode)
{
    QVRHost::HostConfig config;
    // The property-map component is withheld from the host, so the bundle cannot describe its
    // component.
    config.withheld = {QVRCompID_QVRPropertyMap};
    auto session = QVRTest::OpenBundle(QVRTest::BundlePath("Wendalor"), config);
    ASSERT_NE(session, nullptr);
    // Register must report a nonzero code, and if a description was still produced it must list no
    // effects.
    EXPECT_NE(session->Register(), 0);
    if (session->Description().has_value())
    {
        EXPECT_TRUE(session->Description()->effects.empty());
    }
}
} // namespace
