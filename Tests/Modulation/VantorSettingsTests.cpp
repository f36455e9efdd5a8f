// The Tressly bundle's settings saved and restored through the stand-in host: Sync and the two rate knobs it
// moves come back as they were saved, synced or not, and the restored instance sounds as the original did,
// however the host delivers the restore's requests.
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

constexpr double cRate = 44100.0;

struct RoundTrip
{
    const char* name;
    std::vector<std::pair<const char*, const char*>> settings; ///< in this order, by name and text
    double tempo;                                              ///< of both hosts
    const char* sync;                                          ///< "Sync" as the saved instance shows it
    const char* rate; ///< "Chorus Intensity" and "Vibrato Rate" as shown
};

void PrintTo(const RoundTrip& c, std::ostream* os)
{
    *os << c.name;
}

// Synced rates: tempo / 60 / quarter notes of the division, shown on both rate knobs (0..10 holds the rate).
const RoundTrip cRoundTrips[] = {
    {"SyncedVibrato", {{"Mode", "Vibrato"}, {"Sync", "Quarter Note"}}, 100.0, "Quarter Note", "1.7"},
    {"SyncedChorus", {{"Mix", "6.0"}, {"Sync", "8th Note"}}, 90.0, "8th Note", "3.0"},
    {"SyncedWithKnobsMovedFirst",
     {{"Chorus Intensity", "7.3"},
      {"Vibrato Rate", "2.4"},
      {"Vibrato Depth", "8.0"},
      {"Mode", "Vibrato"},
      {"Sync", "Half Note"}},
     160.0,
     "Half Note",
     "1.3"},
    {"SyncOff",
     {{"Chorus Intensity", "6.2"}, {"Vibrato Rate", "3.1"}, {"Vibrato Depth", "4.0"}, {"Mode", "Vibrato"}},
     120.0,
     "Off",
     nullptr},
    {"SyncTurnedOffByAKnob",
     {{"Sync", "Quarter Note"}, {"Vibrato Rate", "6.5"}, {"Mode", "Vibrato"}},
     100.0,
     "Off",
     nullptr},
};

std::string Text(HostedRun& run, const char* id)
{
    return QVRTest::ParameterText(run, {id});
}

/** The text without the trailing blank of the knobs' display. */
std::string Trimmed(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

class TresslyRestore : public ::testing::TestWithParam<std::tuple<RoundTrip, bool>>
{
};

TEST_P(TresslyRestore, GivesBackEveryValueExactlyAndTheSameSound)
{
    const RoundTrip& c = std::get<0>(GetParam());
    const bool immediate = std::get<1>(GetParam());
    const std::string bundle = QVRTest::BundlePath("Tressly");

    HostedRun original;
    ASSERT_NO_FATAL_FAILURE(
        original.Start(bundle, cRate, QVR_eStemFormat_Stereo, QVR_eStemFormat_Stereo, c.tempo));
    ASSERT_EQ(original.Hosted().Idle(), 0); // the object reads the host's tempo
    for (const auto& [name, text] : c.settings)
        ASSERT_NO_FATAL_FAILURE(original.Set(name, text));
    ASSERT_EQ(original.Hosted().Idle(), 0);
    ASSERT_EQ(Text(original, "Sync"), c.sync);
    if (c.rate != nullptr)
    {
        ASSERT_EQ(Trimmed(Text(original, "ChIn")), c.rate);
        ASSERT_EQ(Trimmed(Text(original, "VbRt")), c.rate);
    }

    HostedRun restored;
    ASSERT_NO_FATAL_FAILURE(
        restored.Start(bundle, cRate, QVR_eStemFormat_Stereo, QVR_eStemFormat_Stereo, c.tempo));
    QVRTest::ExpectRestoredExactly(original, restored, immediate, cRate);
    EXPECT_EQ(Text(restored, "Sync"), c.sync);
}

INSTANTIATE_TEST_SUITE_P(Settings, TresslyRestore,
                         ::testing::Combine(::testing::ValuesIn(cRoundTrips), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<RoundTrip, bool>>& info)
                         {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_Immediate" : "_Deferred");
                         });

TEST(TresslyRestoreAtAnotherTempo, ASyncedRateFollowsTheTempoOfTheHostItIsRestoredInto)
{
    const std::string bundle = QVRTest::BundlePath("Tressly");
    HostedRun original;
    ASSERT_NO_FATAL_FAILURE(
        original.Start(bundle, cRate, QVR_eStemFormat_Stereo, QVR_eStemFormat_Stereo, 100.0));
    ASSERT_EQ(original.Hosted().Idle(), 0);
    ASSERT_NO_FATAL_FAILURE(original.Set("Mode", "Vibrato"));
    ASSERT_NO_FATAL_FAILURE(original.Set("Sync", "Quarter Note"));
    ASSERT_EQ(Trimmed(Text(original, "VbRt")), "1.7");
    QVRHost::ChunkRecord saved;
    ASSERT_EQ(original.Hosted().Instance()->SaveChunk(QVRTest::cSettingsChunk, &saved), 0);

    for (bool restoreFirst : {true, false})
    {
        // The host's tempo reaches the object before the restore, or only with the timer after it.
        HostedRun restored;
        ASSERT_NO_FATAL_FAILURE(
            restored.Start(bundle, cRate, QVR_eStemFormat_Stereo, QVR_eStemFormat_Stereo, 150.0));
        if (!restoreFirst)
        {
            ASSERT_EQ(restored.Hosted().Idle(), 0);
        }
        ASSERT_EQ(restored.Hosted().Instance()->RestoreChunk(saved), 0);
        ASSERT_EQ(restored.Hosted().Idle(), 0);
        EXPECT_EQ(Text(restored, "Sync"), "Quarter Note") << restoreFirst;
        EXPECT_EQ(Trimmed(Text(restored, "ChIn")), "2.5") << "a quarter note at 150 BPM";
        EXPECT_EQ(Trimmed(Text(restored, "VbRt")), "2.5") << "a quarter note at 150 BPM";
        EXPECT_EQ(Text(restored, "Mode"), "Vibrato");
    }
}
} // namespace
