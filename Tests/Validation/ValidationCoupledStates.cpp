// The settings round trip over the states in which one parameter moves another (a tempo division sets a rate
// or a delay, a switch gives a delay its range, a knob moved by hand turns Sync off): each state saved and
// restored into a fresh instance at the same tempo must give back every value, every text and every sample.
#include "ValidationChecks.h"
#include "ValidationRig.h"

#include "QVRHost_ParameterAccess.h"
#include "QVR_Results.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace QVRValidation
{
namespace
{
/** Long enough for every model's packets and ramps to show in the output; short, as this check renders often.
 */
constexpr double cPhraseSeconds = 0.15;
/** Two divisions and two tempos (neither the 120 an instance starts with) for the synced saves. */
constexpr const char* cDivisions[2] = {"Quarter Note", "Dotted 8th"};
constexpr double cTempos[2] = {96.0, 137.0};

/** One saved state: how it is set on an instance whose host runs at `tempo`, and how failures name it. */
struct SState
{
    std::string what;
    double tempo;
    std::function<void(Rig&)> set;
};

/** Parameters with two states (mode and range switches, on/off switches), the master bypass aside. */
std::vector<std::string> Switches(Rig& rig)
{
    std::string error;
    std::vector<std::string> ids;
    for (const QVRHost::ParameterInfo& p : QVRHost::ListParameters(rig.Parameters(), error))
        for (const SParameter& q : rig.ParameterList())
            if (q.id == p.id && !q.masterBypass && p.steps == 2)
                ids.push_back(p.id);
    EXPECT_EQ(error, "");
    return ids;
}

bool HasParameter(Rig& rig, const std::string& id)
{
    for (const SParameter& p : rig.ParameterList())
        if (p.id == id)
            return true;
    return false;
}

/** Every parameter but the master bypass at a random legal value, as host automation delivers it. */
void Randomise(Rig& rig, std::mt19937& random)
{
    for (const SParameter& p : rig.ParameterList())
        if (!p.masterBypass)
            rig.Automate(p.id, std::uniform_real_distribution<double>(0.0, 1.0)(random));
}

/** The parameter set from its own text, as host automation delivers it. */
void SetText(Rig& rig, const std::string& id, const std::string& text)
{
    std::string error;
    EXPECT_EQ(QVRHost::SetParameterFromText(rig.Instance(), id, text, error), QVR_SUCCESS) << error;
}

/** The state saved from one instance and restored into a new one on the same loaded bundle (the host's timer
    and main loop run before the save and after the restore): every value, text and rendered sample the same.
 */
void ExpectRestoredExactly(Rig& rig, const SConfiguration& c, const SState& state)
{
    const std::string where = "in " + c.Name() + ", " + state.what + " at " +
                              std::to_string(static_cast<int>(state.tempo)) + " BPM";
    ASSERT_TRUE(rig.Renew(c, state.tempo));
    rig.Hosted().Idle(); // the object reads the host's tempo
    state.set(rig);
    rig.Hosted().Idle();
    const std::vector<SParameter>& parameters = rig.ParameterList();
    std::vector<double> values;
    std::vector<std::string> texts;
    for (const SParameter& p : parameters)
    {
        values.push_back(rig.Value(p.id));
        texts.push_back(rig.Text(p.id));
    }
    std::vector<QVRHost::ChunkRecord> chunks;
    ASSERT_EQ(rig.Instance().SaveAllChunks(&chunks), QVR_SUCCESS) << where;
    const Channels phrase = Phrase(c.rate, cPhraseSeconds, c.InputChannels());
    const bool processing = rig.StartProcessing();
    const Channels expected = processing ? rig.Render(phrase) : Channels{};

    ASSERT_TRUE(rig.Renew(c, state.tempo));
    rig.Hosted().Idle();
    for (const QVRHost::ChunkRecord& chunk : chunks)
        EXPECT_EQ(rig.Instance().RestoreChunk(chunk), QVR_SUCCESS) << where << ": chunk " << chunk.Name();
    rig.Hosted().Idle(); // the values the object asked the host's automation for, the timer
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        if (parameters[i].masterBypass)
            continue;
        const double value = rig.Value(parameters[i].id);
        const std::string text = rig.Text(parameters[i].id);
        EXPECT_TRUE(value == values[i] && text == texts[i])
            << where << ": \"" << parameters[i].id << "\" was saved as " << values[i] << " (" << texts[i]
            << ") and came back as " << value << " (" << text << ")";
    }
    if (processing && rig.StartProcessing())
        ExpectSameAudio(rig.Render(phrase), expected, where + ": the restored instance");
}
} // namespace

void CheckCoupledStatesRoundTrip(const std::string& bundle)
{
    std::string error;
    auto hosted = QVRHost::HostedEffect::Open(bundle, {}, error);
    ASSERT_NE(hosted, nullptr) << error;
    const std::vector<SConfiguration> configurations = ConfigurationsOf(hosted->Effect());
    hosted.reset();
    ASSERT_FALSE(configurations.empty());
    // The bundle loaded once; each save and each restore gets a new instance on it.
    auto rig = Rig::Open(bundle, configurations.front());
    ASSERT_NE(rig, nullptr);
    const std::vector<SParameter> parameters = rig->ParameterList();
    const std::vector<std::string> switches = Switches(*rig);
    const bool synced = HasParameter(*rig, "Sync");

    std::vector<SState> states;
    // Each parameter in turn set last, after random values for all: whatever it moves or releases stays so.
    for (size_t k = 0; k < parameters.size(); ++k)
    {
        if (parameters[k].masterBypass)
            continue;
        const std::string id = parameters[k].id;
        const auto seed = static_cast<unsigned>(500 + k);
        states.push_back({"\"" + id + "\" set last after random values", 120.0,
                          [id, seed](Rig& rig)
                          {
                              std::mt19937 random(seed);
                              Randomise(rig, random);
                              rig.Automate(id, std::uniform_real_distribution<double>(0.0, 1.0)(random));
                          }});
    }
    // Synced at two divisions and two tempos, every switch in both states across them, Sync set last.
    if (synced)
        for (int k = 0; k < 4; ++k)
        {
            const std::string division = cDivisions[k / 2];
            const bool on = k == 1 || k == 2;
            states.push_back({"Sync at " + division + " with every switch " + (on ? "on" : "off"),
                              cTempos[k % 2],
                              [division, on, switches, k](Rig& rig)
                              {
                                  std::mt19937 random(static_cast<unsigned>(900 + k));
                                  Randomise(rig, random);
                                  for (const std::string& id : switches)
                                      rig.Automate(id, on ? 1.0 : 0.0);
                                  SetText(rig, "Sync", division);
                              }});
        }

    ::testing::Test::RecordProperty("states", static_cast<int>(states.size()));
    for (size_t k = 0; k < states.size(); ++k)
    {
        // The configurations in turn: a coupling can depend on the channel format or the rate.
        ASSERT_NO_FATAL_FAILURE(
            ExpectRestoredExactly(*rig, configurations[k % configurations.size()], states[k]));
        if (::testing::Test::HasFailure())
            return; // the first state that does not come back tells enough
    }
}
} // namespace QVRValidation
