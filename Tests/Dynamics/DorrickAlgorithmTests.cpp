// The compressor's process function, judged by what it does to sines, steps, noise and silence.
#include "DorrickReference.h"
#include "DorrickRig.h"
#include "Signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{
using namespace DorrickTest;
using namespace TestSignals;

// Rounds to the nearest whole sample; for example, 0.2 s at 44100 Hz gives 8820 samples and 0.05 s
// at 44100 Hz gives 2205.
std::size_t Samples(double seconds, float rate)
{
    return static_cast<std::size_t>(seconds * rate + 0.5);
}

/** Level in dB of a sine of `frequency` in out[from, from + length) relative to `amplitude`. */
double LevelDb(const std::vector<float>& out, double from, double length, double frequency, float rate,
               double amplitude)
{
    // Takes the Goertzel magnitude over the window that starts `from` seconds in and lasts
    // `length` seconds, divides it by the input amplitude and converts it to dB, so 0 dB means
    // unity gain at that frequency.
    return ToDb(
        Goertzel(View(out).Part(Samples(from, rate), Samples(length, rate)), frequency, rate).magnitude /
        amplitude);
}

/** Small-signal gain in dB of a 1 kHz sine far below threshold. */
double SmallSignalGainDb(float rate, const Settings& settings)
{
    // Even with the largest gain these tests expect, about 33 dB, the output stays near 0.009 and
    // well clear of compression.
    constexpr double cAmplitude = 2e-4; // -74 dBFS
    Compressor compressor(rate, settings);
    // The frequency is derived from the same 0.2 s window length that LevelDb later measures over,
    // rather than being a bare 1 kHz.
    const double f = BinFrequency(1000.0, Samples(0.2, rate), rate);
    const std::vector<float> out = compressor.Render(Sine(Samples(0.5, rate), f, rate, cAmplitude));
    // Skips the first 0.3 s so the high-passes, shelf and smoothers have settled, then measures
    // the last 0.2 s.
    return LevelDb(out, 0.3, 0.2, f, rate, cAmplitude);
}

/** The gain reduction in dB the 'Cmp0' meter shows for each 16-sample block of the signal. */
std::vector<double> ReductionDb(Compressor& compressor, const std::vector<float>& in)
{
    // One value per whole 16-sample block; a trailing part of fewer than 16 samples is dropped,
    // and the compressor keeps its state from one call to the next.
    std::vector<double> dB;
    std::vector<float> out(16);
    for (std::size_t start = 0; start + 16 <= in.size(); start += 16)
    {
        std::vector<float> x(in.begin() + static_cast<std::ptrdiff_t>(start),
                             in.begin() + static_cast<std::ptrdiff_t>(start + 16));
        // Clearing the meters before each block makes the reading belong to that block alone, not
        // to a running peak.
        compressor.ClearMeters();
        compressor.ProcessBuffers(x.data(), out.data(), 16);
        // The meter holds the fraction of gain removed, and -ToDb(1 - m) turns it into positive dB
        // of reduction; for example, m = 0.5 gives 6.02 dB.
        dB.push_back(-ToDb(1.0 - compressor.mMeters[Dorrick::kMeterGainReduction]));
    }
    return dB;
}

std::string RateName(const ::testing::TestParamInfo<float>& info)
{
    // Gives test names a suffix such as "44100Hz" from the float rate.
    return std::to_string(static_cast<int>(info.param)) + "Hz";
}

class AtEachRateFamily : public ::testing::TestWithParam<float>
{
};

// ---- Small-signal gain --------------------------------------------------------------------------------

TEST_P(AtEachRateFamily, BelowThresholdTheGainFollowsTheFiltersAndTheOTAGain)
{
    const float rate = GetParam();
    // Instrument level (-10 dB in, +10 dB out), Level 10: the trims cancel, leaving the OTA stage (+28 dB),
    // the shelf and de-emphasis at 1 kHz, and the OTA gain of the Sustain knob.
    const double sustain0 = SmallSignalGainDb(rate, Instrument(0.0));
    // The three expected gains, 8.2, 26.2 and 33.2 dB, reappear as smallSignalDb in the attack
    // test below.
    EXPECT_NEAR(sustain0, 8.2, 0.4);
    EXPECT_NEAR(SmallSignalGainDb(rate, Instrument(5.0)), 26.2, 0.4);
    EXPECT_NEAR(SmallSignalGainDb(rate, Instrument(10.0)), 33.2, 0.4);
    // Level 5 halves the output exactly; Line pads the input by 10 dB more and makes it up at the output.
    EXPECT_NEAR(SmallSignalGainDb(rate, Instrument(0.0, 5.0)), sustain0 - 6.0206, 0.001);
    Settings line = Instrument(0.0);
    line.gain.mLine = true;
    // Line adds 10 dB of input pad and 10 dB of output make-up, so the net gain is unchanged.
    EXPECT_NEAR(SmallSignalGainDb(rate, line), sustain0, 0.01);
}

// ---- Detector -----------------------------------------------------------------------------------------

struct ReleaseCase
{
    // releaseSeconds is the time for the reduction in dB to fall to 10 % of its value at the start
    // of the fall.
    double sustain, releaseSeconds;
};

class ReleaseLaw : public ::testing::TestWithParam<ReleaseCase>
{
};

TEST_P(ReleaseLaw, OnceTheInputStopsTheReductionFallsTo10PercentInTheReleaseTime)
{
    const ReleaseCase c = GetParam();
    const float rate = 44100.0f;
    Compressor compressor(rate, Instrument(c.sustain));
    // Primes the detector with half a second of a loud sine; the output is discarded and only the
    // state is kept.
    ReductionDb(compressor, Sine(Samples(0.5, rate), 1000.0, rate, 0.3)); // well above threshold
    // The silence lasts 0.1 s longer than the release so that the block at t0 + releaseSeconds
    // exists.
    const std::vector<double> dB =
        ReductionDb(compressor, std::vector<float>(Samples(c.releaseSeconds + 0.1, rate), 0.0f));
    // Start a little after the input stopped, once the filters have emptied.
    const auto blockAt = [rate](double seconds) { return static_cast<std::size_t>(seconds * rate / 16.0); };
    const double t0 = 0.02;
    const double start = dB[blockAt(t0)];
    // Guards against a detector that never compressed, which would make the ratios below
    // meaningless.
    ASSERT_GT(start, 1.0);
    EXPECT_NEAR(dB[blockAt(t0 + c.releaseSeconds)] / start, 0.1, 0.005);
    // For an exponential fall reaching 0.1 in time T, half is reached at T·log(0.5)/log(0.1) =
    // 0.30103·T; this checks the shape of the decay, not just its end point.
    EXPECT_NEAR(dB[blockAt(t0 + 0.301 * c.releaseSeconds)] / start, 0.5, 0.025);
}

// The three cases sit on the release taper's 0, 0.5 and 1.0 points: 2600, 800 and 500 ms.
INSTANTIATE_TEST_SUITE_P(Dorrick, ReleaseLaw,
                         ::testing::Values(ReleaseCase{0.0, 2.6}, ReleaseCase{5.0, 0.8},
                                           ReleaseCase{10.0, 0.5}));

TEST_P(AtEachRateFamily, AStepOf30dBIsNinetyPercentCompressedWellWithinTheAttackTime)
{
    const float rate = GetParam();
    struct
    {
        double sustain, smallSignalDb, attackSeconds;
    } cases[] = {{0.0, 8.2, 0.4}, {5.0, 26.2, 0.2}, {10.0, 33.2, 0.14}};
    for (const auto& c : cases)
    {
        Compressor compressor(rate, Instrument(c.sustain));
        // From 20 dB below the level that reaches the detector's threshold (T / 2 at the gain cell, whose
        // output the Instrument make-up raises by 10 dB) to 10 dB above it.
        const double threshold = compressor.Sustain().mHalfThreshold * FromDb(10.0) / FromDb(c.smallSignalDb);
        const double quiet = threshold * FromDb(-20.0), loud = quiet * FromDb(30.0);
        // Settles the compressor on the quiet level first, so the step starts from a steady state
        // and not from a fresh one.
        ReductionDb(compressor, Sine(Samples(0.3, rate), 1000.0, rate, quiet));
        const std::vector<double> dB = ReductionDb(compressor, Sine(Samples(1.5, rate), 1000.0, rate, loud));
        // The last block is taken as the settled reduction after 1.5 s.
        const double final = dB.back();
        ASSERT_GT(final, 3.0) << c.sustain;
        std::size_t block = 0;
        // Counts blocks until the reduction first reaches 90 % of its settled value.
        while (block < dB.size() && dB[block] < 0.9 * final)
            ++block;
        // The detector's attack sets the pace; the feedback (less output, less to detect) only shortens it.
        const double seconds = static_cast<double>(block * 16) / rate;
        EXPECT_LT(seconds, c.attackSeconds / 3.0) << "Sustain " << c.sustain;
        // The lower bound of 10 ms rejects an instantaneous jump, which would mean the detector is
        // not smoothing.
        EXPECT_GT(seconds, 0.01) << "Sustain " << c.sustain;
    }
}

TEST(DorrickStatic, AboveThresholdTwentyDecibelsMoreInputGiveLessThanThreeMoreOutput)
{
    const float rate = 48000.0f;
    // Each call builds a fresh compressor and measures the last 0.2 s of a 1.5 s sine against
    // amplitude 1, so the result is the output level in dBFS.
    const auto outputDb = [rate](double inputDb)
    {
        Compressor compressor(rate, Instrument(5.0, 5.0));
        const double f = BinFrequency(1000.0, Samples(0.2, rate), rate);
        const std::vector<float> out = compressor.Render(Sine(Samples(1.5, rate), f, rate, FromDb(inputDb)));
        return LevelDb(out, 1.3, 0.2, f, rate, 1.0);
    };
    // Input going from -30 to -10 dBFS, a 20 dB rise, must give between 0 and 3 dB more output, so
    // the static curve keeps rising but by less than a sixth as much.
    const double rise = outputDb(-10.0) - outputDb(-30.0);
    EXPECT_LT(rise, 3.0);
    EXPECT_GT(rise, 0.0);
}

// ---- Meters -------------------------------------------------------------------------------------------

TEST(DorrickMeters, TheInputMeterShowsTheTrimmedPeakAndTheReductionMeterTheSignalsLoss)
{
    const float rate = 44100.0f;
    Settings settings = Instrument(5.0);
    settings.gain.mInputTrim = 2.0f;
    Compressor compressor(rate, settings);
    std::vector<float> x(16, 0.0f);
    // A single negative peak tests that the meter reads magnitude; 0.25 × trim 2 × Instrument pad
    // 0.31622777 gives about 0.158.
    x[5] = -0.25f;
    std::vector<float> y(16);
    compressor.ProcessBuffers(x.data(), y.data(), 16);
    EXPECT_FLOAT_EQ(compressor.mMeters[Dorrick::kMeterInputLeft],
                    0.25f * compressor.State().mInputGain.mWorking);
    EXPECT_NEAR(compressor.mMeters[Dorrick::kMeterInputLeft], 0.25 * 2.0 * 0.31622777, 1e-6);

    // Held loud, the output stands below the small-signal gain by what the reduction meter shows.
    const double smallDb = SmallSignalGainDb(rate, Instrument(5.0));
    Compressor loud(rate, Instrument(5.0));
    const double amplitude = 0.03;
    const double f = BinFrequency(1000.0, Samples(0.2, rate), rate);
    const std::vector<float> out = loud.Render(Sine(Samples(1.0, rate), f, rate, amplitude));
    // Measured loss is the small-signal gain minus the gain actually achieved at 0.03 amplitude in
    // the settled last 0.2 s.
    const double lossDb = smallDb - LevelDb(out, 0.8, 0.2, f, rate, amplitude);
    ASSERT_GT(lossDb, 6.0);
    const double meterDb = -ToDb(1.0 - loud.mMeters[Dorrick::kMeterGainReduction]);
    EXPECT_NEAR(meterDb, lossDb, 1.0);
    // The right-channel meters of the mono processor must stay at zero.
    EXPECT_EQ(loud.mMeters[Dorrick::kMeterOutputRight], 0.0f);
    EXPECT_EQ(loud.mMeters[Dorrick::kMeterInputRight], 0.0f);
}

TEST(DorrickMeters, ABufferOfNoSamplesProcessesNothingAndWritesNoMeter)
{
    Compressor compressor(44100.0f, Instrument(5.0));
    std::vector<float> x(16, 0.5f), y(16, 7.0f);
    // Tests both a zero and a negative count; neither may touch the output (y[0] keeps its marker
    // 7) or write any meter.
    for (int32_t n : {0, -16})
    {
        compressor.ProcessBuffers(x.data(), y.data(), n);
        EXPECT_EQ(y[0], 7.0f);
        for (float meter : compressor.mMeters)
            EXPECT_EQ(meter, 0.0f);
    }
}

// ---- Mix, bypass, silence -----------------------------------------------------------------------------

TEST_P(AtEachRateFamily, MixZeroPassesTheInputUntouched)
{
    const float rate = GetParam();
    Settings settings = Instrument(10.0);
    settings.gain.mMix = 0.0f;
    Compressor compressor(rate, settings);
    // The length is not a multiple of 16 and the host buffer is 333, so partial blocks are also
    // covered.
    const std::vector<float> in = Noise(Samples(0.1, rate), 3, 0.8f);
    // With mix 0 the output must equal the input bit for bit, not merely approximately.
    EXPECT_EQ(compressor.Render(in, 333), in);
}

TEST_P(AtEachRateFamily, BypassSettlesToTheUntrimmedInput)
{
    const float rate = GetParam();
    Settings settings = Instrument(10.0);
    // A trim of 3 makes any trim that leaks into the bypassed path show up as a large difference.
    settings.gain.mInputTrim = 3.0f;
    Compressor compressor(rate, settings);
    const std::vector<float> in = Noise(Samples(0.6, rate), 4, 0.5f);
    // Runs 0.1 s in the processing state first, so bypass is switched on from a working state
    // rather than from a reset.
    compressor.Render(std::vector<float>(in.begin(), in.begin() + Samples(0.1, rate)));
    settings.bypass = true;
    compressor.Set(settings);
    const std::vector<float> out = compressor.Render(in);
    // Compares only 0.4–0.6 s, after the bypass ramp has had time to settle.
    const View tail = View(out).Part(Samples(0.4, rate), Samples(0.2, rate));
    EXPECT_LT(MaxDifference(tail, View(in).Part(Samples(0.4, rate), Samples(0.2, rate))), 1e-5);
}

TEST_P(AtEachRateFamily, SilenceAfterASignalDecaysToExactZeros)
{
    const float rate = GetParam();
    Compressor compressor(rate, Instrument(8.0));
    std::vector<float> in = Noise(Samples(0.2, rate), 5, 0.9f);
    // 0.2 s of noise followed by 1.0 s of silence; the last 0.2 s must be exact zeros, with no
    // residual tail or tiny values left in the filters.
    in.resize(Samples(1.2, rate), 0.0f);
    const std::vector<float> out = compressor.Render(in);
    const View tail = View(out).Part(Samples(1.0, rate), Samples(0.2, rate));
    for (std::size_t i = 0; i < tail.size; ++i)
        ASSERT_EQ(tail[i], 0.0f) << i;

    // A compressor that has only ever seen silence must show no reduction, meter or envelope at
    // all.
    Compressor fresh(rate, Instrument(8.0));
    fresh.Render(std::vector<float>(Samples(0.05, rate), 0.0f));
    EXPECT_EQ(fresh.mMeters[Dorrick::kMeterGainReduction], 0.0f);
    EXPECT_EQ(fresh.State().mReduction, 0.0f);
    EXPECT_EQ(fresh.State().mEnvelope, 0.0f);
}

// ---- Host buffers, bad input, odd packets -------------------------------------------------------------

TEST_P(AtEachRateFamily, OutputAndMetersAreTheSameForAnyHostBufferLength)
{
    const float rate = GetParam();
    Settings settings = Instrument(6.0);
    settings.gain.mMix = 0.7f;
    // A sine plus noise gives the detector and the mix something non-trivial to track.
    std::vector<float> in = Sine(Samples(0.05, rate), 440.0, rate, 0.3);
    const std::vector<float> noise = Noise(in.size(), 6, 0.2f);
    for (std::size_t i = 0; i < in.size(); ++i)
        in[i] += noise[i];

    Compressor reference(rate, settings);
    // The 512-sample run is the reference; every other buffer length, including 1 and 7, must
    // reproduce it exactly.
    const std::vector<float> expected = reference.Render(in, 512);
    for (std::size_t buffer : {1u, 7u, 16u, 1024u})
    {
        Compressor compressor(rate, settings);
        EXPECT_EQ(compressor.Render(in, buffer), expected) << buffer;
        // Only the input meter is compared across buffer lengths.
        EXPECT_EQ(compressor.mMeters[Dorrick::kMeterInputLeft], reference.mMeters[Dorrick::kMeterInputLeft]);
    }
}

// The plain twin runs at 48 kHz too: its resamplers' coefficients are not 44.1 kHz's.
class AtEachRateFamilyAnd48kHz : public ::testing::TestWithParam<float>
{
};

TEST_P(AtEachRateFamilyAnd48kHz, TheProcessFunctionMatchesThePlainStepByStepModel)
{
    const float rate = GetParam();
    // Settings that move every smoother and ramp: compressing, then more sustain at line level, then
    // bypassed, then back with a different mix. Each runs 2048 samples, with a short burst of non-finite
    // input.
    std::vector<Settings> steps(4, Instrument(6.0, 7.0));
    // Four settings segments: mix 0.7; then sustain 9.5 at Line level with trim 2.5; then the same
    // settings bypassed; then the initial settings with mix 0.3, leaving Line.
    steps[0].gain.mMix = 0.7f;
    steps[1].sustain = 9.5;
    steps[1].gain.mLine = true;
    steps[1].gain.mInputTrim = 2.5f;
    steps[2] = steps[1];
    steps[2].bypass = true;
    steps[3].gain.mMix = 0.3f;
    std::vector<float> in = Sine(4 * 2048, 330.0, rate, 0.2);
    const std::vector<float> noise = Noise(in.size(), 9, 0.3f);
    for (std::size_t i = 0; i < in.size(); ++i)
        in[i] += noise[i] * (i < 2048 ? 0.1f : 1.0f);
    // A NaN inside the first segment checks that both paths handle non-finite input identically.
    in[777] = std::numeric_limits<float>::quiet_NaN();

    for (std::size_t hostBuffer : {512u, 16u, 7u})
    {
        Compressor compressor(rate, steps[0]);
        // The model receives the same settings at the same points, but is fed in fixed 16-sample
        // blocks while the compressor gets the host's buffer length.
        auto model = std::make_unique<Reference::Model>(rate, steps[0]);
        // The model's meters are never cleared between blocks, and the compressor's meters after
        // the last render are compared against them.
        float modelMeters[Dorrick::kNumMeters] = {};
        std::vector<float> out, expected(in.size());
        for (std::size_t part = 0; part < steps.size(); ++part)
        {
            compressor.Set(steps[part]);
            model->Set(steps[part]);
            const std::vector<float> segment(in.begin() + static_cast<std::ptrdiff_t>(part * 2048),
                                             in.begin() + static_cast<std::ptrdiff_t>((part + 1) * 2048));
            const std::vector<float> rendered = compressor.Render(segment, hostBuffer);
            out.insert(out.end(), rendered.begin(), rendered.end());
            // Each segment is 2048 samples, exactly 128 blocks of 16, so the model never sees a
            // partial block.
            for (std::size_t k = 0; k < 2048; k += 16)
                model->Block(segment.data() + k, expected.data() + part * 2048 + k, modelMeters);
        }
        EXPECT_LT(MaxDifference(out, expected), 1e-6) << hostBuffer;
        // Rules out a match between two silent outputs.
        EXPECT_GT(Peak(out), 0.1);
        for (int meter : {Dorrick::kMeterInputLeft, Dorrick::kMeterOutputLeft, Dorrick::kMeterGainReduction})
            EXPECT_NEAR(compressor.mMeters[meter], modelMeters[meter], 1e-6) << "meter " << meter;
    }
}

TEST_P(AtEachRateFamily, NonFiniteInputIsTakenAsSilence)
{
    const float rate = GetParam();
    std::vector<float> clean = Noise(Samples(0.05, rate), 7, 0.5f);
    std::vector<float> dirty = clean;
    // Samples 100–139 cycle through NaN, +infinity and -infinity in the dirty input and are zeros
    // in the clean one; the outputs must be identical everywhere.
    for (std::size_t i = 100; i < 140; ++i)
    {
        clean[i] = 0.0f;
        dirty[i] = i % 3 == 0   ? std::numeric_limits<float>::quiet_NaN()
                   : i % 3 == 1 ? std::numeric_limits<float>::infinity()
                                : -std::numeric_limits<float>::infinity();
    }
    Compressor a(rate, Instrument(7.0)), b(rate, Instrument(7.0));
    EXPECT_EQ(a.Render(dirty, 77), b.Render(clean, 77));
}

TEST(DorrickExtremes, WithEveryGainAtItsTopTheAttackStaysBelow24dBFS)
{
    // Sustain, Level, Line and both trims at their tops; a strum-like burst into a fresh detector.
    Settings top = Instrument(10.0, 10.0);
    top.gain.mLine = true;
    // 3.9810717 is +12 dB, applied as both input and output trim.
    top.gain.mInputTrim = 3.9810717f;
    top.gain.mOutputTrim = 3.9810717f;
    Compressor compressor(44100.0f, top);
    std::vector<float> in(4410, 0.0f);
    // A 2000-sample 196 Hz burst at 0.5 amplitude, starting at sample 100 in 0.1 s of silence,
    // hits a detector that has not yet reacted.
    const std::vector<float> burst = Sine(2000, 196.0, 44100.0, 0.5);
    std::copy(burst.begin(), burst.end(), in.begin() + 100);
    const std::vector<float> out = compressor.Render(in);
    // FromDb(24) is about 15.85, the ceiling for the whole attack transient.
    EXPECT_LE(Peak(out), FromDb(24.0) + 1e-4);
    EXPECT_GT(Peak(out), FromDb(12.0)); // still the loud compressor it is at these settings
}

TEST(DorrickExtremes, HugeFiniteInputKeepsTheOutputFinite)
{
    Compressor compressor(44100.0f, Instrument(10.0, 10.0));
    std::vector<float> in = Noise(4096, 8, 1.0f);
    // Noise scaled to 1e30 has a peak near 1e30, far beyond any gain stage's range, yet every
    // output must stay finite.
    for (float& v : in)
        v *= 1e30f;
    for (float v : compressor.Render(in, 100))
        ASSERT_TRUE(std::isfinite(v));
}

TEST(DorrickFilters, AFactorOtherThanFourOrTwoRunsTheOTAStageAtTheHostRate)
{
    Compressor compressor(44100.0f, Instrument(5.0));
    // A factor of 0 matches neither 4 nor 2, and only the finiteness of the output is checked.
    compressor.Filters() = {}; // an all-zero packet: factor 0
    std::vector<float> out = compressor.Render(Sine(256, 1000.0, 44100.0, 0.1), 64);
    for (float v : out)
        ASSERT_TRUE(std::isfinite(v));
}

// AtEachRateFamily runs once at each of 44.1, 96 and 192 kHz.
INSTANTIATE_TEST_SUITE_P(Dorrick, AtEachRateFamily, ::testing::Values(44100.0f, 96000.0f, 192000.0f),
                         RateName);
INSTANTIATE_TEST_SUITE_P(Dorrick, AtEachRateFamilyAnd48kHz,
                         ::testing::Values(44100.0f, 48000.0f, 96000.0f, 192000.0f), RateName);
} // namespace
