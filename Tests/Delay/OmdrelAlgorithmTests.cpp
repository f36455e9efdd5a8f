// The tape-loop echo's process function, judged by what it does to impulses, sines, noise and silence.
#include "DelaySignals.h"
#include "OmdrelRig.h"
#include "Signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
using namespace OmdrelTest;
using namespace TestSignals;
using DelayTest::Samples;
using DelayTest::Silence;

/** A sine burst of `seconds`, then silence up to `total` seconds. */
std::vector<float> Burst(double frequency, double seconds, double total, float rate, double amplitude = 0.1)
{
    std::vector<float> x = Sine(Samples(seconds, rate), frequency, rate, amplitude);
    x.resize(Samples(total, rate), 0.0f);
    return x;
}

/**
 * Every new misc record closes the muffler until the settle detector has caught up with the delay
 * (longer at higher rates: the detector runs once per block). Run silence until the echo is open.
 */
void Settle(Echo& echo)
{
    echo.Render(Silence(0.1 + 0.33 * echo.BlockLength() / 16.0, echo.SampleRate()), 1024);
}

/** Level in dB of a sine of `frequency` in out[from, from + length) relative to `amplitude`. */
double LevelDb(const std::vector<float>& out, double from, double length, double frequency, float rate,
               double amplitude = 0.1)
{
    return ToDb(
        Goertzel(View(out).Part(Samples(from, rate), Samples(length, rate)), frequency, rate).magnitude /
        amplitude);
}

std::string RateName(const ::testing::TestParamInfo<float>& info)
{
    return std::to_string(static_cast<int>(info.param)) + "Hz";
}

class AtEachRateFamily : public ::testing::TestWithParam<float>
{
};

// ------------------------------------------------------------------------------------------------ echoes

TEST_P(AtEachRateFamily, EchoesArriveAtTheDelayAndMixSetsDryAndWet)
{
    const float fs = GetParam();
    SOmdrelMiscValues v = WetOnly();
    v.mDelay = 0.1f;
    auto echo = Echo::Make(fs, v);
    Settle(*echo);

    // Impulse: the first echo comes one block early (the block the feedback adds back to every repeat),
    // the repeats follow at the delay, each weaker than the last.
    const std::vector<float> out = echo->Render(Impulse(Samples(0.25, fs), 0, 0.5f), 1024).left;
    const double delay = std::floor(0.1 * fs);
    const std::size_t window = Samples(0.05, fs);
    const std::size_t first = Samples(0.075, fs) + PeakIndex(View(out).Part(Samples(0.075, fs), window));
    const std::size_t second = Samples(0.175, fs) + PeakIndex(View(out).Part(Samples(0.175, fs), window));
    // The wet filters add a few tens of microseconds at every rate.
    EXPECT_NEAR(first / fs, (delay - echo->BlockLength()) / fs, 1e-4);
    EXPECT_NEAR((second - first) / fs, delay / fs, 1e-4);
    EXPECT_LT(Peak(View(out).Part(second - 100, 200)), 0.5 * Peak(View(out).Part(first - 100, 200)));

    // A 1 kHz burst at full mix: nothing dry, the echo at the same level at every rate.
    echo->Render(Silence(0.2, fs), 1024);
    const std::vector<float> wet = echo->Render(Burst(1000.0, 0.06, 0.16, fs), 512).left;
    EXPECT_LT(LevelDb(wet, 0.01, 0.04, 1000.0, fs), -80.0);
    EXPECT_NEAR(LevelDb(wet, 0.11, 0.04, 1000.0, fs), 0.5, 0.5);

    // The same burst at the least mix: dry at unity (line level trims cancel), the echo far below.
    v.mMix = 1.0f;
    const std::vector<float> dry = Echo::Make(fs, v)->Render(Burst(1000.0, 0.06, 0.16, fs), 512).left;
    EXPECT_NEAR(LevelDb(dry, 0.01, 0.04, 1000.0, fs), 0.0, 0.05);
    EXPECT_LT(LevelDb(dry, 0.11, 0.04, 1000.0, fs), -55.0);
}

INSTANTIATE_TEST_SUITE_P(Omdrel, AtEachRateFamily, ::testing::Values(44100.0f, 96000.0f, 192000.0f),
                         RateName);

TEST(OmdrelFeedback, RepeatsDecayGeometricallyByTheFeedbackGain)
{
    const float fs = 44100.0f;
    // Levels of the echoes of a 1 kHz burst: echo k sits at k * 0.1 s.
    auto levels = [fs](float feedback)
    {
        SOmdrelMiscValues v = WetOnly();
        v.mDelay = 0.1f;
        v.mFeedback = feedback;
        auto echo = Echo::Make(fs, v);
        Settle(*echo);
        const std::vector<float> out = echo->Render(Burst(1000.0, 0.05, 0.45, fs), 1024).left;
        std::vector<double> dB;
        for (int k = 1; k <= 4; ++k)
            dB.push_back(LevelDb(out, 0.1 * k + 0.01, 0.03, 1000.0, fs));
        return dB;
    };
    const std::vector<double> low = levels(4.5f), high = levels(7.0f);
    // Each pass round the loop costs the same at a steady tone.
    EXPECT_NEAR(low[1] - low[2], low[2] - low[3], 0.2);
    EXPECT_GT(low[1] - low[2], 3.0);
    // The first echo never went round the loop; every further repeat scales with the feedback gain.
    EXPECT_NEAR(high[0], low[0], 0.01);
    const double perRepeat = ToDb(0.202 / 0.05495);
    EXPECT_NEAR((high[2] - high[1]) - (low[2] - low[1]), perRepeat, 0.1);
    EXPECT_NEAR((high[3] - high[2]) - (low[3] - low[2]), perRepeat, 0.1);
}

// ------------------------------------------------------------------------------------------------ bypass

TEST(OmdrelBypass, PassesTheInputWhileTheTapeKeepsRecording)
{
    const float fs = 44100.0f;
    auto echo = Echo::Make(fs, WetOnly());
    echo->SetBypass(true);
    Settle(*echo);
    const std::vector<float> burst = Burst(1000.0, 0.1, 0.1, fs);
    const std::vector<float> bypassed = echo->Render(burst, 256).left;
    EXPECT_LT(MaxDifference(bypassed, burst), 1e-6);

    echo->SetBypass(false);
    const std::vector<float> after = echo->Render(Silence(0.4, fs), 256).left;
    // The burst recorded while bypassed comes back at the delay (0.375 s after it started).
    EXPECT_NEAR(LevelDb(after, 0.3, 0.06, 1000.0, fs), 0.5, 0.5);
}

TEST(OmdrelBypass, TheCrossFadeRampsFromTheNewlySmoothedValueWhateverTheHostBuffer)
{
    // Wet only and nothing on the tape yet: the processed output is (almost exactly) silent, so a DC input
    // of 1 shows the cross-fade gain itself.
    const float fs = 44100.0f;
    const std::vector<float> dc(64, 1.0f);
    auto gains = [&](std::size_t hostBuffer)
    {
        auto echo = Echo::Make(fs, WetOnly());
        echo->SetBypass(true);
        return echo->Render(dc, hostBuffer).left;
    };
    const std::vector<float> whole = gains(64), split = gains(7);
    EXPECT_EQ(split, whole);

    // Per block: the value moves toward 1 by twice the block factor; the ramp starts at the new value and
    // steps by (value - last ramp end) / 17.
    const float factor = 2.0f * 0.0206685f;
    float value = 0.0f, rampEnd = 0.0f;
    for (int block = 0; block < 4; ++block)
    {
        value += (1.0f - value) * factor;
        const float step = (value - rampEnd) / 17.0f;
        for (int i = 0; i < 16; ++i)
            ASSERT_NEAR(whole[static_cast<std::size_t>(16 * block + i)], value + step * static_cast<float>(i),
                        2e-6)
                << "block " << block << ", sample " << i;
        rampEnd = value + 16.0f * step;
    }
}

// ------------------------------------------------------------------------------------------------ muffler

TEST(OmdrelMuffler, ANewMiscRecordMufflesTheEchoUntilTheDelayHasSettled)
{
    const float fs = 44100.0f;
    SOmdrelMiscValues v = WetOnly();
    v.mDelay = 0.1f;
    auto echo = Echo::Make(fs, v);
    const std::vector<float> tone = Sine(Samples(1.7, fs), 4000.0, fs, 0.1);
    const std::vector<float> head(tone.begin(), tone.begin() + Samples(0.8, fs));
    const std::vector<float> tail(tone.begin() + Samples(0.8, fs), tone.end());
    const std::vector<float> before = echo->Render(head, 512).left;
    echo->Set(echo->Values()); // the same values, new serial numbers
    const std::vector<float> after = echo->Render(tail, 512).left;

    const double open = LevelDb(before, 0.7, 0.05, 4000.0, fs);
    EXPECT_LT(LevelDb(after, 0.1, 0.05, 4000.0, fs), open - 12.0);
    EXPECT_NEAR(LevelDb(after, 0.8, 0.05, 4000.0, fs), open, 0.1);
}

// ------------------------------------------------------------------------------------------------ wow

TEST(OmdrelWow, WowAndFlutterBendThePitchOfTheEchoOnly)
{
    const float fs = 44100.0f;
    // Spread of the echo's zero-crossing intervals (samples) with the given wow depth.
    auto spread = [fs](float wow)
    {
        SOmdrelMiscValues v = WetOnly();
        v.mWowFlutter = wow;
        v.mDelay = 0.2f;
        v.mFeedback = 1.0f; // a single echo
        auto echo = Echo::Make(fs, v);
        Settle(*echo);
        const std::vector<float> out = echo->Render(Sine(Samples(0.7, fs), 500.0, fs, 0.1), 1024).left;
        double shortest = 1e9, longest = 0.0, last = -1.0;
        for (std::size_t i = Samples(0.4, fs); i < out.size(); ++i)
            if (out[i - 1] < 0.0f && out[i] >= 0.0f)
            {
                const double at = static_cast<double>(i - 1) + out[i - 1] / (out[i - 1] - out[i]);
                if (last >= 0.0)
                    shortest = std::min(shortest, at - last), longest = std::max(longest, at - last);
                last = at;
            }
        return longest - shortest;
    };
    EXPECT_LT(spread(0.0f), 0.01);
    EXPECT_GT(spread(0.0035f), 0.1);
}

// ---------------------------------------------------------------------------------------------- host buffers

struct BufferCase
{
    float rate;
    std::size_t hostBuffer;
    bool stereo;
};

class HostBuffers : public ::testing::TestWithParam<BufferCase>
{
};

TEST_P(HostBuffers, AnyHostBufferLengthGivesTheSameSamples)
{
    const BufferCase c = GetParam();
    SOmdrelMiscValues v;
    v.mDelay = 0.07f;
    v.mTapeHiss = true;
    v.mWowFlutter = 0.02f;
    const std::vector<float> left = Noise(Samples(0.12, c.rate), 1, 0.3f);
    const std::vector<float> right = Noise(Samples(0.12, c.rate), 2, 0.3f);

    const Stereo reference = Echo::Make(c.rate, v, c.stereo)->Render(left, right, 1024);
    const Stereo out = Echo::Make(c.rate, v, c.stereo)->Render(left, right, c.hostBuffer);
    ASSERT_EQ(out.left.size(), left.size());
    EXPECT_EQ(out.left, reference.left);
    EXPECT_EQ(out.right, reference.right);
    for (float x : out.left)
        ASSERT_TRUE(std::isfinite(x));
    // The echo of the noise is there (not a silent pass).
    EXPECT_GT(Rms(View(out.left).Part(Samples(0.1, c.rate), Samples(0.02, c.rate))), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Omdrel, HostBuffers,
                         ::testing::Values(BufferCase{44100.0f, 1, true}, BufferCase{44100.0f, 7, true},
                                           BufferCase{44100.0f, 64, true}, BufferCase{48000.0f, 7, false},
                                           BufferCase{96000.0f, 7, true}, BufferCase{96000.0f, 512, true},
                                           BufferCase{176400.0f, 100, true}, BufferCase{192000.0f, 7, false}),
                         [](const auto& info)
                         {
                             return std::to_string(static_cast<int>(info.param.rate)) + "Hz_" +
                                    std::to_string(info.param.hostBuffer) +
                                    (info.param.stereo ? "_stereo" : "_mono");
                         });

TEST(OmdrelChannels, AMonoInstanceMatchesTheLeftSideOfAStereoOneFedTheSameSignal)
{
    const float fs = 48000.0f;
    SOmdrelMiscValues v;
    v.mDelay = 0.07f;
    const std::vector<float> in = Noise(Samples(0.15, fs), 3, 0.3f);
    const Stereo stereo = Echo::Make(fs, v, true)->Render(in, 256);
    const Stereo mono = Echo::Make(fs, v, false)->Render(in, 256);
    EXPECT_EQ(mono.left, stereo.left);
    EXPECT_EQ(stereo.left, stereo.right);
}

TEST(OmdrelChannels, AStateBlockTheHostZeroedButNeverFilledProcessesSafely)
{
    for (float fs : {44100.0f, 96000.0f, 192000.0f})
    {
        const std::vector<float> in = Noise(Samples(0.05, fs), 6, 0.5f);
        const Stereo out = Echo::Make(fs, {}, true, false)->Render(in, 100);
        for (const std::vector<float>* side : {&out.left, &out.right})
            for (float x : *side)
                ASSERT_TRUE(std::isfinite(x)) << fs << " Hz";
    }
}

// ------------------------------------------------------------------------------------------------ silence

struct SilenceCase
{
    float rate;
    bool hiss;
};

class SilenceIn : public ::testing::TestWithParam<SilenceCase>
{
};

TEST_P(SilenceIn, EchoesDieToExactZerosUnlessTheHissIsOn)
{
    const SilenceCase c = GetParam();
    SOmdrelMiscValues v;
    v.mDelay = 0.07f;
    v.mTapeHiss = c.hiss;
    auto echo = Echo::Make(c.rate, v);
    echo->Render(Noise(Samples(0.05, c.rate), 4, 0.5f), 512);
    echo->Render(Silence(1.0, c.rate), 512);
    const Stereo out = echo->Render(Silence(0.1, c.rate), 512);
    if (c.hiss)
    {
        const double level = ToDb(Rms(out.left));
        EXPECT_GT(level, -110.0);
        EXPECT_LT(level, -60.0);
        return;
    }
    for (const std::vector<float>* side : {&out.left, &out.right, &echo->DelayLine()})
        for (float x : *side)
            ASSERT_TRUE(x == 0.0f || std::fabs(x) >= 1.17549435e-38f) << "denormal " << x;
    EXPECT_EQ(Peak(out.left), 0.0);
    EXPECT_EQ(Peak(out.right), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Omdrel, SilenceIn,
                         ::testing::Values(SilenceCase{44100.0f, false}, SilenceCase{96000.0f, false},
                                           SilenceCase{192000.0f, false}, SilenceCase{44100.0f, true}),
                         [](const auto& info)
                         {
                             return std::to_string(static_cast<int>(info.param.rate)) + "Hz" +
                                    (info.param.hiss ? "_HissOn" : "_HissOff");
                         });

// ------------------------------------------------------------------------------------------------ bad input

// A NaN or infinite input sample is silence: the output is that of zeros in its place, in the recursive
// filters, on the tape and in the bypass cross-fade alike, and it stays finite afterwards.
TEST_P(AtEachRateFamily, NonFiniteInputIsTakenAsSilence)
{
    const float fs = GetParam();
    SOmdrelMiscValues v;
    v.mFeedback = 7.0f;
    v.mDelay = 0.05f;
    std::vector<float> left = Burst(440.0, 0.05, 0.2, fs), right = Burst(660.0, 0.05, 0.2, fs);
    std::vector<float> cleanLeft = left, cleanRight = right;
    const float bad[] = {std::nanf(""), INFINITY, -INFINITY};
    for (std::size_t i = 0; i < 48; ++i)
    {
        left[Samples(0.02, fs) + i] = bad[i % 3];
        right[Samples(0.03, fs) + 3 * i] = bad[(i + 1) % 3];
        cleanLeft[Samples(0.02, fs) + i] = 0.0f;
        cleanRight[Samples(0.03, fs) + 3 * i] = 0.0f;
    }
    for (bool bypass : {false, true})
    {
        auto echo = Echo::Make(fs, v), clean = Echo::Make(fs, v);
        echo->SetBypass(bypass);
        clean->SetBypass(bypass);
        const Stereo out = echo->Render(left, right, 100),
                     expected = clean->Render(cleanLeft, cleanRight, 100);
        EXPECT_EQ(out.left, expected.left) << (bypass ? "bypassed" : "processing");
        EXPECT_EQ(out.right, expected.right) << (bypass ? "bypassed" : "processing");
        if (!bypass)
        {
            EXPECT_GT(Peak(View(out.left).Part(Samples(0.1, fs), Samples(0.1, fs))), 1e-4)
                << "the echoes go on";
        }
    }
}

// ------------------------------------------------------------------------------------------------ meters

TEST(OmdrelMeters, EmptyCallsTouchNothingAndMetersHoldTheBlockPeaks)
{
    const float fs = 44100.0f;
    SOmdrelMiscValues v;
    v.mLineLevel = false;
    v.mInputTrim = 0.5f;
    auto echo = Echo::Make(fs, v);
    float in[2][16] = {}, out[2][16];
    for (auto& channel : out)
        std::fill(std::begin(channel), std::end(channel), 7.0f);
    float* inputs[2] = {in[0], in[1]};
    float* outputs[2] = {out[0], out[1]};
    for (int32_t n : {0, -16})
        echo->Process(inputs, outputs, n);
    EXPECT_EQ(out[0][0], 7.0f);
    EXPECT_EQ(echo->mMeters[Omdrel::kMeterInputLeft], 0.0f);

    in[0][3] = -0.8f;
    in[1][5] = 0.4f;
    echo->Process(inputs, outputs, 16);
    EXPECT_FLOAT_EQ(echo->mMeters[Omdrel::kMeterInputLeft], 0.4f);
    EXPECT_FLOAT_EQ(echo->mMeters[Omdrel::kMeterInputRight], 0.2f);
    EXPECT_FLOAT_EQ(echo->mMeters[Omdrel::kMeterOutputLeft], static_cast<float>(Peak(View(out[0], 16))));
    EXPECT_FLOAT_EQ(echo->mMeters[Omdrel::kMeterOutputRight], static_cast<float>(Peak(View(out[1], 16))));
    EXPECT_GT(echo->mMeters[Omdrel::kMeterOutputLeft], 0.1f);
}
} // namespace
