// The delay bundles' settings saved and restored through the stand-in host: every value comes back exactly
// and the restored instance sounds as the original did, whatever the expanded-delay switch and however the
// host delivers the restore's requests.
#include "HostFixtures.h"
#include "SettingsRoundTrip.h"

#include "QVRHost_ChunkRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
using QVRTest::HostedRun;

using QVRTest::cSettingsChunk;
// The sample rate of both hosts, also passed to ExpectRestoredExactly.
constexpr double cRate = 44100.0;

// The name only has to be unique per bundle, since the bundle is added to the test name.
struct RoundTrip
{
    const char* name;
    const char* bundle;
    bool expanded;      ///< "Expanded Delay" of the saved instance
    const char* delay;  ///< its "Delay", as text
    const char* sync;   ///< its "Sync", as text
    double tempo;       ///< of both hosts
    bool intoExpanded;  ///< the restored instance has "Expanded Delay" on before the restore
    const char* expect; ///< the saved delay as the parameter shows it
};

void PrintTo(const RoundTrip& c, std::ostream* os)
{
    *os << c.name;
}

// expect follows from sync and tempo. A quarter note at 100 BPM is 600 ms, and a dotted half at 90
// BPM is three beats of 667 ms, so 2000 ms.
const RoundTrip cRoundTrips[] = {
    {"ExpandedAt300ms", "Marrowbay", true, "300 ms", "Off", 120.0, false, "300 ms"},
    {"ExpandedAtTheTop", "Marrowbay", true, "2400 ms", "Off", 120.0, false, "2400 ms"},
    {"PlainIntoAnExpandedInstance", "Marrowbay", false, "300 ms", "Off", 120.0, true, "300 ms"},
    {"SyncedAtATempo", "Marrowbay", false, "375 ms", "Quarter Note", 100.0, false, "600 ms"},
    {"ExpandedAndSynced", "Marrowbay", true, "1000 ms", "Dotted Half", 90.0, true, "2000 ms"},
    {"ExpandedAt300ms", "Quintlevy", true, "300 ms", "Off", 120.0, false, "300 ms"},
    {"ExpandedAtTheTop", "Quintlevy", true, "1600 ms", "Off", 120.0, false, "1600 ms"},
    {"PlainIntoAnExpandedInstance", "Quintlevy", false, "300 ms", "Off", 120.0, true, "300 ms"},
    {"SyncedAtATempo", "Quintlevy", false, "260 ms", "Quarter Note", 100.0, false, "300 ms"},
};

/** Settings away from the defaults, besides the delay's, by bundle. */
std::vector<std::pair<const char*, const char*>> OtherSettings(const std::string& bundle)
{
    // Any bundle other than Marrowbay gets the Quintlevy list.
    if (bundle == "Marrowbay")
        return {{"Mix", "6.0"},       {"Feedback", "6.5"}, {"Record Level", "4.0"},
                {"Head Tilt", "3.0"}, {"Tape Hiss", "On"}, {"Line/Instrument", "Instrument"}};
    return {{"Mix", "6.0"},      {"Feedback", "4.5"}, {"Input Level", "7.0"},           {"Depth", "2.0"},
            {"Mode", "Vibrato"}, {"Noise", "On"},     {"Line/Instrument", "Instrument"}};
}

std::string DelayText(HostedRun& run)
{
    return QVRTest::ParameterText(run, {"EDly", "Dly "});
}

class DelayRestore : public ::testing::TestWithParam<std::tuple<RoundTrip, bool>>
{
};

TEST_P(DelayRestore, GivesBackEveryValueExactlyAndTheSameSound)
{
    const RoundTrip& c = std::get<0>(GetParam());
    const bool immediate = std::get<1>(GetParam());
    const std::string bundle = QVRTest::BundlePath(c.bundle);

    HostedRun original;
    ASSERT_NO_FATAL_FAILURE(
        original.Start(bundle, cRate, QVR_eStemFormat_Stereo, QVR_eStemFormat_Stereo, c.tempo));
    ASSERT_EQ(original.Hosted().Idle(), 0);
    for (const auto& [name, text] : OtherSettings(c.bundle))
        ASSERT_NO_FATAL_FAILURE(original.Set(name, text));
    if (c.expanded)
    {
        ASSERT_NO_FATAL_FAILURE(original.Set("Expanded Delay", "On"));
    }
    // Delay is set before Sync, so a synced case ends with the tempo-derived delay.
    ASSERT_NO_FATAL_FAILURE(original.Set("Delay", c.delay));
    ASSERT_NO_FATAL_FAILURE(original.Set("Sync", c.sync));
    ASSERT_EQ(original.Hosted().Idle(), 0);
    // The original is checked before saving, so a wrong expect fails here and not in the
    // comparison.
    ASSERT_EQ(DelayText(original), c.expect);

    HostedRun restored;
    ASSERT_NO_FATAL_FAILURE(
        restored.Start(bundle, cRate, QVR_eStemFormat_Stereo, QVR_eStemFormat_Stereo, c.tempo));
    // The restored instance switches expanded on first, so the restore has to override the switch.
    if (c.intoExpanded)
    {
        ASSERT_NO_FATAL_FAILURE(restored.Set("Expanded Delay", "On"));
    }
    QVRTest::ExpectRestoredExactly(original, restored, immediate, cRate);
}

// Each round trip runs with immediate and deferred delivery, giving 18 tests named
// bundle_name_Immediate or bundle_name_Deferred.
INSTANTIATE_TEST_SUITE_P(Settings, DelayRestore,
                         ::testing::Combine(::testing::ValuesIn(cRoundTrips), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<RoundTrip, bool>>& info)
                         {
                             return std::string(std::get<0>(info.param).bundle) + "_" +
                                    std::get<0>(info.param).name +
                                    (std::get<1>(info.param) ? "_Immediate" : "_Deferred");
                         });

// Saved at 100 BPM, where a quarter note is 600 ms, and restored into a 120 BPM host.
TEST(DelayRestoreAtAnotherTempo, ASyncedDelayFollowsTheTempoOfTheHostItIsRestoredInto)
{
    const std::string bundle = QVRTest::BundlePath("Marrowbay");
    HostedRun original;
    ASSERT_NO_FATAL_FAILURE(
        original.Start(bundle, cRate, QVR_eStemFormat_Stereo, QVR_eStemFormat_Stereo, 100.0));
    ASSERT_EQ(original.Hosted().Idle(), 0);
    ASSERT_NO_FATAL_FAILURE(original.Set("Sync", "Quarter Note"));
    ASSERT_EQ(DelayText(original), "600 ms");
    QVRHost::ChunkRecord saved;
    ASSERT_EQ(original.Hosted().Instance()->SaveChunk(cSettingsChunk, &saved), 0);

    HostedRun restored;
    ASSERT_NO_FATAL_FAILURE(
        restored.Start(bundle, cRate, QVR_eStemFormat_Stereo, QVR_eStemFormat_Stereo, 120.0));
    ASSERT_EQ(restored.Hosted().Idle(), 0);
    // Idle runs before and after the restore, so both registration and the restore's requests are
    // processed before reading.
    ASSERT_EQ(restored.Hosted().Instance()->RestoreChunk(saved), 0);
    ASSERT_EQ(restored.Hosted().Idle(), 0);
    EXPECT_EQ(DelayText(restored), "500 ms") << "a quarter note at 120 BPM";
    // Only the Sync entry is checked: its division survives even though the delay changed with the
    // tempo.
    for (const auto& [id, value, text] : QVRTest::ParameterValues(restored))
    {
        if (id == "Sync")
        {
            EXPECT_EQ(text, "Quarter Note");
        }
    }
}
} // namespace
