// The chorus/vibrato's render, judged by what it does to tones: the sweep's rate and range across the knobs,
// the output matrix in every channel layout, the rate families, open blocks and silence.
#include "ModulationAnalysis.h"
#include "VantorRig.h"

#include "Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace VantorTest;
using ModulationTest::ModulationRate;
using TestSignals::MaxDifference;
using TestSignals::PhaseDelaySamples;
using TestSignals::Sine;
using TestSignals::View;

namespace
{
constexpr float cRate = 44100.0f;
constexpr double cTone = 50.0; // one period is 882 samples: longer than any delay, so no phase wraps

/** The delay (samples) of `out` behind `in`, one value per period of the tone. */
std::vector<float> DelayCurve(const std::vector<float>& in, const std::vector<float>& out, double rate)
{
    // A whole number of samples per tone period: 44100 / 50 = 882, and at 48000 Hz, 960.
    const auto period = static_cast<std::size_t>(rate / cTone);
    std::vector<float> curve;
    // Only whole periods are measured; a shorter tail at the end is dropped.
    for (std::size_t start = 0; start + period <= out.size(); start += period)
        curve.push_back(static_cast<float>(
            PhaseDelaySamples(View(in).Part(start, period), View(out).Part(start, period), cTone, rate)));
    return curve;
}

/** The wet signal alone: mono in, stereo out puts the delayed read alone on the right output. */
std::vector<float> WetDelayCurve(const Settings& settings, double seconds, float rate = cRate)
{
    // One input and two outputs, so the right output carries only the wet signal.
    Chorus chorus(rate, 1, 2, settings);
    const std::vector<float> tone = Sine(static_cast<std::size_t>(seconds * rate), cTone, rate, 0.25);
    const Channels out = chorus.Render(tone);
    std::vector<float> curve = DelayCurve(tone, out.right, rate);
    curve.erase(curve.begin(), curve.begin() + 2); // the line filling
    return curve;
}

/** The sweep rate (Hz) seen in the delay of the wet signal, over at least four sweeps. */
double SweepRate(const Settings& settings, double expected)
{
    // At least 1.5 s, and long enough for four sweeps: the slowest chorus rate, 0.4068 Hz, needs
    // about 9.8 s.
    const std::vector<float> curve = WetDelayCurve(settings, std::max(1.5, 4.0 / expected));
    // The rate is searched within ±40 % of the expected value, so a neighbouring case's rate
    // cannot be picked up.
    return ModulationRate(curve, cTone, 0.6 * expected, 1.4 * expected);
}

struct RateCase
{
    float knob;
    double hz;
};
} // namespace

class ChorusRates : public ::testing::TestWithParam<RateCase>
{
};

TEST_P(ChorusRates, ChorusIntensitySetsTheSweepRate)
{
    Settings s;
    s.chorusKnob = GetParam().knob;
    // Each knob's sweep rate must be within 1 % of its listed rate.
    EXPECT_NEAR(SweepRate(s, GetParam().hz), GetParam().hz, 0.01 * GetParam().hz);
}

// The chorus knob runs from 0.4068 Hz at 0 to 8.0011 Hz at 10; the default knob 5 gives 2.1303 Hz.
INSTANTIATE_TEST_SUITE_P(Vantor, ChorusRates,
                         ::testing::Values(RateCase{0.0f, 0.4068}, RateCase{2.0f, 0.5897},
                                           RateCase{4.0f, 1.4368}, RateCase{5.0f, 2.1303},
                                           RateCase{6.0f, 3.9024}, RateCase{7.0f, 5.0215},
                                           RateCase{8.0f, 6.3361}, RateCase{10.0f, 8.0011}));

class VibratoRates : public ::testing::TestWithParam<RateCase>
{
};

TEST_P(VibratoRates, VibratoRateSetsTheSweepRate)
{
    Settings s;
    s.vibrato = true;
    s.vibratoKnob = GetParam().knob;
    EXPECT_NEAR(SweepRate(s, GetParam().hz), GetParam().hz, 0.01 * GetParam().hz);
}

// The vibrato rate knob covers 3.267 to 11.944 Hz, a higher range than the chorus knob.
INSTANTIATE_TEST_SUITE_P(Vantor, VibratoRates,
                         ::testing::Values(RateCase{0.0f, 3.267}, RateCase{2.0f, 3.83}, RateCase{4.0f, 5.057},
                                           RateCase{5.0f, 5.397}, RateCase{6.0f, 5.875},
                                           RateCase{8.0f, 7.888}, RateCase{10.0f, 11.944}));

TEST(VantorSweep, TheDelaySweepsFromTheBaseDelayOverTheDepth)
{
    struct Case
    {
        bool vibrato;
        float depthKnob;
        double depth; ///< of the sample rate
        double tolerance;
    };
    // Depth is the peak-to-peak delay as a fraction of the sample rate; for the default chorus,
    // 0.00252 × 44100 = 111.1 samples, allowed to be off by 2 %.
    for (const Case& c : {Case{false, 5.0f, 0.00252, 0.02}, Case{true, 10.0f, 0.00266, 0.03},
                          Case{true, 5.0f, 0.00089, 0.05}, Case{true, 0.0f, 0.0003, 0.06}})
    {
        Settings s;
        s.vibrato = c.vibrato;
        s.depthKnob = c.depthKnob;
        s.chorusKnob = 0.0f; // the slowest sweeps: the measurement barely rounds their turns
        s.vibratoKnob = 0.0f;
        // Chorus at knob 0 sweeps at 0.4068 Hz, so 2.6 s holds just over one full sweep; vibrato
        // is faster and needs only 1 s.
        const std::vector<float> curve = WetDelayCurve(s, c.vibrato ? 1.0 : 2.6);
        const auto [low, high] = std::minmax_element(curve.begin(), curve.end());
        const double depth = c.depth * cRate;
        EXPECT_NEAR(*high - *low, depth, c.tolerance * depth) << (c.vibrato ? "vibrato" : "chorus");
        // The read lies two samples behind the base delay, and the input filter adds a little.
        const double base = 0.00175 * cRate + 2.0;
        EXPECT_GT(*low, base) << (c.vibrato ? "vibrato" : "chorus");
        EXPECT_LT(*low, base + 4.0) << (c.vibrato ? "vibrato" : "chorus");
    }
}

class VantorRateFamilies : public ::testing::TestWithParam<float>
{
};

TEST_P(VantorRateFamilies, RateAndDepthInSecondsAreTheSameAsAt44k)
{
    Settings s; // the default chorus
    const auto measure = [&s](float rate)
    {
        const std::vector<float> curve = WetDelayCurve(s, 2.0, rate);
        const auto [low, high] = std::minmax_element(curve.begin(), curve.end());
        // Depth is divided by the rate, so each rate's depth is compared in seconds, not samples.
        return std::pair{ModulationRate(curve, cTone, 1.5, 3.0), (*high - *low) / rate};
    };
    const auto [rate, depth] = measure(GetParam());
    const auto [reference, referenceDepth] = measure(cRate);
    // The rate must match the 44.1 kHz chorus figure to 0.02 Hz, and the 44.1 kHz measurement
    // itself to 0.005 Hz.
    EXPECT_NEAR(rate, 2.1303, 0.02);
    EXPECT_NEAR(rate, reference, 0.005);
    EXPECT_NEAR(depth, referenceDepth, 0.01 * referenceDepth);
}

INSTANTIATE_TEST_SUITE_P(Vantor, VantorRateFamilies, ::testing::Values(48000.0f, 96000.0f, 192000.0f));

TEST(VantorMatrix, StereoOutputsCarryTheDryLeftAndTheWetRight)
{
    // Two independent noise signals (seeds 1 and 2), so a mix-up between the channels would show.
    const std::vector<float> left = TestSignals::Noise(6000, 1, 0.5f),
                             right = TestSignals::Noise(6000, 2, 0.5f);
    for (bool vibrato : {false, true})
    {
        Settings s;
        s.vibrato = vibrato;
        // Four instances, because each keeps its own line state; the left-only and right-only
        // renders must start as fresh as the stereo one.
        Chorus monoIn(cRate, 1, 2, s), stereoIn(cRate, 2, 2, s), leftOnly(cRate, 2, 2, s),
            rightOnly(cRate, 2, 2, s);
        const Channels a = monoIn.Render(left);
        // The dry left output is the input bit for bit: an exact zero difference, not a tolerance.
        EXPECT_EQ(MaxDifference(a.left, left), 0.0) << vibrato;
        const Channels b = stereoIn.Render(left, right);
        EXPECT_EQ(MaxDifference(b.left, left), 0.0) << vibrato;
        EXPECT_GT(TestSignals::Rms(b.right), 0.1) << vibrato;
        // The line is fed the sum of both inputs: the wet right output is the sum of each input's.
        const std::vector<float> silence(left.size(), 0.0f);
        const Channels l = leftOnly.Render(left, silence), r = rightOnly.Render(silence, right);
        double worst = 0.0;
        for (std::size_t i = 0; i < left.size(); ++i)
            worst = std::max(worst, std::fabs(static_cast<double>(b.right[i]) - l.right[i] - r.right[i]));
        EXPECT_LT(worst, 1e-5) << vibrato;
    }
}

TEST(VantorMatrix, AMonoOutputMixesDryAndWetInTheModesProportions)
{
    const std::vector<float> x = TestSignals::Noise(6000, 3, 0.5f);
    struct Case
    {
        bool vibrato;
        float dry, wet; ///< of the mono output; the stereo right output carries 0.325 of the wet signal
    };
    // Mono output = dry · x + wet · w, where w is the wet signal; chorus uses 0.739 and 0.19575,
    // vibrato 0.5 and 0.1625.
    for (const Case& c : {Case{false, 0.739f, 0.19575f}, Case{true, 0.5f, 0.1625f}})
    {
        Settings s;
        s.vibrato = c.vibrato;
        Chorus mono(cRate, 1, 1, s), stereo(cRate, 1, 2, s);
        const Channels m = mono.Render(x), st = stereo.Render(x);
        double worst = 0.0;
        for (std::size_t i = 0; i < x.size(); ++i)
        {
            // The wet signal is recovered by dividing the mono-in, stereo-out right output by its
            // gain of 0.325.
            const double wet = st.right[i] / 0.325;
            worst = std::max(worst, std::fabs(m.left[i] - (c.dry * x[i] + c.wet * wet)));
        }
        EXPECT_LT(worst, 1e-5) << c.vibrato;
    }
}

TEST(VantorOpenBlocks, AnyHostBufferGivesTheSameOutputAlsoWhenAPacketArrivesInsideABlock)
{
    const std::vector<float> x = TestSignals::Noise(9000, 4, 0.5f);
    // The split at 4003 samples is not a whole number of blocks, so the change of settings lands
    // inside a block.
    const std::vector<float> first(x.begin(), x.begin() + 4003), second(x.begin() + 4003, x.end());
    Settings before, after;
    after.vibrato = true;
    after.depthKnob = 9.0f;
    after.mix = 0.6f;
    // A fresh instance per run, so the two buffer schedules start from the same state and see the
    // same change at the same sample.
    const auto run = [&](const std::vector<std::size_t>& buffers)
    {
        Chorus chorus(cRate, 1, 2, before);
        Channels out = chorus.Render(first, buffers);
        chorus.Set(after); // 4003 is not a whole number of blocks: the block is open
        const Channels rest = chorus.Render(second, buffers);
        out.left.insert(out.left.end(), rest.left.begin(), rest.left.end());
        out.right.insert(out.right.end(), rest.right.begin(), rest.right.end());
        return out;
    };
    // Fixed 512-sample buffers against ragged ones; every sample must be identical.
    const Channels whole = run({512}), ragged = run(ModulationTest::RaggedBuffers());
    EXPECT_EQ(MaxDifference(whole.left, ragged.left), 0.0);
    EXPECT_EQ(MaxDifference(whole.right, ragged.right), 0.0);
}

TEST(VantorSilence, SilenceGivesExactZerosAndATailDecaysToThem)
{
    for (bool vibrato : {false, true})
    {
        Settings s;
        s.vibrato = vibrato;
        Chorus chorus(cRate, 1, 1, s);
        // A fresh instance fed silence gives exact zeros, not merely small values.
        const Channels quiet = chorus.Render(std::vector<float>(4410, 0.0f));
        EXPECT_EQ(TestSignals::Peak(quiet.left), 0.0) << vibrato;
        chorus.Render(Sine(4410, 440.0, cRate, 0.5));
        chorus.Render(std::vector<float>(static_cast<std::size_t>(cRate), 0.0f)); // a second to die away
        const Channels tail = chorus.Render(std::vector<float>(4410, 0.0f));
        // After a tone and one second of silence, the output is again exactly zero, not a decaying
        // residue.
        EXPECT_EQ(TestSignals::Peak(tail.left), 0.0) << vibrato;
    }
}

TEST(VantorState, LengthsAndCoefficientsAtTheRates)
{
    struct Case
    {
        float rate;
        int32_t tap, line;
        float filter;
    };
    // Tap distance and line length per rate. From 48 kHz upward the line doubles with the rate
    // (576, 1152, 2304), and each tap is twice the previous plus one (239, 479, 959).
    for (const Case& c : {Case{44100.0f, 220, 529, 0.67199546f}, Case{48000.0f, 239, 576, 0.6369f},
                          Case{96000.0f, 479, 1152, 0.3758f}, Case{192000.0f, 959, 2304, 0.2024f}})
    {
        Chorus chorus(c.rate, 1, 1);
        const Vantor::SVantorState& s = chorus.State();
        EXPECT_EQ(s.mTapDistance, c.tap) << c.rate;
        EXPECT_EQ(s.mLineLength, c.line) << c.rate;
        EXPECT_NEAR(s.mFilterCoef, c.filter, 1e-4f) << c.rate;
        // The base delay is 1.75 ms; at 44100 Hz that is 77.175 samples.
        EXPECT_FLOAT_EQ(s.mBaseDelay, c.rate * 0.00175f) << c.rate;
        // The ramp factor is 2 divided by the number of processing buffers per second at that
        // rate.
        EXPECT_FLOAT_EQ(s.mRampFactor, 2.0f / (c.rate / static_cast<float>(Ferrow::GetBufferSize(c.rate))));
        // Both LFO tables are byte-for-byte copies of the shared tables.
        EXPECT_EQ(std::memcmp(s.mVibratoTable, LUT::gSineLFO, sizeof(s.mVibratoTable)), 0);
        EXPECT_EQ(std::memcmp(s.mChorusTable, LUT::gVantorTriLFO, sizeof(s.mChorusTable)), 0);
    }
}

TEST(VantorTables, TheChorusTriangleMeetsItsPoints)
{
    // The chorus triangle has 1024 entries: it rises strictly to 1.0 at entry 511, is symmetric
    // about it, and ends with an exact 0 at entry 1023.
    const float* t = LUT::gVantorTriLFO;
    EXPECT_NEAR(t[0], 0.0017582f, 1e-7f);
    EXPECT_FLOAT_EQ(t[511], 1.0f);
    EXPECT_NEAR(t[1022], 0.0017582f, 1e-7f);
    EXPECT_EQ(t[1023], 0.0f);
    for (int i = 0; i < 511; ++i)
    {
        EXPECT_LT(t[i], t[i + 1]) << i;
        EXPECT_EQ(t[i], t[1022 - i]) << i;
    }
    EXPECT_NEAR(t[255], 0.9 * 0.5 + 0.1 * 0.25, 1e-6); // g(1/2): the rounding of the triangle
}
