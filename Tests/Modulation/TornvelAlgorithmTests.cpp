// The rotary speaker's render, judged by what it does to tones: rotor speeds and their changes, the
// microphones, the balance and the crossover, the three channel layouts and the rate families.
#include "ModulationAnalysis.h"
#include "TornvelReference.h"
#include "TornvelRig.h"

#include "Signals.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace TornvelTest;
using ModulationTest::Envelope;
using ModulationTest::ModulationRate;
using TestSignals::Rms;
using TestSignals::Sine;
using TestSignals::View;

namespace
{
constexpr float cRate = 44100.0f;
constexpr std::size_t cWindow = 441; // 10 ms: an envelope at 100 Hz

Settings HornOnly(int32_t type, int32_t speed = Tornvel::kSpeedFast)
{
    Settings s;
    s.type = type;
    s.speed = speed;
    s.balance = 100.0f;
    return s;
}
Settings DrumOnly(int32_t type, int32_t speed = Tornvel::kSpeedFast)
{
    Settings s = HornOnly(type, speed);
    s.balance = 0.0f;
    return s;
}

/** The rate at which the envelope of the rotary's output for a tone turns, from the first sample. */
double RotationRate(const Settings& settings, double tone, double seconds = 1.5)
{
    Rotary rotary(cRate, 1, 1, settings);
    const auto n = static_cast<std::size_t>(seconds * cRate);
    const Channels out = rotary.Render(Sine(n, tone, cRate, 0.25));
    return ModulationRate(Envelope(out.left, cWindow), cRate / cWindow, 3.0, 10.0);
}
} // namespace

class CabinetTypes : public ::testing::TestWithParam<int32_t>
{
};

TEST_P(CabinetTypes, HornAndDrumTurnAtTheTypesFastSpeedsFromTheFirstSample)
{
    const STypedType& type = cTypedTypes[GetParam()];
    EXPECT_NEAR(RotationRate(HornOnly(GetParam()), 2000.0), type.hornFast, 0.01 * type.hornFast) << type.name;
    EXPECT_NEAR(RotationRate(DrumOnly(GetParam()), 200.0), type.drumFast, 0.01 * type.drumFast) << type.name;
}

TEST_P(CabinetTypes, SlowSpeedsAdvanceThePhasesFromTheFirstSample)
{
    const STypedType& type = cTypedTypes[GetParam()];
    Rotary rotary(cRate, 1, 1, HornOnly(GetParam(), Tornvel::kSpeedSlow));
    rotary.Render(std::vector<float>(4410, 0.0f)); // 0.1 s
    EXPECT_NEAR(-rotary.State().mHornPhase, 0.1 * type.hornSlow, 1e-4) << type.name;
    EXPECT_NEAR(rotary.State().mDrumPhase, 0.1 * type.drumSlow, 1e-4) << type.name;
}

INSTANTIATE_TEST_SUITE_P(Tornvel, CabinetTypes, ::testing::Range(0, Tornvel::cNumTypes));

TEST(TornvelSpeeds, FastAndSlowFollowTheTypesAccelerationAndDecelerationTimes)
{
    const STypedType& t = cTypedTypes[0]; // "120": 1.288 s up, 1.189 s down
    Rotary rotary(cRate, 1, 1, HornOnly(0, Tornvel::kSpeedSlow));
    rotary.Set(HornOnly(0, Tornvel::kSpeedFast));
    rotary.Render(std::vector<float>(static_cast<std::size_t>(t.hornAccel * cRate), 0.0f));
    const double e = std::exp(-1.0);
    EXPECT_NEAR(rotary.State().mHornSpeed, t.hornFast - (t.hornFast - t.hornSlow) * e, 0.01);

    rotary.Render(std::vector<float>(static_cast<std::size_t>(8 * cRate), 0.0f));
    EXPECT_NEAR(rotary.State().mHornSpeed, t.hornFast, 1e-2);
    rotary.Set(HornOnly(0, Tornvel::kSpeedSlow));
    rotary.Render(std::vector<float>(static_cast<std::size_t>(t.hornDecel * cRate), 0.0f));
    EXPECT_NEAR(rotary.State().mHornSpeed, t.hornSlow + (t.hornFast - t.hornSlow) * e, 0.01);
    EXPECT_NEAR(rotary.State().mDrumSpeed, t.drumSlow + (t.drumFast - t.drumSlow) * e, 0.01);
}

TEST(TornvelSpeeds, BrakeStopsBothRotorsAndSlowThenJumpsToTheSlowSpeeds)
{
    const STypedType& t = cTypedTypes[1];
    Rotary rotary(cRate, 1, 1, HornOnly(1));
    rotary.Set(HornOnly(1, Tornvel::kSpeedBrake));
    rotary.Render(std::vector<float>(static_cast<std::size_t>(t.drumDecel * cRate), 0.0f));
    EXPECT_NEAR(rotary.State().mDrumSpeed, t.drumFast * std::exp(-1.0), 0.01);
    rotary.Render(std::vector<float>(static_cast<std::size_t>(10 * t.drumDecel * cRate), 0.0f));
    EXPECT_LT(rotary.State().mHornSpeed, 1e-3 * t.hornFast);
    EXPECT_LT(rotary.State().mDrumSpeed, 1e-3 * t.drumFast);

    // The slow law only slows down: a rotor below its slow speed reaches it in one sample.
    rotary.Set(HornOnly(1, Tornvel::kSpeedSlow));
    rotary.Render(std::vector<float>(16, 0.0f));
    EXPECT_EQ(rotary.State().mHornSpeed, static_cast<double>(t.hornSlow));
    EXPECT_EQ(rotary.State().mDrumSpeed, static_cast<double>(t.drumSlow));
}

TEST(TornvelSpeeds, AStateResetWhileBrakingStartsAtRest)
{
    Rotary rotary(cRate, 1, 1, HornOnly(1, Tornvel::kSpeedBrake));
    EXPECT_EQ(rotary.State().mHornSpeed, 0.0);
    EXPECT_EQ(rotary.State().mDrumSpeed, 0.0);
}

/** The ratio of the right to the left envelope cancels the doppler taps both microphones share and leaves
    the amplitude modulations: (1 - d - d sin(a + offset)) / (1 - d - d sin a) over a turn. */
class MicrophoneRatio : public ::testing::TestWithParam<int32_t>
{
  protected:
    static void Expect(const Channels& out, float depth, float offset, std::size_t skip)
    {
        const std::vector<float> left = Envelope(View(out.left).Part(skip, out.left.size()), 44);
        const std::vector<float> right = Envelope(View(out.right).Part(skip, out.right.size()), 44);
        double measuredHigh = 0.0, measuredLow = 1e9;
        for (std::size_t i = 0; i < left.size(); ++i)
        {
            const double r = right[i] / left[i];
            measuredHigh = std::max(measuredHigh, r);
            measuredLow = std::min(measuredLow, r);
        }
        double high = 0.0, low = 1e9;
        for (int i = 0; i < 3600; ++i)
        {
            const double a = 2.0 * TestSignals::cPi * i / 3600.0;
            const double r = (1.0 - depth - depth * std::sin(a + 2.0 * TestSignals::cPi * offset)) /
                             (1.0 - depth - depth * std::sin(a));
            high = std::max(high, r);
            low = std::min(low, r);
        }
        EXPECT_NEAR(measuredHigh, high, 0.05 * high);
        EXPECT_NEAR(measuredLow, low, 0.05 * low);
    }
};

TEST_P(MicrophoneRatio, TheRightToLeftEnvelopeRatioFollowsTheMicrophonePhases)
{
    const STypedType& t = cTypedTypes[GetParam()];
    Rotary horn(cRate, 1, 2, HornOnly(GetParam()));
    Expect(horn.Render(Sine(22050, 2000.0, cRate, 0.25)), t.hornAM, t.hornMic2, 441);
    Rotary drum(cRate, 1, 2, DrumOnly(GetParam()));
    Expect(drum.Render(Sine(22050, 1000.0, cRate, 0.25)), t.drumAM, t.drumMic2, 441);
}

// Types whose modulation never reaches zero gain (the deeper ones pass through it, where the ratio has no
// bound).
INSTANTIATE_TEST_SUITE_P(Tornvel, MicrophoneRatio, ::testing::Values(0, 3, 6));

TEST(TornvelBalance, ZeroIsTheDrumAloneAndOneHundredTheHornAlone)
{
    // The drum's line holds the crossover's low part; with the horn's gain at 0 nothing of the horn path
    // is heard, so muting the horn's input changes nothing.
    Settings drum = DrumOnly(1);
    Rotary a(cRate, 1, 1, drum);
    const std::vector<float> tone = Sine(8820, 300.0, cRate, 0.25);
    const Channels withHorn = a.Render(tone);
    EXPECT_FLOAT_EQ(a.State().mHornGain, 0.0f);
    EXPECT_FLOAT_EQ(a.State().mDrumGain, 1.0f);
    Rotary b(cRate, 1, 1, HornOnly(1));
    b.Render(tone);
    EXPECT_FLOAT_EQ(b.State().mHornGain, 1.0f);
    EXPECT_FLOAT_EQ(b.State().mDrumGain, 0.0f);
    EXPECT_GT(Rms(withHorn.left), 0.05);
}

TEST(TornvelBalance, ALowToneGoesMostlyThroughTheDrumAndAHighOneThroughTheHorn)
{
    const auto level = [](const Settings& s, double frequency)
    {
        Rotary rotary(cRate, 1, 1, s);
        const Channels out = rotary.Render(Sine(22050, frequency, cRate, 0.25));
        return TestSignals::ToDb(Rms(View(out.left).Part(4410, 17640)));
    };
    EXPECT_GT(level(DrumOnly(1), 100.0) - level(HornOnly(1), 100.0), 12.0);
    EXPECT_GT(level(HornOnly(1), 4000.0) - level(DrumOnly(1), 4000.0), 20.0);
}

TEST(TornvelLayouts, MonoIsMicOnePlusHalfMicTwoAndStereoAveragesItsInputs)
{
    const std::vector<float> x = TestSignals::Noise(5000, 3, 0.3f);
    Rotary mono(cRate, 1, 1), split(cRate, 1, 2), stereo(cRate, 2, 2);
    const Channels m = mono.Render(x);
    const Channels s = split.Render(x);
    for (std::size_t i = 0; i < x.size(); ++i)
        ASSERT_NEAR(m.left[i], s.left[i] + 0.5f * s.right[i], 1e-6f) << i;
    // 0.5 (x + x) is x exactly: a stereo pair of one signal renders as the mono-to-stereo layout.
    const Channels st = stereo.Render(x, x);
    EXPECT_EQ(st.left, s.left);
    EXPECT_EQ(st.right, s.right);

    // Opposite inputs cancel before the crossover; each output keeps only its own dry part (none at 100 %).
    std::vector<float> minus(x);
    for (float& v : minus)
        v = -v;
    Rotary cancel(cRate, 2, 2);
    const Channels c = cancel.Render(x, minus);
    EXPECT_EQ(TestSignals::Peak(c.left), 0.0);
    EXPECT_EQ(TestSignals::Peak(c.right), 0.0);
}

class TornvelRates : public ::testing::TestWithParam<float>
{
};

TEST_P(TornvelRates, EveryRateGivesTheSameRotationAndLevelAs44k)
{
    const float rate = GetParam();
    const auto measure = [](float fs, double& turn, double& levelDb)
    {
        Rotary rotary(fs, 1, 1, HornOnly(1));
        const auto n = static_cast<std::size_t>(1.5 * fs);
        const Channels out = rotary.Render(Sine(n, 2000.0, fs, 0.25));
        const auto window = static_cast<std::size_t>(fs / 100.0f);
        turn = ModulationRate(Envelope(out.left, window), fs / static_cast<double>(window), 3.0, 10.0);
        levelDb = TestSignals::ToDb(Rms(View(out.left).Part(n / 3, n)));
    };
    double turn44 = 0.0, level44 = 0.0, turn = 0.0, level = 0.0;
    measure(44100.0f, turn44, level44);
    measure(rate, turn, level);
    EXPECT_NEAR(turn, turn44, 0.01 * turn44);
    EXPECT_NEAR(level, level44, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Tornvel, TornvelRates, ::testing::Values(96000.0f, 192000.0f));
