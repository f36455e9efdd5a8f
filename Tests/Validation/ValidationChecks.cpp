/*
 * Holds the validation checks that a bundle must pass, each run against the configurations that
 * `Describe` reads from the bundle's first effect. Most checks open a fresh `Rig` per
 * configuration or per setting, set parameters through it, start processing and render a phrase,
 * then judge the output: finite, bounded, equal to a reference render, or decaying to silence. The
 * others drive the bundle's life cycle, its saved chunks (whole or damaged) and its editor
 * windows. Results go through gtest: a non-fatal failure names the configuration through `In`, and
 * a rig that does not start processing ends its whole check with a plain return.
 */
#include "ValidationChecks.h"

#include "QVRHost_HostEditor.h"
#include "QVRHost_HostString.h"
#include "QVR_Results.h"
#include "ValidationRig.h"
#include "QVRHost_XWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace QVRValidation
{
namespace
{
// Each life cycle opens the bundle anew and uses configuration `cycle % count`, so with three
// configurations the twenty cycles use them seven, seven and six times.
constexpr int cLifeCycles = 20;
// The editors of these cycles are created, opened, captured and released one after another on one
// instance.
constexpr int cEditorCycles = 5;
/** +24 dBFS: no output sample of the phrase may be louder. */
constexpr double cLoudest = 15.848931924611133;
/** The shortest run of exact zeros that counts as silence, and the longest wait for it. */
constexpr double cQuietSeconds = 1.0;
// The decay loop adds 0.25 s per rendered piece of silence, so it renders at most 120 pieces after
// the phrase.
constexpr double cLongestDecaySeconds = 30.0;
// The controller map is read back in `Snapshot` as 512 bytes, 128 int32 of 4 bytes each.
constexpr uint32_t cMidiChunkID = 0x6D696469;     // 'midi'
constexpr uint32_t cControllerMapID = 0x6D644368; // 'mdCh': 128 int32
constexpr uint32_t cLearnTargetID = 0x6D644C6E;   // 'mdLn': int32 parameter index

/** The configurations of the bundle's first effect; a failure when it describes none. */
std::vector<SConfiguration> Describe(const std::string& bundle)
{
    // Opening the effect here only reads its description; each check opens its own instances
    // afterwards.
    std::string error;
    auto hosted = QVRHost::HostedEffect::Open(bundle, {}, error);
    if (!hosted)
    {
        // A non-fatal failure: callers that assert a non-empty list stop there, the others loop
        // over no configuration and pass without checking anything.
        ADD_FAILURE() << error;
        return {};
    }
    const std::vector<SConfiguration> configurations = ConfigurationsOf(hosted->Effect());
    EXPECT_FALSE(configurations.empty())
        << bundle << " describes no native component with stem formats and rates";
    std::string names;
    for (const SConfiguration& c : configurations)
        names += (names.empty() ? "" : "; ") + c.Name();
    ::testing::Test::RecordProperty("configurations", names);
    return configurations;
}

/** "in mono-in/mono-out at 44100 Hz" and more, for failure messages. */
std::string In(const SConfiguration& c, const std::string& more = {})
{
    // With `more` "bypassed" the text is "in <name>, bypassed"; with empty `more` no comma is
    // added.
    return "in " + c.Name() + (more.empty() ? "" : ", " + more);
}

/** A uniform random normalized value. */
double Uniform(std::mt19937& random)
{
    // A new distribution on every call, but the engine carries on, so the sequence of values
    // depends only on the seed and the number of earlier draws.
    return std::uniform_real_distribution<double>(0.0, 1.0)(random);
}

/** Every parameter but the master bypass at a random legal value (the same values for the same seed). */
void RandomValues(Rig& rig, std::mt19937& random)
{
    // The values are normalized and given in `ParameterList` order, so one seed gives every
    // instance of a bundle the same settings.
    for (const SParameter& p : rig.ParameterList())
        if (!p.masterBypass)
            rig.Automate(p.id, Uniform(random));
}

/** Finite and no louder than +24 dBFS; a failure naming the first sample that is not. */
void ExpectBounded(const Channels& out, const std::string& where)
{
    // A non-finite sample is reported but the loudness scan still runs, so both faults can show
    // for one render.
    const std::string nonFinite = FirstNonFinite(out);
    EXPECT_TRUE(nonFinite.empty()) << where << ": " << nonFinite;
    for (size_t c = 0; c < out.size(); ++c)
    {
        // Compares magnitudes, so a sample of -20 is found as the loudest even when the largest
        // positive one is 2; cLoudest is 10^(24/20), about 15.85.
        const auto loudest = std::max_element(out[c].begin(), out[c].end(),
                                              [](float a, float b) { return std::fabs(a) < std::fabs(b); });
        if (loudest != out[c].end() && std::fabs(*loudest) > cLoudest)
        {
            ADD_FAILURE() << where << ": output channel " << c << " reaches " << *loudest << " at sample "
                          << (loudest - out[c].begin()) << ", above +24 dBFS";
            // Only the first channel above the limit is reported.
            return;
        }
    }
}

/** Host buffer lengths from 1 to cMaxBuffer, spread evenly over their logarithm so short ones come often. */
int32_t RandomLength(std::mt19937& random)
{
    // The exponent is uniform on [0, ln(cMaxBuffer + 1)), so its exponential lies in [1,
    // cMaxBuffer + 1) and truncates to 1..cMaxBuffer; half of the lengths fall below the square
    // root of cMaxBuffer + 1. The clamp keeps rounding at either end in range.
    const double exponent = std::uniform_real_distribution<double>(0.0, std::log(cMaxBuffer + 1.0))(random);
    return std::clamp(static_cast<int32_t>(std::exp(exponent)), 1, cMaxBuffer);
}

/** The values of every parameter, the controller map and the learn target: what a refused chunk must keep. */
struct SSnapshot
{
    std::vector<double> values;
    std::vector<std::string> texts;
    std::vector<int32_t> controllers;

    // memcmp also tells +0 from -0, which == would take as equal.
    bool operator==(const SSnapshot& other) const
    {
        // Compared bit for bit: a NaN that stays a NaN is no change.
        return values.size() == other.values.size() &&
               std::memcmp(values.data(), other.values.data(), values.size() * sizeof(double)) == 0 &&
               texts == other.texts && controllers == other.controllers;
    }
};

// Values and texts are stored in `ParameterList` order, so two snapshots of the same bundle can be
// compared index by index.
SSnapshot Snapshot(Rig& rig)
{
    SSnapshot snapshot;
    for (const SParameter& p : rig.ParameterList())
    {
        snapshot.values.push_back(rig.Value(p.id));
        snapshot.texts.push_back(rig.Text(p.id));
    }
    // 128 int32 make the 512 bytes asked for; a map that does not read back exactly 512 bytes
    // leaves `controllers` empty, and two empty maps compare equal.
    std::vector<int32_t> map(128, 0);
    uint32_t written = 0;
    if (rig.Parameters().GetCustomData(cControllerMapID, 512, map.data(), &written) == QVR_SUCCESS &&
        written == 512)
        snapshot.controllers = map;
    return snapshot;
}

/** Whether the parameter object lists the MIDI-learn chunk. */
bool HasMidiChunk(Rig& rig)
{
    // When the count cannot be read it stays 0 and the answer is false.
    int32_t count = 0;
    rig.Parameters().GetNumberOfChunks(&count);
    for (int32_t index = 0; index < count; ++index)
    {
        uint32_t id = 0;
        if (rig.Parameters().GetChunkIDFromIndex(index, &id) == QVR_SUCCESS && id == cMidiChunkID)
            return true;
    }
    return false;
}

/** Arms learning for the parameter and sends a control change on the controller: the controller now moves it.
 */
void Learn(Rig& rig, const std::string& id, uint8_t controller)
{
    // The ASSERTs return only from this function; callers wrap the call in ASSERT_NO_FATAL_FAILURE
    // to stop the test as well.
    int32_t index = -1;
    ASSERT_EQ(rig.Parameters().GetParameterIndex(id.c_str(), &index), QVR_SUCCESS) << id;
    ASSERT_EQ(rig.Parameters().SetCustomData(cLearnTargetID, sizeof index, &index), QVR_SUCCESS)
        << "arming MIDI learn for " << id;
    // Status 0xB0 is a MIDI control change on channel 1; the value 0x40 is its middle, sent at
    // sample offset 0.
    ASSERT_EQ(rig.Instance().PushMidi(0, {0xB0, controller, 0x40}), QVR_SUCCESS)
        << "control change " << +controller;
}

/** The parameters a test may move freely: automatable, not the master bypass. */
std::vector<std::string> FreeParameters(Rig& rig)
{
    std::vector<std::string> ids;
    for (const SParameter& p : rig.ParameterList())
    {
        // Stays 0 when the query fails, so such a parameter is left out.
        uint8_t automatable = 0;
        rig.Parameters().GetParameterIsAutomatable(p.id.c_str(), &automatable);
        if (!p.masterBypass && automatable)
            ids.push_back(p.id);
    }
    return ids;
}

/** `count` samples of `value` from `at` on the given channels (all when `channel` is negative). */
void Fill(Channels& signal, size_t at, size_t count, int channel, const std::vector<float>& values)
{
    // Values cycle with an offset of one per channel: filling {nan, inf, -inf} on stereo puts NaN
    // on channel 0 and inf on channel 1 at frame `at`, then inf and -inf at `at + 1`. Filling
    // stops at the end of each channel.
    for (size_t c = 0; c < signal.size(); ++c)
        if (channel < 0 || static_cast<size_t>(channel) == c)
            for (size_t i = at; i < std::min(at + count, signal[c].size()); ++i)
                signal[c][i] = values[(i - at + c) % values.size()];
}
} // namespace

void CheckLifeCycle(const std::string& bundle)
{
    // Each cycle builds a whole session, opens one instance, processes one buffer when it can,
    // releases everything and checks that nothing of the bundle is left alive.
    const std::vector<SConfiguration> configurations = Describe(bundle);
    ASSERT_FALSE(configurations.empty());
    std::string firstID;
    for (int cycle = 0; cycle < cLifeCycles; ++cycle)
    {
        const SConfiguration& c = configurations[static_cast<size_t>(cycle) % configurations.size()];
        std::string error;
        auto hosted = QVRHost::HostedEffect::Open(bundle, {}, error);
        ASSERT_NE(hosted, nullptr) << "cycle " << cycle << ": " << error;
        ASSERT_EQ(hosted->GetSession().StartupResult(), QVR_SUCCESS) << "cycle " << cycle;
        // The effect ID of cycle 0 is the reference that every later cycle must repeat.
        if (cycle == 0)
            firstID = hosted->Effect().effectID;
        EXPECT_EQ(hosted->Effect().effectID, firstID) << "cycle " << cycle << ": the description changed";
        const QVRHost::ComponentRecord* component =
            QVRHost::ChooseComponent(hosted->Effect(), c.rate, c.input, c.output, error);
        ASSERT_NE(component, nullptr) << error;
        ASSERT_TRUE(hosted->OpenInstance(*component, c.rate, 120.0, error)) << In(c) << ": " << error;
        if (QVRHost::Processor::Unsupported(*component)
                .empty()) // else it is created and released unprocessed
        {
            // Only components that the host's processor supports are processed; the others still
            // go through opening and release.
            ASSERT_TRUE(hosted->StartProcessing(512, error)) << In(c) << ": " << error;
            Channels in = Phrase(c.rate, 0.2, c.InputChannels()),
                     out = Silence(c.OutputChannels(), in[0].size());
            std::vector<float*> inputs, outputs;
            for (size_t i = 0; i < in.size(); ++i)
                inputs.push_back(in[i].data());
            for (size_t i = 0; i < out.size(); ++i)
                outputs.push_back(out[i].data());
            hosted->GetProcessor()->Process(inputs.data(), outputs.data(),
                                            static_cast<int32_t>(in[0].size()));
        }
        // The instance is closed before `CanUnloadNow` is asked, so any object it counts has
        // outlived the host's release.
        hosted->CloseInstance();
        QVRHost::Session& session = hosted->GetSession();
        const int32_t alive = session.GetBundle().CanUnloadNow(session.Host().Unknown());
        ASSERT_EQ(alive, 0) << "cycle " << cycle << ", " << In(c) << ": " << alive
                            << " objects are still alive after the host released the instance";
        // Shutdown comes last, after the live-object count has been checked.
        EXPECT_EQ(session.Shutdown(), QVR_SUCCESS) << "cycle " << cycle;
    }
}

void CheckParameterExtremes(const std::string& bundle)
{
    // Two phases: first every parameter at once at its minimum, maximum and default in every
    // configuration, then each parameter alone at each end in the first configuration.
    const std::vector<SConfiguration> configurations = Describe(bundle);
    for (const SConfiguration& c : configurations)
    {
        const Channels phrase = Phrase(c.rate, 0.6, c.InputChannels());
        struct SSetting
        {
            const char* name;
            // -1.0 selects each parameter's own `defaultValue` instead of a shared normalized
            // value.
            double value; ///< normalized; negative: the parameter's default
        };
        for (const SSetting& setting :
             {SSetting{"minimum", 0.0}, SSetting{"maximum", 1.0}, SSetting{"default", -1.0}})
        {
            // A fresh rig per setting, so the state left by one setting does not reach the next.
            auto rig = Rig::Open(bundle, c);
            ASSERT_NE(rig, nullptr);
            // The master bypass stays off: at its maximum the effect would only pass its input.
            for (const SParameter& p : rig->ParameterList())
                if (!p.masterBypass)
                    rig->Automate(p.id, setting.value < 0.0 ? p.defaultValue : setting.value);
            // A rig that does not start ends the whole check, not just this setting.
            if (!rig->StartProcessing())
                return;
            ExpectBounded(rig->Render(phrase), In(c, std::string("every parameter at its ") + setting.name));
        }
    }
    // Each parameter alone at each end, the others at their defaults, in the first configuration.
    ASSERT_FALSE(configurations.empty());
    const SConfiguration& c = configurations.front();
    const Channels phrase = Phrase(c.rate, 0.3, c.InputChannels());
    // The probe is opened only to read the parameter list and released before the loop, so one
    // instance is alive at a time.
    auto probe = Rig::Open(bundle, c);
    ASSERT_NE(probe, nullptr);
    const std::vector<SParameter> parameters = probe->ParameterList();
    probe.reset();
    for (const SParameter& p : parameters)
        for (double end : {0.0, 1.0})
        {
            auto rig = Rig::Open(bundle, c);
            ASSERT_NE(rig, nullptr);
            // The master bypass is included here, unlike in the first phase; every other parameter
            // stays at the value the rig opened with.
            rig->Automate(p.id, end);
            if (!rig->StartProcessing())
                return;
            ExpectBounded(rig->Render(phrase),
                          In(c, "\"" + p.id + "\" at " + (end > 0.0 ? "its maximum" : "its minimum")));
        }
}

void CheckRandomAutomation(const std::string& bundle)
{
    constexpr int32_t cBuffer = 64; // about 700 host buffers a second at 44.1 kHz
    // Three changes in every 64-sample buffer, so each parameter moves many times a second.
    constexpr int cChangesPerBuffer = 3;
    for (const SConfiguration& c : Describe(bundle))
    {
        auto rig = Rig::Open(bundle, c);
        ASSERT_NE(rig, nullptr);
        if (!rig->StartProcessing())
            return;
        // A fixed seed, so every run shuffles and moves the parameters in the same way.
        std::mt19937 random(1234);
        std::vector<SParameter> order = rig->ParameterList();
        ASSERT_FALSE(order.empty());
        size_t next = 0;
        // Handed to `Render` together with a buffer length of 64; the buffer index it receives is
        // not used.
        auto automate = [&](size_t)
        {
            for (int change = 0; change < cChangesPerBuffer; ++change)
            {
                // Every parameter in turn, in an order shuffled anew for each round.
                if (next % order.size() == 0)
                    std::shuffle(order.begin(), order.end(), random);
                const SParameter& p = order[next++ % order.size()];
                rig->Parameters().UpdateParameterNormalizedValue(p.id.c_str(), Uniform(random),
                                                                 QVR_eUpdateSource_Host);
            }
            rig->Hosted().Idle(); // timer, automation loop, coefficients, packets to the processor
        };
        // `Render` counts heap allocations and releases into this; any nonzero count is a failure.
        int64_t allocations = 0;
        const Channels out = rig->Render(
            Phrase(c.rate, 0.5, c.InputChannels()), [] { return cBuffer; }, automate, &allocations);
        EXPECT_EQ(allocations, 0) << In(c) << ": the process function allocated or released heap memory "
                                  << allocations << " times while parameters changed";
        const std::string nonFinite = FirstNonFinite(out);
        EXPECT_TRUE(nonFinite.empty()) << In(c, "parameters changing at random") << ": " << nonFinite;
    }
}

void CheckHostBufferLengths(const std::string& bundle)
{
    for (const SConfiguration& c : Describe(bundle))
    {
        const Channels phrase = Phrase(c.rate, 0.5, c.InputChannels());
        Channels renders[2];
        // Run 0 renders in buffers of 512 and run 1 in lengths drawn from seed 7, each on a fresh
        // rig, so both start from the same state.
        for (int run = 0; run < 2; ++run)
        {
            auto rig = Rig::Open(bundle, c);
            ASSERT_NE(rig, nullptr);
            // Seed 99 in both runs gives both instances the same parameter values, so only the
            // buffer lengths differ.
            std::mt19937 values(99); // the same settings in both runs
            RandomValues(*rig, values);
            if (!rig->StartProcessing())
                return;
            std::mt19937 lengths(7);
            renders[run] = run == 0 ? rig->Render(phrase, 512)
                                    : rig->Render(phrase, [&] { return RandomLength(lengths); });
        }
        // The random-length render is compared with the 512 render; any difference comes from how
        // the effect handles buffer boundaries.
        ExpectSameAudio(renders[1], renders[0],
                        In(c, "host buffers of random lengths against buffers of 512"));
    }
}

/**
 * Renders each of two inputs through a fresh instance of the bundle, processing or bypassed; false (a failure
 * recorded where an instance does not open) when an instance does not open or does not start processing.
 * `metDenormalOperands` (when given) receives, per render, whether its process calls met a subnormal operand.
 */
static bool RenderEach(const std::string& bundle, const SConfiguration& c, bool bypass,
                       const std::array<Channels, 2>& inputs, Channels (&renders)[2],
                       std::array<bool, 2>* metDenormalOperands = nullptr)
{
    // Each input gets its own fresh instance, so nothing that the first input leaves in the
    // effect's state reaches the second render.
    for (int r = 0; r < 2; ++r)
    {
        auto rig = Rig::Open(bundle, c);
        if (rig == nullptr)
        {
            ADD_FAILURE() << In(c, "") << ": the bundle does not open";
            return false;
        }
        // The master bypass is set to 1.0 or 0.0; the other parameters stay as opened.
        for (const SParameter& p : rig->ParameterList())
            if (p.masterBypass)
                rig->Automate(p.id, bypass ? 1.0 : 0.0);
        if (!rig->StartProcessing())
            return false;
        // Buffers of 256 for both renders, so only the inputs differ.
        renders[r] = rig->Render(inputs[static_cast<size_t>(r)], 256);
        if (metDenormalOperands != nullptr)
            (*metDenormalOperands)[static_cast<size_t>(r)] = rig->MetDenormalOperands();
    }
    return true;
}

void CheckNonFiniteInput(const std::string& bundle)
{
    // The dirty input and its zeroed twin share the phrase and the damaged regions: 48 frames at
    // 0.12 s on every channel cycling NaN, +inf and -inf, one NaN at 0.2 s on the last channel,
    // and 300 frames of +inf and -inf at 0.3 s on channel 0. The zeroed twin holds zeros in the
    // same places.
    const float nan = std::nanf(""), inf = INFINITY;
    for (const SConfiguration& c : Describe(bundle))
    {
        const Channels clean = Phrase(c.rate, 0.5, c.InputChannels());
        Channels dirty = clean, zeroed = clean;
        const size_t burst = Frames(0.12, c.rate), lone = Frames(0.2, c.rate), run = Frames(0.3, c.rate);
        const int last = c.InputChannels() - 1;
        Fill(dirty, burst, 48, -1, {nan, inf, -inf});
        Fill(dirty, lone, 1, last, {nan});
        Fill(dirty, run, 300, 0, {inf, -inf});
        Fill(zeroed, burst, 48, -1, {0.0f});
        Fill(zeroed, lone, 1, last, {0.0f});
        Fill(zeroed, run, 300, 0, {0.0f});
        // Both the processing and the bypassed path must take bad samples as silence.
        for (bool bypass : {false, true})
        {
            Channels renders[2];
            if (!RenderEach(bundle, c, bypass, {dirty, zeroed}, renders))
                return;
            const std::string where = In(c, bypass ? "bypassed" : "processing");
            const std::string nonFinite = FirstNonFinite(renders[0]);
            EXPECT_TRUE(nonFinite.empty()) << where << ", NaN and infinite input samples from sample "
                                           << burst << ": the output is not finite: " << nonFinite;
            // The comparison runs only when the output is finite, so a NaN output is reported once
            // and not again as a difference.
            if (nonFinite.empty())
                ExpectSameAudio(
                    renders[0], renders[1],
                    where + ": a NaN or infinite input sample must be taken as silence (QVR::FiniteOrZero "
                            "at the input stage); the output with them");
        }
    }
}

void CheckSubnormalInput(const std::string& bundle)
{
    // Subnormal samples of both signs across their whole range (the smallest, the largest, random ones) and
    // negative zeros: every one is to be taken as silence.
    std::vector<float> subnormals = {1.4e-45f, -1.4e-45f, 1.1754942e-38f, -1.1754942e-38f, -0.0f};
    std::mt19937 random(36);
    while (subnormals.size() < 997)
    {
        // The mask keeps the sign and the 23 fraction bits and clears the exponent, so every value
        // is subnormal, or a signed zero when the fraction bits are all zero; the list grows to
        // 997 values.
        const uint32_t bits = static_cast<uint32_t>(random()) & 0x807fffffu;
        float value;
        std::memcpy(&value, &bits, sizeof value);
        subnormals.push_back(value);
    }
    for (const SConfiguration& c : Describe(bundle))
    {
        // Subnormal noise from the start, the phrase, and subnormal noise again while the phrase decays.
        Channels subnormal = Phrase(c.rate, 0.6, c.InputChannels()), zeroed = subnormal;
        // Subnormal noise overwrites the phrase for the first 0.1 s and again from 0.3 s to the
        // end, and the zeroed twin holds zeros there.
        const size_t lead = Frames(0.1, c.rate), tail = Frames(0.3, c.rate), all = subnormal.front().size();
        Fill(subnormal, 0, lead, -1, subnormals);
        Fill(subnormal, tail, all - tail, -1, subnormals);
        Fill(zeroed, 0, lead, -1, {0.0f});
        Fill(zeroed, tail, all - tail, -1, {0.0f});
        for (bool bypass : {false, true})
        {
            Channels renders[2];
            std::array<bool, 2> metDenormalOperands{};
            if (!RenderEach(bundle, c, bypass, {subnormal, zeroed}, renders, &metDenormalOperands))
                return;
            const std::string where = In(c, bypass ? "bypassed" : "processing");
            ExpectSameAudio(renders[0], renders[1],
                            where +
                                ": a subnormal input sample must be taken as silence (QVR::FiniteOrZero at "
                                "the input stage); the output with subnormal input");
            // The same output can still cost denormal arithmetic on the way: the processor's flag tells.
            if (metDenormalOperands[0] && !metDenormalOperands[1])
                ADD_FAILURE()
                    << where
                    << ": the process function met subnormal floating-point operands with subnormal input "
                    << "and none with zeros in its place: a subnormal input sample must become +0 before any "
                       "floating-point operation (QVR::FiniteOrZero at the input stage)";
        }
    }
}

void CheckExtremeInput(const std::string& bundle)
{
    for (const SConfiguration& c : Describe(bundle))
    {
        Channels input = Phrase(c.rate, 0.5, c.InputChannels());
        // Three loud or tiny bursts at 0.1, 0.2 and 0.3 s on every channel, each overwriting the
        // phrase; only finiteness is checked, not loudness.
        Fill(input, Frames(0.1, c.rate), 200, -1, {FLT_MAX, -FLT_MAX});
        Fill(input, Frames(0.2, c.rate), 300, -1, {1e30f});
        Fill(input, Frames(0.3, c.rate), 100, -1, {1e-40f, -1e-45f, FLT_MIN});
        for (bool loudest : {false, true})
        {
            auto rig = Rig::Open(bundle, c);
            ASSERT_NE(rig, nullptr);
            // The second pass sets every parameter but the master bypass to its maximum; the first
            // keeps the values the rig opened with.
            if (loudest)
                for (const SParameter& p : rig->ParameterList())
                    if (!p.masterBypass)
                        rig->Automate(p.id, 1.0);
            if (!rig->StartProcessing())
                return;
            const std::string nonFinite = FirstNonFinite(rig->Render(input, 512));
            EXPECT_TRUE(nonFinite.empty()) << In(c, loudest ? "every parameter at its maximum" : "defaults")
                                           << ", input of +-3.4e38, 1e30 and denormals: " << nonFinite;
        }
    }
}

// A `residue` of 0 asks for exact zeros; a positive one accepts any sample of at most that
// magnitude as silence.
void CheckSilenceDecays(const std::string& bundle, float residue)
{
    for (const SConfiguration& c : Describe(bundle))
    {
        auto rig = Rig::Open(bundle, c);
        ASSERT_NE(rig, nullptr);
        if (!rig->StartProcessing())
            return;
        const size_t piece = Frames(0.25, c.rate);
        const Channels quiet = Silence(c.InputChannels(), piece);
        auto silent = [residue](const Channels& out)
        {
            return std::all_of(out.begin(), out.end(),
                               [residue](const std::vector<float>& channel)
                               {
                                   return std::all_of(channel.begin(), channel.end(),
                                                      [residue](float x) { return std::fabs(x) <= residue; });
                               });
        };
        // Silence is rendered first: an effect that already sounds without input is recorded as a
        // noise source and its decay is skipped.
        if (!silent(rig->Render(quiet, cMaxBuffer)))
        {
            // A noise source: its decay is not checked.
            ::testing::Test::RecordProperty("sound_from_silence", In(c));
            continue;
        }
        rig->Render(Phrase(c.rate, 0.3, c.InputChannels()), cMaxBuffer);
        double waited = 0.0, quietFor = 0.0;
        float lastValue = 0.0f;
        // Renders silence in pieces of 0.25 s until four silent pieces in a row (1 s) or 30 s in
        // all; any piece with a louder sample resets `quietFor` to zero.
        while (quietFor < cQuietSeconds && waited < cLongestDecaySeconds)
        {
            const Channels out = rig->Render(quiet, cMaxBuffer);
            waited += 0.25;
            quietFor = silent(out) ? quietFor + 0.25 : 0.0;
            for (const auto& channel : out)
                for (float x : channel)
                    if (x != 0.0f)
                        lastValue = x;
        }
        EXPECT_GE(quietFor, cQuietSeconds)
            << In(c) << ": " << cLongestDecaySeconds << " s after the phrase the output is still not "
            << (residue > 0.0f ? "within its residue of +-" + std::to_string(residue)
                               : std::string("exact zeros"))
            << " (it still holds values like " << lastValue
            << "; every recursive value must be flushed: QVR::Flush)";
    }
}

void CheckSettingsRoundTrip(const std::string& bundle)
{
    // Four trials, each in configuration `trial % count` with seed 100 + trial, so the trials
    // differ in values, parameters learned and controllers.
    const std::vector<SConfiguration> configurations = Describe(bundle);
    ASSERT_FALSE(configurations.empty());
    for (int trial = 0; trial < 4; ++trial)
    {
        const SConfiguration& c = configurations[static_cast<size_t>(trial) % configurations.size()];
        const std::string where = In(c, "trial " + std::to_string(trial));
        const Channels phrase = Phrase(c.rate, 0.3, c.InputChannels());

        // The first instance: random values and two learned controllers, saved.
        auto saved = Rig::Open(bundle, c);
        ASSERT_NE(saved, nullptr);
        std::mt19937 random(static_cast<unsigned>(100 + trial));
        RandomValues(*saved, random);
        const std::vector<std::string> free = FreeParameters(*saved);
        // MIDI learn is tried only when the parameter object lists the MIDI chunk and there are at
        // least two free parameters to learn.
        const bool midi = HasMidiChunk(*saved) && free.size() >= 2;
        const std::string first = midi ? free[random() % free.size()] : "",
                          second = midi ? free[random() % free.size()] : "";
        // Controllers 20 + trial and 70 + trial are distinct in every trial and below 128.
        const uint8_t firstController = static_cast<uint8_t>(20 + trial),
                      secondController = static_cast<uint8_t>(70 + trial);
        if (midi)
        {
            ASSERT_NO_FATAL_FAILURE(Learn(*saved, first, firstController));
            ASSERT_NO_FATAL_FAILURE(Learn(*saved, second, secondController));
        }
        // The snapshot is taken right after learning and before the chunks are saved, so it
        // matches what the chunks hold.
        const SSnapshot before = Snapshot(*saved);
        std::vector<QVRHost::ChunkRecord> chunks;
        ASSERT_EQ(saved->Instance().SaveAllChunks(&chunks), QVR_SUCCESS) << where;
        const bool processing = saved->StartProcessing();
        // The reference render comes from the saved instance after saving; when it does not start
        // processing the audio is not compared.
        const Channels expected = processing ? saved->Render(phrase) : Channels{};
        // Released before the restored instance opens, so the two never share state.
        saved.reset();

        // A fresh instance restored from the chunks.
        auto restored = Rig::Open(bundle, c);
        ASSERT_NE(restored, nullptr);
        for (const QVRHost::ChunkRecord& chunk : chunks)
            EXPECT_EQ(restored->Instance().RestoreChunk(chunk), QVR_SUCCESS)
                << where << ": chunk " << chunk.Name();
        restored->Instance().RunMainLoop(); // the values the object asked the host's automation for
        const SSnapshot after = Snapshot(*restored);
        const std::vector<SParameter>& parameters = restored->ParameterList();
        for (size_t i = 0; i < parameters.size(); ++i)
        {
            // Doubles are compared exactly; the master bypass is exempt from this check.
            const bool same = after.values[i] == before.values[i] && after.texts[i] == before.texts[i];
            EXPECT_TRUE(same || parameters[i].masterBypass)
                << where << ": \"" << parameters[i].id << "\" was saved as " << before.values[i] << " ("
                << before.texts[i] << ") and came back as " << after.values[i] << " (" << after.texts[i]
                << ")";
        }
        // Both maps are empty when the bundle keeps no controller map, and then they match.
        EXPECT_EQ(after.controllers, before.controllers)
            << where << ": the learned controllers did not come back";
        if (processing && restored->StartProcessing())
            ExpectSameAudio(restored->Render(phrase), expected, where + ": the restored instance");
        if (midi)
        {
            // The restored controller moves its parameter.
            ASSERT_EQ(restored->Instance().PushMidi(0, {0xB0, secondController, 127}), QVR_SUCCESS);
            restored->Instance().RunMainLoop();
            EXPECT_EQ(restored->Value(second), 1.0)
                << where << ": controller " << +secondController << " no longer moves \"" << second << "\"";
        }
    }
}

void CheckDamagedChunks(const std::string& bundle)
{
    const std::vector<SConfiguration> configurations = Describe(bundle);
    ASSERT_FALSE(configurations.empty());
    const SConfiguration& c = configurations.front();
    // One instance in the first configuration takes every damaged chunk in turn, so each restore
    // starts from whatever the previous one left.
    auto rig = Rig::Open(bundle, c);
    ASSERT_NE(rig, nullptr);
    std::mt19937 random(4321);
    RandomValues(*rig, random);
    const std::vector<std::string> free = FreeParameters(*rig);
    if (HasMidiChunk(*rig) && !free.empty())
    {
        // Controller 33 is learned for the first free parameter, so the saved chunks hold a
        // nonempty map.
        ASSERT_NO_FATAL_FAILURE(Learn(*rig, free.front(), 33));
    }
    std::vector<QVRHost::ChunkRecord> chunks;
    ASSERT_EQ(rig->Instance().SaveAllChunks(&chunks), QVR_SUCCESS);
    const bool processing = rig->StartProcessing();
    const Channels phrase = Phrase(c.rate, 0.05, c.InputChannels());

    // The damaged forms of every chunk: cut short, bits flipped, random bytes, another chunk's body.
    struct SDamaged
    {
        std::string what;
        QVRHost::ChunkRecord chunk;
    };
    std::vector<SDamaged> damaged;
    for (const QVRHost::ChunkRecord& chunk : chunks)
    {
        const std::vector<uint8_t> body = chunk.Body();
        const uint32_t id = chunk.ChunkID();
        const std::string name = "chunk '" + chunk.Name() + "'";
        // For a body of 30 bytes the cuts are 0, 1, 3, 4, 5, 7, 8, 10, 15 and 29; cuts not shorter
        // than the body are dropped.
        for (size_t cut : {size_t{0}, size_t{1}, size_t{3}, size_t{4}, size_t{5}, size_t{7}, size_t{8},
                           body.size() / 3, body.size() / 2, body.size() - 1})
            if (cut < body.size())
                damaged.push_back(
                    {name + " cut to " + std::to_string(cut) + " bytes",
                     QVRHost::ChunkRecord(
                         id, std::vector<uint8_t>(body.begin(), body.begin() + static_cast<long>(cut)))});
        for (int32_t size : {-1, INT32_MIN})
        {
            QVRHost::ChunkRecord negative(id, std::vector<uint8_t>{});
            // Each of the two negative sizes is copied to `Get()` of an empty record, which the
            // message calls the size field.
            std::memcpy(negative.Get(), &size, sizeof size);
            damaged.push_back({name + " with the size field " + std::to_string(size), negative});
        }
        for (int variant = 0; variant < 40 && !body.empty(); ++variant)
        {
            std::vector<uint8_t> flipped = body;
            // Variants 0 to 39 flip 1 to 8 bits in turn, five variants for each count, at
            // positions drawn from the same generator.
            const int flips = 1 + variant % 8;
            for (int f = 0; f < flips; ++f)
                flipped[random() % flipped.size()] ^= static_cast<uint8_t>(1u << (random() % 8));
            damaged.push_back({name + " with " + std::to_string(flips) + " bits flipped (variant " +
                                   std::to_string(variant) + ")",
                               QVRHost::ChunkRecord(id, flipped)});
        }
        for (int variant = 0; variant < 10; ++variant)
        {
            // Between 0 and twice the body's size plus 15 bytes; for an empty body, up to 15.
            std::vector<uint8_t> bytes(random() % (2 * body.size() + 16));
            for (uint8_t& b : bytes)
                b = static_cast<uint8_t>(random());
            // Even variants put four bytes of 1 at the front when there are at least four bytes.
            if (variant % 2 == 0 && bytes.size() >= 4)
                std::fill(bytes.begin(), bytes.begin() + 4, uint8_t{1}); // past the marker
            damaged.push_back({name + " of " + std::to_string(bytes.size()) + " random bytes (variant " +
                                   std::to_string(variant) + ")",
                               QVRHost::ChunkRecord(id, bytes)});
        }
        // Every other chunk's body is tried under this chunk's ID.
        for (const QVRHost::ChunkRecord& other : chunks)
            if (other.ChunkID() != id)
                damaged.push_back({name + " holding the body of chunk '" + other.Name() + "'",
                                   QVRHost::ChunkRecord(id, other.Body())});
    }

    for (const SDamaged& d : damaged)
    {
        const SSnapshot before = Snapshot(*rig);
        // The main loop runs after every restore, refused or not, so changes the object asks the
        // host for are in the second snapshot.
        const int32_t result = rig->Instance().RestoreChunk(d.chunk);
        rig->Instance().RunMainLoop();
        const SSnapshot after = Snapshot(*rig);
        if (result != QVR_SUCCESS)
        {
            // A refused chunk must leave values, texts and the controller map unchanged, compared
            // bit for bit.
            EXPECT_TRUE(after == before) << d.what << ": refused (" << result << ") but the instance changed";
            continue;
        }
        const std::vector<SParameter>& parameters = rig->ParameterList();
        // An accepted chunk may change values, but each normalized value must stay within [0, 1].
        for (size_t i = 0; i < parameters.size(); ++i)
            EXPECT_TRUE(after.values[i] >= 0.0 && after.values[i] <= 1.0)
                << d.what << ": restored \"" << parameters[i].id << "\" to the normalized value "
                << after.values[i];
        // Idling before rendering lets the restored values reach the processor.
        rig->Hosted().Idle();
        const std::string nonFinite = processing ? FirstNonFinite(rig->Render(phrase)) : "";
        EXPECT_TRUE(nonFinite.empty())
            << d.what << ": after restoring it the output is not finite: " << nonFinite;
        // `HasFailure` covers the whole test, so a failure from any earlier step also ends the
        // loop here.
        if (::testing::Test::HasFailure())
            return; // one damaged chunk that breaks the instance tells enough
    }
}

void CheckEditor(const std::string& bundle)
{
    const std::vector<SConfiguration> configurations = Describe(bundle);
    ASSERT_FALSE(configurations.empty());
    auto rig = Rig::Open(bundle, configurations.front());
    ASSERT_NE(rig, nullptr);
    // Without an editor procedure the check returns and passes; without an X display it is
    // skipped.
    void* create = rig->Hosted().Effect().CreateProc(QVR_eProcPtr_EffectGUI);
    if (create == nullptr)
        return; // no editor to check
    if (!QVRHost::IsXDisplayAvailable())
        GTEST_SKIP() << "no X display for the editor";
    QVRHost::Session& session = rig->Hosted().GetSession();
    // An intact bundle's editor has nothing to report: a trace line tells of a resource it cannot use.
    const size_t tracedBefore = session.Log().TraceLines().size();
    for (int cycle = 0; cycle < cEditorCycles; ++cycle)
    {
        std::string error;
        // Every cycle creates, opens, runs, captures and releases a new editor on the same
        // instance.
        auto editor = QVRHost::HostEditor::Create(create, rig->Instance(), &error);
        ASSERT_NE(editor, nullptr) << "cycle " << cycle << ": " << error;
        EXPECT_EQ(editor->InitializeResult(), QVR_SUCCESS) << "cycle " << cycle;
        ASSERT_TRUE(editor->OpenWindow(&error)) << "cycle " << cycle << ": " << error;
        editor->Run(3);
        // The process ID and the cycle keep the file names apart between cycles and between test
        // processes.
        const std::string png = ::testing::TempDir() + "validation-editor-" + std::to_string(getpid()) + "-" +
                                std::to_string(cycle) + ".png";
        EXPECT_TRUE(editor->Screenshot(png, &error)) << "cycle " << cycle << ": " << error;
        struct stat info
        {
        };
        // The screenshot must exist as a nonempty file; it is removed right after.
        EXPECT_TRUE(stat(png.c_str(), &info) == 0 && info.st_size > 0) << png;
        std::remove(png.c_str());
    }
    const std::vector<QVRHost::TraceLine> traced = session.Log().TraceLines();
    for (size_t i = tracedBefore; i < traced.size(); ++i)
        ADD_FAILURE() << "the editor traced: " << traced[i].text;
    // Closing the instance after the editors lets the count below show objects that either left
    // alive.
    rig->Hosted().CloseInstance();
    const int32_t alive = session.GetBundle().CanUnloadNow(session.Host().Unknown());
    EXPECT_EQ(alive, 0) << alive
                        << " objects are still alive after the editors and the instance were released";
}
} // namespace QVRValidation
