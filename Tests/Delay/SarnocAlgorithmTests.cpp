// The bucket-brigade delay's process function, judged by what it does to impulses, tones and silence.
#include "DelaySignals.h"
#include "SarnocRig.h"

#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

namespace
{
using namespace SarnocTest;
using namespace TestSignals;
using DelayTest::DelayModulation;
using DelayTest::Samples;
using DelayTest::Silence;

/** Index of the largest magnitude in out[from, from + length). */
std::size_t PeakAt(const std::vector<float>& out, std::size_t from, std::size_t length)
{
    // PeakIndex counts from the start of the part, so `from` is added back to give an index into
    // the whole output: a peak 100 samples into a part starting at 3528 is reported as 3628.
    return from + PeakIndex(View(out).Part(from, length));
}

class SarnocAtEachRateFamily : public ::testing::TestWithParam<float>
{
};

// ------------------------------------------------------------------------------------------------ echoes

TEST_P(SarnocAtEachRateFamily, TheFirstEchoAndTheRepeatsFollowTheDelay)
{
    // One rate per suite value (44100, 96000, 192000 Hz), so each test runs once at each of the
    // three rates.
    const float fs = GetParam();
    SSarnocValues v = WetOnly();
    v.mDelay = 0.1f; // feedback at its default: each repeat weaker than the last
    Delay delay(fs, v);
    delay.Render(Silence(0.5, fs)); // the line's curve settles on its operating point

    // Loud enough for the compander: its expander lets quiet, short sounds through only weakly.
    const std::vector<float> out = delay.Render(Impulse(Samples(0.25, fs), 0, 0.5f)).left;
    // The set delay in samples, e.g. 4410 at 44100 Hz; the first echo is expected BlockLength
    // samples earlier than this.
    const double samples = 0.1 * fs;
    const std::size_t window = Samples(0.04, fs);
    // Both search windows are 40 ms wide and start 20 ms before the expected echo (80 and 180 ms),
    // so each holds one echo and not the other.
    const std::size_t first = PeakAt(out, Samples(0.08, fs), window);
    const std::size_t second = PeakAt(out, Samples(0.18, fs), window);
    // The line delays by one block less than the delay; the feedback loop adds that block back.
    EXPECT_NEAR(first / fs, (samples - delay.BlockLength()) / fs, 5e-4);
    // The spacing between echoes is the whole delay, not delay minus a block, because the feedback
    // loop adds the block back.
    EXPECT_NEAR((second - first) / fs, 0.1, 5e-4);
    // The repeat must be above 1% of the first echo (-40 dB) to count as a repeat, and below it so
    // each repeat is weaker.
    EXPECT_GT(std::fabs(out[second]), 0.01 * std::fabs(out[first])) << "a repeat";
    EXPECT_LT(std::fabs(out[second]), std::fabs(out[first]));
}

TEST_P(SarnocAtEachRateFamily, BuffersOfAnyLengthGiveTheSameSamples)
{
    // Depth 8 and noise on make the result depend on modulation and noise state, so exact equality
    // with the 512-sample render shows that the state carries across calls identically whatever
    // the split.
    const float fs = GetParam();
    SSarnocValues v;
    v.mDelay = 0.05f;
    v.mDepth = 8.0f;
    v.mNoise = true;
    const std::vector<float> signal = Noise(Samples(0.15, fs), 9u, 0.3f);
    Delay reference(fs, v);
    const Channels expected = reference.Render(signal, 512);
    // Buffers of 1 and 7 samples split the signal off any block boundary; 1024 covers several
    // blocks in one call.
    for (std::size_t buffer : {1u, 7u, 64u, 1024u})
    {
        Delay delay(fs, v);
        const Channels out = delay.Render(signal, buffer);
        EXPECT_EQ(MaxDifference(out.left, expected.left), 0.0) << buffer;
        EXPECT_EQ(MaxDifference(out.right, expected.right), 0.0) << buffer;
    }
}

TEST_P(SarnocAtEachRateFamily, AMonoInstanceGivesTheSameSamplesForBuffersOfAnyLength)
{
    const float fs = GetParam();
    SSarnocValues v;
    v.mDelay = 0.05f;
    v.mDepth = 8.0f;
    v.mNoise = true;
    v.mMix = 6.0f;
    const std::vector<float> signal = Noise(Samples(0.15, fs), 5u, 0.3f);
    Delay reference(fs, v, false);
    // The reference is rendered one sample per call, the finest split; the others must equal it
    // exactly.
    const std::vector<float> expected = reference.Render(signal, 1).left;
    for (std::size_t buffer : {7u, 64u, 512u})
    {
        Delay delay(fs, v, false);
        EXPECT_EQ(MaxDifference(delay.Render(signal, buffer).left, expected), 0.0) << buffer;
    }
}

INSTANTIATE_TEST_SUITE_P(Sarnoc, SarnocAtEachRateFamily, ::testing::Values(44100.0f, 96000.0f, 192000.0f),
                         [](const ::testing::TestParamInfo<float>& info)
                         { return std::to_string(static_cast<int>(info.param)) + "Hz"; });

TEST(SarnocFeedback, AtZeroThereIsOneRepeat)
{
    constexpr float fs = 44100.0f;
    SSarnocValues v = WetOnly();
    v.mDelay = 0.1f;
    v.mFeedback = 0.0f;
    Delay delay(fs, v);
    delay.Render(Silence(0.5, fs));
    const std::vector<float> out = delay.Render(Impulse(Samples(0.35, fs), 0, 0.05f)).left;
    const double first = Peak(View(out).Part(Samples(0.08, fs), Samples(0.04, fs)));
    const double second = Peak(View(out).Part(Samples(0.18, fs), Samples(0.04, fs)));
    const double third = Peak(View(out).Part(Samples(0.28, fs), Samples(0.04, fs)));
    // The first echo must be clearly present, or the ratios below would prove nothing.
    EXPECT_GT(first, 1e-3);
    // Feedback 0.00016, through the loop's compander: the second repeat is about 57 dB down.
    EXPECT_LT(second, first * 3e-3);
    // A third echo would come only through the loop again, so it must be as far down as the
    // second.
    EXPECT_LT(third, first * 3e-3);
}

// ---------------------------------------------------------------------------------------- the clock LFO

struct LfoCase
{
    // Mode of the clock LFO, and the delay and depth values it is checked at; the expected rate
    // depends only on the mode.
    bool vibrato;
    float delay, depth;
};

class SarnocClockLfo : public ::testing::TestWithParam<LfoCase>
{
};

TEST_P(SarnocClockLfo, RunsAtTheModesRateWhateverTheDelayAndDepth)
{
    const LfoCase& c = GetParam();
    constexpr float fs = 48000.0f;
    constexpr double f0 = 1000.0;
    SSarnocValues v = WetOnly();
    v.mVibrato = c.vibrato;
    v.mDelay = c.delay;
    v.mDepth = c.depth;
    v.mFeedback = 0.0f;
    Delay delay(fs, v);
    // Vibrato at 3.35 Hz gives about 8 cycles in 2.5 s; the slow mode at 0.7272 Hz gives about 5
    // cycles in 7 s, enough for the three crossings asserted below.
    const double seconds = c.vibrato ? 2.5 : 7.0;
    const std::vector<float> out = delay.Render(Sine(Samples(0.6 + seconds, fs), f0, fs, 0.05)).left;
    // The first 0.6 s is dropped so the first echo and the settling of the line are not measured.
    const std::vector<float> steady(out.begin() + static_cast<std::ptrdiff_t>(Samples(0.6, fs)), out.end());
    const std::vector<double> d = DelayModulation(steady, f0, fs, 48);
    // DelayModulation with a 48-sample period gives one delay value per 12 samples: 4000 values
    // per second at 48 kHz.
    const double rate = fs / 12.0; // delay values per second

    // The delay rises through its mean once per cycle (the LFO has one crest and one trough).
    std::vector<double> crossings;
    // Upward crossings of zero, placed by linear interpolation: d[i-1] = -1, d[i] = 3 gives i - 1
    // + 0.25, then divided by the value rate to give seconds.
    for (std::size_t i = 1; i < d.size(); ++i)
        if (d[i - 1] < 0.0 && d[i] >= 0.0)
            crossings.push_back((static_cast<double>(i - 1) + d[i - 1] / (d[i - 1] - d[i])) / rate);
    ASSERT_GE(crossings.size(), 3u);
    // The mean period is the span from first to last crossing over the number of intervals, which
    // averages out jitter in single crossings.
    const double period = (crossings.back() - crossings.front()) / static_cast<double>(crossings.size() - 1);
    // The slow mode gets a tighter tolerance because its longer run gives a longer span to average
    // over.
    EXPECT_NEAR(1.0 / period, c.vibrato ? 3.35 : 0.7272, c.vibrato ? 0.02 : 0.005);
}

INSTANTIATE_TEST_SUITE_P(Sarnoc, SarnocClockLfo,
                         ::testing::Values(LfoCase{false, 0.26f, 3.5f}, LfoCase{false, 0.1f, 10.0f},
                                           LfoCase{true, 0.26f, 3.5f}, LfoCase{true, 0.35f, 6.0f}));

TEST(SarnocClock, MoreDepthShortensTheMeanDelay)
{
    constexpr float fs = 44100.0f;
    // Impulses spread over one chorus cycle (1.375 s); each echo is found alone.
    auto meanEcho = [&](float depth)
    {
        SSarnocValues v = WetOnly();
        v.mDepth = depth;
        v.mFeedback = 0.0f;
        Delay delay(fs, v);
        delay.Render(Silence(0.3, fs));
        constexpr int impulses = 8;
        // At 44100 Hz the spacing is about 172 ms. With echoes near 0.26 s, the echo of the
        // impulse before lands 88 ms after impulse k and the echo of the next one 432 ms after it,
        // both outside the 150 to 310 ms search window.
        const std::size_t spacing = Samples(1.375 / impulses, fs);
        // 0.4 s of extra silence lets the last impulse's echo fall inside the signal.
        std::vector<float> signal(spacing * impulses + Samples(0.4, fs), 0.0f);
        for (int k = 0; k < impulses; ++k)
            signal[k * spacing] = 0.05f;
        const std::vector<float> out = delay.Render(signal).left;
        double sum = 0.0;
        for (int k = 0; k < impulses; ++k)
            sum += static_cast<double>(PeakAt(out, k * spacing + Samples(0.15, fs), Samples(0.16, fs)) -
                                       k * spacing);
        return sum / impulses / fs;
    };
    const double still = meanEcho(0.0f), deep = meanEcho(10.0f);
    // With no depth the echo comes 16 samples before the 0.26 s delay, by the same one-block lead
    // as in the first test.
    EXPECT_NEAR(still, 0.26 - 16.0 / fs, 5e-4);
    EXPECT_LT(deep, still - 0.005);
}

TEST(SarnocClock, ADelayChangeGlidesInPitchWithoutAClick)
{
    constexpr float fs = 48000.0f;
    constexpr double f0 = 1000.0;
    SSarnocValues v = WetOnly();
    v.mFeedback = 0.0f;
    Delay delay(fs, v);
    const std::vector<float> tone = Sine(Samples(2.0, fs), f0, fs, 0.05);
    // The split is rounded down to a multiple of 16 samples, so the change is posted on a
    // 16-sample boundary (48000 here).
    const std::size_t half = Samples(1.0, fs) / 16 * 16;
    std::vector<float> out = delay.Render(std::vector<float>(tone.begin(), tone.begin() + half)).left;
    v.mDelay = 0.2f; // the clock speeds up at once
    // The new records are posted between two renders, as a host posts a change between process
    // calls.
    delay.Set(v);
    const std::vector<float> after = delay.Render(std::vector<float>(tone.begin() + half, tone.end())).left;

    // The largest sample-to-sample step; a click would show as a jump well above the steepest
    // slope of the steady tone.
    auto largestStep = [](View x)
    {
        double step = 0.0;
        for (std::size_t i = 1; i < x.size; ++i)
            step = std::max(step, std::fabs(static_cast<double>(x[i]) - x[i - 1]));
        return step;
    };
    // The baseline is the last 0.2 s before the change, where the echo is a steady tone.
    const double before = largestStep(View(out).Part(half - Samples(0.2, fs), Samples(0.2, fs)));
    EXPECT_LT(largestStep(View(after).Part(0, Samples(0.3, fs))), 1.5 * before) << "no click";

    // While the line holds sound clocked in at the old rate it plays it faster: the pitch rises by the ratio
    // of the clocks, then comes back once the line is full of sound clocked at the new rate.
    const std::vector<double> d = DelayModulation(after, f0, fs, 48);
    const double rate = fs / 12.0;
    auto frequencyAt = [&](double from, double to)
    {
        const auto a = static_cast<std::size_t>(from * rate), b = static_cast<std::size_t>(to * rate);
        // Pitch is f0 times one minus the slope of the delay in samples per sample. A delay
        // shrinking by 0.3 samples per sample gives 1.3 × 1000 = 1300 Hz, the expected 0.26 / 0.2
        // ratio.
        return f0 * (1.0 - (d[b] - d[a]) / ((to - from) * fs));
    };
    // From 30 to 150 ms after the change the line still plays sound clocked in at the old rate.
    EXPECT_NEAR(frequencyAt(0.03, 0.15), f0 * 0.26 / 0.2, 0.05 * f0);
    // From 0.5 to 0.9 s the line holds only new-rate sound, so the pitch must be back within 0.2%.
    EXPECT_NEAR(frequencyAt(0.5, 0.9), f0, 0.002 * f0);
}

// ------------------------------------------------------------------------------------- bypass and silence

TEST(SarnocBypass, PassesTheInputOnceTheCrossFadeHasSettled)
{
    constexpr float fs = 44100.0f;
    SSarnocValues v;
    v.mMasterBypass = true;
    Delay delay(fs, v);
    // 0.3 s of silence first lets the bypass cross-fade finish before the signal is compared.
    delay.Render(Silence(0.3, fs));
    const std::vector<float> left = Sine(Samples(0.1, fs), 440.0, fs, 0.5),
                             right = Noise(left.size(), 4u, 0.5f);
    const Channels out = delay.Render(left, right, 256);
    // Bypass must pass both channels unchanged to within 1e-6, the right side carrying different
    // noise so a swapped or copied channel would fail.
    EXPECT_LT(MaxDifference(out.left, left), 1e-6);
    EXPECT_LT(MaxDifference(out.right, right), 1e-6);
}

struct SilenceCase
{
    float rate;
    bool noise;
};

class SarnocSilenceIn : public ::testing::TestWithParam<SilenceCase>
{
};

TEST_P(SarnocSilenceIn, StaysBelowMinus120dBFromTheStartAndOnceTheRepeatsDieUnlessTheNoiseIsOn)
{
    // The line's curve sits on its operating point: a constant after the line that the wet and feedback
    // high-passes take away. A new instance starts on it, without a bump; what is left in silence is rounding
    // far below hearing.
    const SilenceCase& c = GetParam();
    SSarnocValues v;
    v.mNoise = c.noise;
    v.mFeedback = 3.0f;
    v.mDelay = 0.05f;
    Delay delay(c.rate, v);
    // The first 0.5 s is kept to check the new instance's start; the later renders excite the
    // line, then let the feedback-3 repeats die away.
    const Channels start = delay.Render(Silence(0.5, c.rate));
    delay.Render(Noise(Samples(0.1, c.rate), 2u, 0.3f));
    delay.Render(Silence(2.5, c.rate)); // the repeats die away
    const Channels out = delay.Render(Silence(0.3, c.rate));
    if (c.noise)
    {
        // With noise on, the line's noise must still be audible after the repeats have gone.
        EXPECT_GT(Peak(out.left), 1e-7);
    }
    else
    {
        EXPECT_LT(Peak(start.left), 1e-6) << "a new instance starts on the operating point";
        EXPECT_LT(Peak(start.right), 1e-6);
        EXPECT_LT(Peak(out.left), 1e-6);
        EXPECT_LT(Peak(out.right), 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(Sarnoc, SarnocSilenceIn,
                         ::testing::Values(SilenceCase{44100.0f, false}, SilenceCase{96000.0f, false},
                                           SilenceCase{192000.0f, false}, SilenceCase{44100.0f, true}),
                         [](const ::testing::TestParamInfo<SilenceCase>& info)
                         {
                             return std::to_string(static_cast<int>(info.param.rate)) + "Hz" +
                                    (info.param.noise ? "_NoiseOn" : "_NoiseOff");
                         });

// ---------------------------------------------------------------------------------------- robustness

TEST(SarnocRealTime, ProcessingAllocatesNothing)
{
    for (float fs : {44100.0f, 96000.0f, 192000.0f})
    {
        // One instance per rate, made before the counter exists, so only the Process calls are
        // counted.
        Delay delay(fs, SSarnocValues{});
        std::vector<float> left = Noise(1000, 1u, 0.3f), right = Noise(1000, 2u, 0.3f), outLeft(1000),
                           outRight(1000);
        float* inputs[2] = {left.data(), right.data()};
        float* outputs[2] = {outLeft.data(), outRight.data()};
        QVRTest::AllocationCounter allocations;
        delay.Process(inputs, outputs, 1000); // whole blocks and a remainder
        // The 7-sample call follows a call that ended in a partial block, so the leftover handling
        // is counted too.
        delay.Process(inputs, outputs, 7);
        EXPECT_EQ(allocations.Count(), 0) << fs << " Hz";
    }
}

TEST(SarnocInput, NonFiniteSamplesAreSilenceAndExtremeOnesStayFinite)
{
    constexpr float fs = 44100.0f;
    SSarnocValues v;
    v.mDelay = 0.05f;
    Delay clean(fs, v), dirty(fs, v);
    std::vector<float> signal = Noise(Samples(0.2, fs), 6u, 0.3f), spoiled = signal;
    // Nine positions from 100 to 396, 37 apart. Odd ones get NaN and even ones infinity, while the
    // clean copy gets zero, so each spoiled sample must act exactly as silence.
    for (std::size_t i = 100; i < 400; i += 37)
    {
        signal[i] = 0.0f;
        spoiled[i] = i % 2 ? std::numeric_limits<float>::quiet_NaN() : std::numeric_limits<float>::infinity();
    }
    EXPECT_EQ(MaxDifference(dirty.Render(spoiled).left, clean.Render(signal).left), 0.0);

    Delay loud(fs, v);
    std::vector<float> extreme(Samples(0.2, fs));
    for (std::size_t i = 0; i < extreme.size(); ++i)
        extreme[i] = i % 3 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
    for (float y : loud.Render(extreme).left)
        ASSERT_TRUE(std::isfinite(y));
}

TEST(SarnocInput, RecordsOfAllZerosAndAnyStageCountProcessSafely)
{
    constexpr float fs = 44100.0f;
    Delay delay(fs, SSarnocValues{});
    delay.ClearRecords(); // before the first packets; the stage count 0 would mask the ring to nothing
    for (float y : delay.Render(Noise(Samples(0.05, fs), 3u, 0.3f)).left)
        ASSERT_TRUE(std::isfinite(y));
    delay.Set(SSarnocValues{});
    delay.DelayTimeRecord().mStages = 1 << 20; // not a length the line has: read as the normal line
    for (float y : delay.Render(Noise(Samples(0.05, fs), 3u, 0.3f)).left)
        ASSERT_TRUE(std::isfinite(y));
}

TEST(SarnocChannels, AMonoInstanceWritesOnlyTheLeftSideAndItsMeters)
{
    constexpr float fs = 44100.0f;
    // The false argument makes a mono instance; its Render returns an empty right side.
    Delay delay(fs, SSarnocValues{}, false);
    const Channels out = delay.Render(Noise(Samples(0.05, fs), 8u, 0.3f));
    EXPECT_TRUE(out.right.empty());
    EXPECT_GT(Peak(out.left), 0.01);
    EXPECT_GT(delay.mMeters[Sarnoc::kMeterOutputLeft], 0.0f);
    EXPECT_GT(delay.mMeters[Sarnoc::kMeterInputLeft], 0.0f);
    // The right meters must stay at exactly zero, which shows that the mono path never touches
    // them.
    EXPECT_EQ(delay.mMeters[Sarnoc::kMeterOutputRight], 0.0f);
    EXPECT_EQ(delay.mMeters[Sarnoc::kMeterInputRight], 0.0f);
}
} // namespace
