// The shared analysis helpers read known signals correctly (every DSP test leans on them).
#include "Signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using namespace TestSignals;

TEST(SignalAnalysis, SineLevelPhaseAndDelayReadBack)
{
    // Goertzel is expected to read back the amplitude and starting phase given to Sine, 0.5 and
    // 0.3 rad, within 1e-6.
    const double rate = 48000.0, f = BinFrequency(1000.0, 4800, rate);
    const std::vector<float> a = Sine(4800, f, rate, 0.5, 0.3);
    EXPECT_NEAR(Rms(a), 0.5 / std::sqrt(2.0), 1e-6);
    EXPECT_NEAR(Peak(a), 0.5, 1e-3); // sampled crests fall just short of the amplitude
    EXPECT_NEAR(Goertzel(a, f, rate).magnitude, 0.5, 1e-6);
    EXPECT_NEAR(Goertzel(a, f, rate).phase, 0.3, 1e-6);

    // The same sine 7 samples later.
    const std::vector<float> b = Sine(4800, f, rate, 0.25, 0.3 - 2.0 * cPi * f * 7.0 / rate);
    // b lags a by 2π f · 7 / rate radians, which is 7 samples, and has half the amplitude: 20
    // log10(0.5) = -6.0206 dB.
    EXPECT_NEAR(PhaseDelaySamples(a, b, f, rate), 7.0, 1e-6);
    EXPECT_NEAR(GainDb(a, b, f, rate), -6.0206, 1e-4);
}

TEST(SignalAnalysis, ImpulseStepRampAndNoiseAreWhatTheySay)
{
    EXPECT_EQ(PeakIndex(Impulse(64, 17, -2.0f)), 17u);
    EXPECT_EQ(Peak(Impulse(64, 17, -2.0f)), 2.0);
    EXPECT_EQ(Step(8, 3)[2], 0.0f);
    EXPECT_EQ(Step(8, 3)[3], 1.0f);
    EXPECT_EQ(Ramp(8, 1.0f, 0.5f)[6], 4.0f);

    const std::vector<float> n = Noise(48000, 5);
    EXPECT_EQ(n, Noise(48000, 5));
    EXPECT_NE(n, Noise(48000, 6));
    EXPECT_LE(Peak(n), 1.0);
    EXPECT_NEAR(Rms(n), 1.0 / std::sqrt(3.0), 0.01); // uniform white noise
}

TEST(SignalAnalysis, DecayOfAnExponentialTailGivesItsReverberationTime)
{
    const double rate = 48000.0, rt60 = 0.4;
    // One second of noise is shaped by the amplitude factor 10^(-3 i / (rt60 · rate)). That factor
    // reaches 10^-3, which is -60 dB, at i = rt60 · rate = 19200.
    std::vector<float> tail = Noise(48000, 11);
    for (std::size_t i = 0; i < tail.size(); ++i)
        tail[i] *= static_cast<float>(std::pow(10.0, -3.0 * static_cast<double>(i) / (rt60 * rate)));
    EXPECT_NEAR(Rt60(tail, rate), rt60, 0.01);
    // -60 dB over 0.4 s is -150 dB per second; the loose tolerance of 3 dB per second allows for
    // the noise.
    EXPECT_NEAR(DecayDbPerSecond(tail, rate), -60.0 / rt60, 3.0);

    // 4800-sample windows give ten of them over 48000 samples, each 0.1 s long.
    const std::vector<double> envelope = EnergyEnvelope(tail, 4800);
    ASSERT_EQ(envelope.size(), 10u);
    EXPECT_NEAR(10.0 * std::log10(envelope[1] / envelope[2]), 15.0, 1.0); // 60 dB per 0.4 s, 0.1 s apart
}
} // namespace
