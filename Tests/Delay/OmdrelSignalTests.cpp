// The tape-loop echo against its plain step-by-step reference, and the parts of its sound a listener hears
// but the echo-time tests do not: the tape hiss, the wow and flutter, the comb in the feedback path and the
// high-pass of the wet signal.
#include "DelaySignals.h"
#include "OmdrelNumbers.h"
#include "OmdrelReference.h"
#include "OmdrelRig.h"
#include "Signals.h"

#include "Omdrel_CoefsCompute.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <tuple>
#include <vector>

namespace
{
using namespace OmdrelTest;
using namespace TestSignals;
using Complex = std::complex<double>;
using DelayTest::DelayModulation;
using DelayTest::Samples;

// ------------------------------------------------------------------------------------------- the reference

/** Settings that reach every stage: hiss, strong wow, a saturating record level, feedback, a short delay. */
SOmdrelMiscValues Busy()
{
    SOmdrelMiscValues v;
    v.mMix = 6.0f;
    v.mFeedback = 7.0f;
    v.mRecordLevel = 8.0f;
    v.mWowFlutter = 0.01f;
    v.mHeadTilt = 4.0f;
    v.mTapeHiss = true;
    v.mLineLevel = false;
    v.mDelay = 0.05f;
    return v;
}

/** The process function and the reference on the same signal, with a parameter change midway. */
template <int N> double DeviationFromReference(float fs, bool stereo)
{
    constexpr std::size_t B = 16 * N;
    auto echo = Echo::Make(fs, Busy(), stereo);
    Reference<N> reference(fs, stereo, Busy());

    const std::size_t n = Samples(0.2, fs) / B * B;
    std::vector<float> left = Sine(n, 220.0, fs, 0.5);
    const std::vector<float> noise = Noise(n, 3u, 0.2f);
    for (std::size_t i = 0; i < n; ++i)
        left[i] += noise[i];
    const std::vector<float> right = Noise(n, 5u, 0.4f);
    const std::size_t half = n / 2 / B * B;

    double deviation = 0.0;
    for (int part = 0; part < 2; ++part)
    {
        if (part == 1)
        {
            SOmdrelMiscValues v = Busy();
            v.mHeadTilt = 8.5f;
            v.mDelay = 0.03f;
            v.mFeedback = 5.0f;
            v.mMix = 4.0f;
            echo->Set(v);
            reference.Set(v, fs);
        }
        const std::size_t from = part == 0 ? 0 : half, count = part == 0 ? half : n - half;
        const std::vector<float> inL(left.begin() + from, left.begin() + from + count);
        const std::vector<float> inR(right.begin() + from, right.begin() + from + count);
        const Stereo out = echo->Render(inL, inR, 1024);
        std::vector<float> refL(count), refR(count);
        reference.Process(inL.data(), inR.data(), refL.data(), refR.data(), static_cast<int>(count),
                          echo->Bypass());
        deviation = std::max(deviation, MaxDifference(out.left, refL));
        if (stereo)
            deviation = std::max(deviation, MaxDifference(out.right, refR));
        EXPECT_GT(Peak(out.left), 0.05) << "the signal went through";
    }
    return deviation;
}

class MatchesTheReference : public ::testing::TestWithParam<std::tuple<float, bool>>
{
};

TEST_P(MatchesTheReference, SampleForSampleWithHissWowSaturationAndAChangeMidway)
{
    const auto [fs, stereo] = GetParam();
    const double deviation = BlockLengthFor(fs) == 16   ? DeviationFromReference<1>(fs, stereo)
                             : BlockLengthFor(fs) == 32 ? DeviationFromReference<2>(fs, stereo)
                                                        : DeviationFromReference<4>(fs, stereo);
    EXPECT_LT(deviation, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Omdrel, MatchesTheReference,
                         ::testing::Combine(::testing::Values(44100.0f, 48000.0f, 88200.0f, 96000.0f,
                                                              176400.0f, 192000.0f),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<float, bool>>& info)
                         {
                             return std::to_string(static_cast<int>(std::get<0>(info.param))) + "Hz" +
                                    (std::get<1>(info.param) ? "Stereo" : "Mono");
                         });

// ------------------------------------------------------------------------- responses of the model's sections

Complex Z1(double f, double fs)
{
    return std::polar(1.0, -2.0 * cPi * f / fs);
}

/** y = b0 x + b1 x1 - a1 y1. */
Complex FirstOrder(double a1, double b0, double b1, double f, double fs)
{
    const Complex z = Z1(f, fs);
    return (b0 + b1 * z) / (1.0 + a1 * z);
}
Complex FirstOrder(const Omdrel::SOmdrelFirstOrderCoefs& c, double f, double fs)
{
    return FirstOrder(c.mA1, c.mB0, c.mB1, f, fs);
}
/** y = b0 x - a1 y1. */
Complex OnePole(const Omdrel::SOmdrelOnePoleCoefs& c, double f, double fs)
{
    return static_cast<double>(c.mB0) / (1.0 + static_cast<double>(c.mA1) * Z1(f, fs));
}
Complex Biquad(const Omdrel::SOmdrelEQCoefs& c, double f, double fs)
{
    const Complex z = Z1(f, fs);
    return (static_cast<double>(c.mB0) + static_cast<double>(c.mB1) * z +
            static_cast<double>(c.mB2) * z * z) /
           (1.0 + static_cast<double>(c.mA1) * z + static_cast<double>(c.mA2) * z * z);
}
Complex HighPass(double fc, double f, double fs)
{
    const double a1 = TypedNumbers::BilinearOnePole(fc, fs);
    return FirstOrder(a1, (1.0 - a1) / 2.0, -(1.0 - a1) / 2.0, f, fs);
}

/** From the 35 Hz high-pass after the head EQ to the wet output (the muffler open). */
Complex WetSections(const Omdrel::SOmdrelCoefsHeadTilt& tilt, double f, double fs)
{
    return HighPass(35.0, f, fs) * FirstOrder(tilt.mOutputLowPass1, f, fs) * HighPass(35.0, f, fs) *
           OnePole(tilt.mOutputOnePole, f, fs) * FirstOrder(tilt.mOutputLowPass2, f, fs);
}

/** Echoes easy to measure: wet only at unity trims, the fewest repeats, no wow, no hiss. */
SOmdrelMiscValues CleanEcho()
{
    SOmdrelMiscValues v = WetOnly();
    v.mLineLevel = false;
    v.mFeedback = 1.0f;
    return v;
}

// -------------------------------------------------------------------------------------------------- hiss

/** Mean power of a signal's sine-amplitude bins over `bins` frequencies spread across [low, high). */
double BandPower(View x, double low, double high, int bins, float fs)
{
    double power = 0.0;
    for (int k = 0; k < bins; ++k)
    {
        const double f = BinFrequency(low + (high - low) * (k + 0.5) / bins, x.size, fs);
        power += std::pow(Goertzel(x, f, fs).magnitude, 2.0);
    }
    return power / bins;
}

TEST(OmdrelHiss, SilenceCarriesTheHissThroughItsShelvesAtItsLevel)
{
    constexpr float fs = 44100.0f;
    SOmdrelMiscValues v = CleanEcho();
    v.mTapeHiss = true;
    v.mHeadTilt = 7.0f; // hiss gain 1.3 - 0.08 * 7 = 0.74
    auto echo = Echo::Make(fs, v);
    echo->Render(std::vector<float>(Samples(0.5, fs), 0.0f), 1024); // the muffler opens
    const std::vector<float> out = echo->Render(std::vector<float>(Samples(1.0, fs), 0.0f), 1024).left;

    // White noise of variance 1/3 at the hiss level, through the two shelves and the wet sections: a sine
    // bin of N samples has mean power 4 sigma^2 |H|^2 / N.
    // Hiss gain 0.74, wet gain 2.1 sin(pi/2) at Mix 9, output trim 1 at instrument level.
    const double level = 0.74 * 8.4e-5 * 2.1 * 1.0;
    const Omdrel::SOmdrelCoefsHeadTilt tilt = OmdrelNumbers::HeadTilt(v.mHeadTilt, fs);
    const double a1High = TypedNumbers::BilinearOnePole(14000.0, fs),
                 a1Low = TypedNumbers::BilinearOnePole(50.0, fs);
    auto expected = [&](double low, double high)
    {
        double power = 0.0;
        constexpr int steps = 200;
        for (int k = 0; k < steps; ++k)
        {
            const double f = low + (high - low) * (k + 0.5) / steps;
            const Complex h =
                FirstOrder(a1High, (a1High / 2.0 + 1.5) / 2.0, (-0.5 - 1.5 * a1High) * -0.5, f, fs) *
                FirstOrder(a1Low, (11.0 * a1Low + 13.0) / 2.0, (13.0 * a1Low + 11.0) / 2.0, f, fs) *
                WetSections(tilt, f, fs);
            power += std::norm(h);
        }
        return 4.0 * level * level / 3.0 * power / steps / static_cast<double>(out.size());
    };
    const struct
    {
        const char* name;
        double low, high;
    } bands[] = {{"low band", 60.0, 200.0}, {"high band", 2000.0, 6000.0}};
    for (const auto& band : bands)
        EXPECT_NEAR(
            10.0 * std::log10(BandPower(out, band.low, band.high, 200, fs) / expected(band.low, band.high)),
            0.0, 1.0)
            << band.name;
}

// --------------------------------------------------------------------------------------------------- wow

TEST(OmdrelWow, TheEchoOfASteadyToneWobblesAtTheFourWowFrequencies)
{
    constexpr float fs = 48000.0f;
    constexpr double f0 = 1000.0;
    constexpr std::size_t period = 48; // one period of the tone
    SOmdrelMiscValues v = CleanEcho();
    v.mWowFlutter = 0.01f;
    v.mDelay = 0.1f;
    auto echo = Echo::Make(fs, v);
    const std::vector<float> out = echo->Render(Sine(Samples(5.0, fs), f0, fs, 0.01), 1024).left;
    const std::vector<float> steady(out.begin() + static_cast<std::ptrdiff_t>(Samples(1.0, fs)), out.end());
    const std::vector<double> delay = DelayModulation(steady, f0, fs, period);
    const double rate = fs / (period / 4.0); // delay values per second
    // A Hann window keeps each component's bin clear of its neighbours' leakage (its mean is 1/2).
    std::vector<float> windowed(delay.size());
    for (std::size_t i = 0; i < delay.size(); ++i)
        windowed[i] = static_cast<float>(
            delay[i] *
            (0.5 - 0.5 * std::cos(2.0 * cPi * static_cast<double>(i) / static_cast<double>(delay.size()))));

    // Each oscillator moves the delay by depth x weight, through the two 1.7 Hz followers.
    const double depth = 0.01 * 42460.0 * 2.0; // samples
    const double follower = 1.0 - std::exp(-2.0 * cPi * 1.7 / fs);
    const double frequencies[4] = {2.5, 5.2, 7.45, 9.7}, weights[4] = {0.063, 0.025, 0.01995, 0.01778};
    double excursion = 0.0;
    for (int k = 0; k < 4; ++k)
    {
        const Complex h = follower / (1.0 - (1.0 - follower) * Z1(frequencies[k], fs));
        const double expected = depth * weights[k] * std::norm(h);
        const double measured = Goertzel(windowed, frequencies[k], rate).magnitude / 0.5;
        EXPECT_NEAR(measured / expected, 1.0, 0.1) << frequencies[k] << " Hz";
        excursion += expected * 2.0 * cPi * frequencies[k];
    }
    // The pitch moves by f0 x (rate of change of the delay): at most the sum of the components' slopes.
    // Slopes over 10 ms, longer than the ripple of the phase estimate.
    constexpr std::size_t span = 40;
    double steepest = 0.0;
    for (std::size_t i = span; i < delay.size(); ++i)
        steepest = std::max(steepest, std::fabs(delay[i] - delay[i - span]) * rate / span);
    const double bound = f0 * excursion / fs; // Hz
    const double measuredHz = f0 * steepest / fs;
    EXPECT_LE(measuredHz, 1.05 * bound);
    EXPECT_GE(measuredHz, 0.5 * bound);
}

// -------------------------------------------------------------------------------------------------- comb

TEST(OmdrelComb, EveryRepeatHasNotchesSpacedAtTheRateOver239)
{
    constexpr float fs = 44100.0f;
    SOmdrelMiscValues v = CleanEcho();
    v.mHeadTilt = 10.0f; // the largest comb amount
    v.mFeedback = 8.0f;
    v.mDelay = 0.2f;
    auto echo = Echo::Make(fs, v);
    echo->Render(std::vector<float>(Samples(0.5, fs), 0.0f), 1024);
    const std::vector<float> out = echo->Render(Impulse(Samples(0.5, fs), 0, 0.001f), 1024).left;

    // The second echo over the first is the feedback path: smooth filters times the comb
    // (1 - a) - a z^-239, with notches of depth 1 - 2a at multiples of fs/239 and peaks of 1 between them.
    const double a = 0.035; // the comb amount at Head Tilt 10
    const std::size_t delay = Samples(0.2, fs), window = delay - 200;
    const View first = View(out).Part(delay - 16 - 100, window),
               second = View(out).Part(2 * delay - 16 - 100, window);
    auto ratioDb = [&](double f) { return GainDb(first, second, f, fs); };
    double notchMinusPeak = 0.0;
    int count = 0;
    for (int k = 6; k <= 16; ++k)
    {
        const double notch = k * fs / 239.0;
        notchMinusPeak += ratioDb(notch) - 0.5 * (ratioDb(notch - fs / 478.0) + ratioDb(notch + fs / 478.0));
        ++count;
    }
    EXPECT_NEAR(notchMinusPeak / count, 20.0 * std::log10(1.0 - 2.0 * a), 0.15);
}

// ---------------------------------------------------------------------------------------- wet high-pass

TEST(OmdrelWetHighPass, ATwentyHertzEchoLosesWhatTheSectionsBelow100HzTake)
{
    constexpr float fs = 44100.0f;
    SOmdrelMiscValues v = CleanEcho();
    v.mDelay = 0.1f;
    const std::size_t n = Samples(2.0, fs), from = Samples(1.0, fs), length = Samples(1.0, fs);
    // The echo of a steady tone relative to the tone, at 20 Hz and at 400 Hz.
    auto gainDb = [&](double f)
    {
        auto run = Echo::Make(fs, v);
        const std::vector<float> in = Sine(n, f, fs, 0.001);
        const std::vector<float> out = run->Render(in, 1024).left;
        return GainDb(View(in).Part(from, length), View(out).Part(from, length), f, fs);
    };
    // What the model's sections do at f, apart from the saturation's small-signal gain (the same at both).
    auto modelDb = [&](double f)
    {
        const Omdrel::SOmdrelCoefsHeadTilt tilt = OmdrelNumbers::HeadTilt(v.mHeadTilt, fs);
        Complex h =
            HighPass(8.0, f, fs) * Biquad(tilt.mEQ[Omdrel::kEQPreEmphasis], f, fs) * WetSections(tilt, f, fs);
        for (int k : {Omdrel::kEQTapeTreble, Omdrel::kEQ70, Omdrel::kEQ270, Omdrel::kEQ490, Omdrel::kEQ180,
                      Omdrel::kEQ410, Omdrel::kEQ590, Omdrel::kEQ890, Omdrel::kEQ1310})
            h *= Biquad(tilt.mEQ[k], f, fs);
        return ToDb(std::abs(h));
    };
    const double measured = gainDb(20.0) - gainDb(400.0);
    EXPECT_NEAR(measured, modelDb(20.0) - modelDb(400.0), 0.5);
    EXPECT_LT(measured, -10.0) << "two 35 Hz high-passes";
}
} // namespace
