// The wah's real-time algorithm judged by what it does to signals, without host or parameter object.
#include "WahRig.h"

#include "Signals.h"
#include "Wah_Algorithm.h"
#include "Wah_State.h"
#include "Wah_Tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{
using WahTest::Instance;
using WahTest::Settings;

/** Power of x at one frequency (Goertzel recursion). */
double PowerAt(const std::vector<float>& x, double frequency, double rate)
{
    // Goertzel coefficient c = 2·cos(2πf/rate), the only per-frequency constant the recursion
    // needs.
    const double c = 2.0 * std::cos(2.0 * TestSignals::cPi * frequency / rate);
    double s1 = 0.0, s2 = 0.0;
    for (float v : x)
    {
        // s[n] = x[n] + c·s[n−1] − s[n−2], run over the whole response; s1 and s2 end as the last
        // two states.
        const double s = v + c * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    // The squared magnitude of the single DFT term at f, formed from the last two states without
    // computing a phase.
    return s1 * s1 + s2 * s2 - c * s1 * s2;
}

/** Frequency of the largest response: a 20 Hz grid, then 1 Hz steps around its best point. */
double PeakFrequency(const std::vector<float>& response, double rate)
{
    // Starting below any possible power makes the first candidate always win.
    double best = 0.0, bestPower = -1.0;
    const auto consider = [&](double f)
    {
        const double p = PowerAt(response, f, rate);
        if (p > bestPower)
            best = f, bestPower = p;
    };
    // Coarse pass from 100 Hz to just under 0.45 × rate; at 44100 Hz, that is 100 to 19840 Hz,
    // about 990 frequencies.
    for (double f = 100.0; f < 0.45 * rate; f += 20.0)
        consider(f);
    const double coarse = best;
    // The fine pass covers ±20 Hz around the coarse winner at 1 Hz steps. best moves only for
    // strictly larger power, so the result is accurate to about 1 Hz.
    for (double f = coarse - 20.0; f <= coarse + 20.0; f += 1.0)
        consider(f);
    return best;
}

/** Small-signal response of the wet path (Mix 100 %, instrument level) after the pedal has settled. */
std::vector<float> ImpulseResponse(float rate, float position, bool yowl)
{
    Settings s;
    s.position = position;
    s.yowl = yowl;
    Instance wah(rate, s);
    // 0.2 s of silence (8820 samples at 44100 Hz) lets the smoothed filter reach the requested
    // position before the impulse arrives; the same instance carries that state into the next
    // render.
    wah.Render(std::vector<float>(static_cast<std::size_t>(rate * 0.2f), 0.0f), 512); // the glide settles
    return wah.Render(TestSignals::Impulse(8192, 0, 1e-3f), 512);
}

struct ResonanceCase
{
    float rate;
    bool yowl;
    float position;
    double peakHz;
};

class WahResonance : public ::testing::TestWithParam<ResonanceCase>
{
};

TEST_P(WahResonance, PeakFollowsThePedalAndTheRate)
{
    const ResonanceCase c = GetParam();
    const double peak = PeakFrequency(ImpulseResponse(c.rate, c.position, c.yowl), c.rate);
    // The 3 % tolerance scales with the peak: the 2118 Hz case accepts about 2055 to 2181 Hz.
    EXPECT_NEAR(peak, c.peakHz, 0.03 * c.peakHz);
}

// The coefficients are the same numbers at every rate, so the sweep moves with the rate: at 96 kHz every
// peak lies at twice its 48 kHz frequency.
INSTANTIATE_TEST_SUITE_P(
    Table, WahResonance,
    ::testing::Values(
        ResonanceCase{44100.0f, true, 0.0f, 402.0}, ResonanceCase{44100.0f, true, 2.0f, 402.0},
        ResonanceCase{44100.0f, true, 5.0f, 487.0}, ResonanceCase{44100.0f, true, 8.0f, 1285.0},
        ResonanceCase{44100.0f, true, 10.0f, 2118.0}, ResonanceCase{44100.0f, false, 0.0f, 419.0},
        ResonanceCase{44100.0f, false, 2.0f, 554.0}, ResonanceCase{44100.0f, false, 5.0f, 981.0},
        ResonanceCase{44100.0f, false, 8.0f, 1755.0}, ResonanceCase{44100.0f, false, 10.0f, 2031.0},
        ResonanceCase{48000.0f, true, 0.0f, 438.0}, ResonanceCase{48000.0f, true, 2.0f, 438.0},
        ResonanceCase{48000.0f, true, 5.0f, 531.0}, ResonanceCase{48000.0f, true, 8.0f, 1397.0},
        ResonanceCase{48000.0f, true, 10.0f, 2308.0}, ResonanceCase{96000.0f, true, 0.0f, 876.0},
        ResonanceCase{96000.0f, true, 5.0f, 1062.0}, ResonanceCase{96000.0f, true, 10.0f, 4616.0}),
    [](const ::testing::TestParamInfo<ResonanceCase>& info)
    {
        // Names such as "Yowl44100Position50": the position is multiplied by ten so that 5.0
        // yields an integer name.
        const ResonanceCase& c = info.param;
        return std::string(c.yowl ? "Yowl" : "Murrow") + std::to_string(static_cast<int>(c.rate)) +
               "Position" + std::to_string(static_cast<int>(c.position * 10.0f));
    });

// ---- Filter stability -------------------------------------------------------------------------------------

/** The state-variable filter's stability measure: it is stable while F^2 + 2FQ stays below 4. */
double Stability(double f, double q)
{
    // For example, F = 0.3 and Q = 0.5 give 0.09 + 0.3 = 0.39.
    return f * f + 2.0 * f * q;
}

struct MapCase
{
    const char* name;
    const Wah::PedalMap* map;
    int worstRow;
    double worst;
};

class WahFilterBound : public ::testing::TestWithParam<MapCase>
{
};

TEST_P(WahFilterBound, EveryValueTheMapCanGiveKeepsFSquaredPlus2FQAtMost035)
{
    const MapCase& c = GetParam();
    const Wah::PedalMap& map = *c.map;
    // The measure is positive for positive F and Q, so starting at 0 guarantees some row is taken
    // as worst.
    double worst = 0.0, topF = 0.0, topQ = 0.0;
    int worstRow = -1;
    for (int row = 0; row < Wah::cPedalRows; ++row)
    {
        const double f = map[row][Wah::kColumnFrequency], q = map[row][Wah::kColumnDamping];
        ASSERT_GT(f, 0.0) << row;
        ASSERT_GT(q, 0.0) << row;
        // The test holds each row to 0.35, far under the limit of 4.
        EXPECT_LE(Stability(f, q), 0.35) << "row " << row;
        if (Stability(f, q) > worst)
            worst = Stability(f, q), worstRow = row;
        topF = std::max(topF, f), topQ = std::max(topQ, q);
    }
    // The expected worst row and value pin the maps' numbers, so an edit to either map shows up
    // here.
    EXPECT_EQ(worstRow, c.worstRow);
    EXPECT_NEAR(worst, c.worst, 5e-4);
    // Between rows, and in a glide (the two smoothers move F and Q from one setting toward another, starting
    // from the reset's neutral first stage), F and Q stay within the largest of each: the measure rises with
    // both, so that corner bounds every value the filter can be given.
    Wah::SWahState state{};
    Wah::ResetWahState(state, 44100.0f, Wah::DefaultSeed()); // the lowest rate has the largest neutral F
    // The reset's neutral first stage joins the corner, because a glide starts from it.
    topF = std::max(topF, double(state.mFrequency1));
    topQ = std::max(topQ, double(state.mDamping1));
    // The measure grows with both F and Q, so the corner of the largest F and the largest Q bounds
    // every mixture of rows.
    EXPECT_LE(Stability(topF, topQ), 0.35);
    for (int step = 0; step <= 1000; ++step)
    {
        // Positions 0 to 10 in steps of 0.01. Interpolated values may exceed the worst row only by
        // 1e-6 of float rounding.
        const Wah::SPedalRow r = Wah::InterpolatePedalRow(map, 0.01f * static_cast<float>(step));
        ASSERT_LE(Stability(r.mValues[Wah::kColumnFrequency], r.mValues[Wah::kColumnDamping]), worst + 1e-6)
            << "position " << 0.01 * step;
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, WahFilterBound,
                         ::testing::Values(MapCase{"Yowl", &WahNumbers::cYowlMap, 10, 0.3480},
                                           MapCase{"Murrow", &WahNumbers::cMurrowMap, 10, 0.2904}),
                         [](const ::testing::TestParamInfo<MapCase>& info) { return info.param.name; });

TEST(WahShaperCurve, PassesItsPointsRisesAndIsFinite)
{
    const auto& t = LUT::gHollinWahTable;
    EXPECT_FLOAT_EQ(t[0], -0.8f);
    EXPECT_FLOAT_EQ(t[1], -0.8f);
    EXPECT_NEAR(t[256], -0.5373f, 0.001f);
    EXPECT_NEAR(t[511], -0.0008f, 0.001f);
    EXPECT_NEAR(t[512], 0.0011f, 0.001f);
    EXPECT_NEAR(t[768], 0.4388f, 0.001f);
    EXPECT_FLOAT_EQ(t[1023], 0.63956386f);
    for (std::size_t i = 0; i < t.size(); ++i)
    {
        ASSERT_TRUE(std::isfinite(t[i])) << i;
        if (i > 0)
        {
            // GE allows flat runs, such as the equal first two entries, but never a fall.
            ASSERT_GE(t[i], t[i - 1]) << i;
        }
    }
    // About 1.05 in input units at the middle, where the two halves meet.
    const float step = (LUT::cHollinWahTableMaximum - LUT::cHollinWahTableMinimum) / 1023.0f;
    EXPECT_NEAR((t[512] - t[511]) / step, 1.05f, 0.01f);
}

TEST(WahShaperCurve, TheStageKeepsSilenceSilent)
{
    Wah::SWahState state{};
    Wah::ResetWahState(state, 44100.0f, Wah::DefaultSeed());
    // Zero in must give zero out, within 1e-6, or silence would leave an offset.
    EXPECT_NEAR(state.mShaperLookup.Lookup(state.mShaperTable, 0.0f), 0.0f, 1e-6f);
    // The stage reads the curve 0.2 below its centre: a small positive input follows the curve's slope there.
    const float slope = (state.mShaperLookup.Lookup(state.mShaperTable, 0.01f) -
                         state.mShaperLookup.Lookup(state.mShaperTable, -0.01f)) /
                        0.02f;
    EXPECT_GT(slope, 0.9f);
    EXPECT_LT(slope, 1.3f);
}

/** A signal that exercises the glide: settings change against the seed, a burst of noise and a sweep. */
std::vector<float> BusySignal(std::size_t n)
{
    std::vector<float> x = TestSignals::Noise(n, 7, 0.4f);
    const std::vector<float> sine = TestSignals::Sine(n, 330.0, 44100.0, 0.5);
    for (std::size_t i = 0; i < n; ++i)
        x[i] += sine[i];
    return x;
}

TEST(WahHostBuffers, AnyHostBufferGivesTheSameSamples)
{
    // The instance starts from `seed` and is given `s`, so the glide is moving throughout the
    // render.
    Settings seed, s;
    seed.position = 2.0f;
    s.position = 9.3f;
    s.yowl = false;
    s.mix = 0.6f;
    s.line = true;
    s.inputTrim = 1.5f;
    const std::vector<float> input = BusySignal(4000);
    Instance reference(44100.0f, s, seed);
    const std::vector<float> expected = reference.Render(input, 512);
    // The lengths include 1 and 7, which are not multiples of 16, and 1024, which is longer than
    // the reference's 512; every one must match bit for bit.
    for (std::size_t hostBuffer : {1u, 7u, 16u, 1024u})
    {
        Instance wah(44100.0f, s, seed);
        const std::vector<float> out = wah.Render(input, hostBuffer);
        ASSERT_EQ(out.size(), expected.size());
        EXPECT_EQ(std::memcmp(out.data(), expected.data(), out.size() * sizeof(float)), 0)
            << "host buffer " << hostBuffer << ", largest difference "
            << TestSignals::MaxDifference(out, expected);
    }
}

TEST(WahReference, TheProcessFunctionFollowsThePlainStepOrder)
{
    struct Case
    {
        float rate;
        Settings seed, settings;
    };
    Settings murrow, yowl, line;
    murrow.yowl = false, murrow.position = 1.5f, murrow.mix = 0.7f;
    yowl.position = 9.0f;
    line.line = true, line.position = 4.2f, line.bypass = true;
    // The one component serves every rate: each rate of the three families.
    const Case cases[] = {{44100.0f, yowl, murrow}, {48000.0f, yowl, line},    {88200.0f, line, murrow},
                          {96000.0f, murrow, yowl}, {176400.0f, murrow, line}, {192000.0f, line, yowl}};
    const std::vector<float> input = BusySignal(8192);
    for (const Case& c : cases)
    {
        Instance fast(c.rate, c.settings, c.seed), plain(c.rate, c.settings, c.seed);
        const std::vector<float> out = fast.Render(input, 512);
        std::vector<float> expected(input.size());
        // The plain path takes 16 samples per call; 8192 is a multiple of 16, so no partial block
        // is left.
        for (std::size_t i = 0; i < input.size(); i += 16)
            plain.ProcessReference(input.data() + i, expected.data() + i);
        // A tolerance of 1e-6 instead of bit equality allows the fast path to round differently.
        EXPECT_LT(TestSignals::MaxDifference(out, expected), 1e-6) << c.rate << " Hz";
        // Guards against both paths agreeing only because both are silent.
        EXPECT_GT(TestSignals::Rms(out), 0.01);
    }
}

TEST(WahProcessLoop, GivesTheWetBlockTheProcessFunctionMixes)
{
    // Instrument level, trims at 0 dB, Mix 100 %, not bypassed: the process function's output is the pedal
    // model's wet block itself.
    Settings s;
    s.position = 6.5f;
    s.yowl = false;
    Instance whole(44100.0f, s), loop(44100.0f, s);
    const std::vector<float> input = BusySignal(1024);
    const std::vector<float> expected = whole.Render(input, 16);
    std::vector<float> out(input.size());
    // Scratch buffers for one 16-sample block and for twice that many samples.
    float work[16], oversampled[32];
    for (std::size_t i = 0; i < input.size(); i += 16)
        Wah::ProcessLoop<16>(input.data() + i, out.data() + i, &loop.Pedal(), &loop.State(), &loop.UpDown(),
                             work, oversampled);
    // The loop run directly on the same pedal, state and resampler must match the full process bit
    // for bit.
    EXPECT_EQ(std::memcmp(out.data(), expected.data(), out.size() * sizeof(float)), 0)
        << TestSignals::MaxDifference(out, expected);
    EXPECT_GT(TestSignals::Rms(out), 0.01);
}

TEST(WahGlide, APositionStepGlidesThroughTwoLagsIn25Milliseconds)
{
    const float rate = 48000.0f;
    Settings from, to;
    from.position = 0.0f;
    to.position = 10.0f;
    Instance wah(rate, from, from);
    // 9600 samples is 0.2 s at 48000 Hz.
    wah.Render(std::vector<float>(9600, 0.0f), 512); // settled on Position 0
    const float f0 = wah.State().mFrequency2;
    // Set moves the target at once; the filter state's mFrequency2 then glides toward it.
    wah.Set(to);
    const float f10 = wah.Pedal().mFrequency;
    ASSERT_GT(f10, f0);

    // Pair by pair: the frequency never jumps and reaches 90 % of the step after about 25 ms.
    float previous = f0;
    double at90 = -1.0;
    float largestStep = 0.0f;
    float x[2] = {0.0f, 0.0f}, y[2];
    // 2400 pairs make 4800 samples, or 0.1 s.
    for (int pair = 0; pair < 2400; ++pair)
    {
        wah.Process(x, y, 2);
        const float f = wah.State().mFrequency2;
        largestStep = std::max(largestStep, f - previous);
        ASSERT_GE(f, previous) << "pair " << pair;
        previous = f;
        if (at90 < 0.0 && f - f0 >= 0.9f * (f10 - f0))
            at90 = 2.0 * (pair + 1) / rate;
    }
    EXPECT_NEAR(at90, 0.0253, 0.0015);
    // No pair may move more than 2 % of the whole step.
    EXPECT_LT(largestStep, 0.02f * (f10 - f0));
    // After 0.1 s the frequency is within 1e-4 of the target.
    EXPECT_NEAR(wah.State().mFrequency2, f10, 1e-4f * f10);
}

TEST(WahMixAndBypass, DryMixGivesTheInputUnchanged)
{
    Settings s;
    s.mix = 0.0f;
    s.position = 6.0f;
    Instance wah(44100.0f, s);
    const std::vector<float> input = BusySignal(3000);
    const std::vector<float> out = wah.Render(input, 512);
    // Mix 0 must return the input bit for bit.
    EXPECT_EQ(std::memcmp(out.data(), input.data(), out.size() * sizeof(float)), 0)
        << TestSignals::MaxDifference(out, input);
}

TEST(WahMixAndBypass, BypassSettlesToTheUntrimmedInput)
{
    Settings s;
    s.line = true;
    s.inputTrim = 2.0f;
    s.outputTrim = 0.5f;
    Instance wah(44100.0f, s);
    const std::vector<float> input = BusySignal(44100);
    const std::vector<float> wet = wah.Render(input, 512);
    // First shows that the wet path really changes the signal, so the bypass result below means
    // something.
    EXPECT_GT(TestSignals::MaxDifference(wet, input), 0.1);

    s.bypass = true;
    wah.Set(s);
    const std::vector<float> out = wah.Render(input, 512);
    // The last 4410 samples, 0.1 s, after the bypass change has settled.
    const TestSignals::View tail = TestSignals::View(out).Part(out.size() - 4410, 4410);
    EXPECT_LT(TestSignals::MaxDifference(tail, TestSignals::View(input).Part(input.size() - 4410, 4410)),
              1e-5);
}

TEST(WahMixAndBypass, AnyNonZeroBypassValueMeansBypassed)
{
    Settings s;
    s.line = true;
    Instance on(44100.0f, s), odd(44100.0f, s);
    // 7 stands in for any non-zero value other than 1.
    on.SetBypassValue(1);
    odd.SetBypassValue(7);
    const std::vector<float> input = BusySignal(4410);
    // Vector equality compares every sample exactly.
    EXPECT_EQ(on.Render(input, 512), odd.Render(input, 512));
}

TEST(WahShaper, ALoudInputClipsAtTheTableEnds)
{
    Settings s;
    s.position = 5.0f;
    std::vector<double> peaks;
    // Amplitudes rising tenfold and then a hundredfold.
    for (double amplitude : {30.0, 300.0, 3.0e4})
    {
        Instance wah(44100.0f, s);
        const std::vector<float> out = wah.Render(TestSignals::Sine(8820, 500.0, 44100.0, amplitude), 512);
        for (float v : out)
            ASSERT_TRUE(std::isfinite(v));
        // The peak of the second half, samples 4410 to 8820, after the onset.
        peaks.push_back(TestSignals::Peak(TestSignals::View(out).Part(4410, 4410)));
    }
    // Past the table's range the output no longer grows with the input.
    EXPECT_NEAR(peaks[1], peaks[0], 0.02 * peaks[0]);
    EXPECT_NEAR(peaks[2], peaks[0], 0.02 * peaks[0]);
    EXPECT_LT(peaks[2], 3.0);
}

TEST(WahSilence, DecaysToExactZeros)
{
    for (float rate : {44100.0f, 192000.0f})
    {
        Settings s;
        s.position = 3.0f;
        s.line = true;
        Instance wah(rate, s);
        // 0.05 s of noise padded to 1.5 s; at 44100 Hz, that is 2205 noise samples in 66150, and
        // the last 11025 are checked.
        std::vector<float> input = TestSignals::Noise(static_cast<std::size_t>(rate * 0.05f), 3, 0.8f);
        input.resize(static_cast<std::size_t>(rate * 1.5f), 0.0f);
        const std::vector<float> out = wah.Render(input, 512);
        // The last 0.25 s must be exact zeros, not merely small values.
        const std::size_t last = static_cast<std::size_t>(rate * 0.25f);
        for (std::size_t i = out.size() - last; i < out.size(); ++i)
            ASSERT_EQ(out[i], 0.0f) << rate << " Hz, sample " << i;
    }
}

TEST(WahInput, HugeFiniteInputKeepsTheOutputFiniteAndTheFilterRecovers)
{
    // The loudest settings: line level, both trims at +12 dB, half dry, the most resonant pedal position.
    Settings s;
    s.line = true;
    s.inputTrim = s.outputTrim = 3.9810717f;
    s.mix = 0.5f;
    s.position = 0.0f;
    const std::vector<float> music = BusySignal(44100);
    Instance hit(44100.0f, s), calm(44100.0f, s);
    for (float scale : {1.0e30f, std::numeric_limits<float>::max()})
    {
        std::vector<float> burst = TestSignals::Noise(2048, 9, 1.0f);
        for (float& v : burst)
            v *= scale;
        // Buffers of 100 samples; each burst is 2048 samples long.
        for (float v : hit.Render(burst, 100))
            ASSERT_TRUE(std::isfinite(v)) << scale;
    }
    // 4096 zeros equal the two 2048-sample bursts, so both instances have processed the same
    // number of samples before the music.
    calm.Render(std::vector<float>(4096, 0.0f), 100);
    // Afterwards the wah plays as one that never saw the burst.
    const std::vector<float> a = hit.Render(music, 512), b = calm.Render(music, 512);
    // Only the second half is compared, leaving the first half for the filter to recover.
    const TestSignals::View lastHalf = TestSignals::View(a).Part(22050, 22050);
    EXPECT_LT(TestSignals::MaxDifference(lastHalf, TestSignals::View(b).Part(22050, 22050)), 1e-4);
    // Rules out a match in which both outputs have gone silent.
    EXPECT_GT(TestSignals::Rms(lastHalf), 0.01);
}

TEST(WahInput, NonFiniteSamplesAreSilence)
{
    Settings s;
    s.position = 7.0f;
    s.mix = 0.5f;
    const std::vector<float> clean = BusySignal(2000);
    std::vector<float> dirty = clean, zeroed = clean;
    const float bad[3] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
    // Every 7th sample from 300 to 1194 is damaged; i % 3 cycles through NaN, +∞ and −∞ (300 →
    // NaN, 307 → +∞, 314 → −∞).
    for (std::size_t i = 300; i < 1200; i += 7)
    {
        dirty[i] = bad[i % 3];
        zeroed[i] = 0.0f;
    }
    Instance a(44100.0f, s), b(44100.0f, s);
    const std::vector<float> out = a.Render(dirty, 64);
    const std::vector<float> expected = b.Render(zeroed, 64);
    // The damaged render must equal the one with zeros in those places, bit for bit.
    EXPECT_EQ(std::memcmp(out.data(), expected.data(), out.size() * sizeof(float)), 0);
}
} // namespace
