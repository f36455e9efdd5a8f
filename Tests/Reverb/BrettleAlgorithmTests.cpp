// The spring reverb's process functions, judged by what they do to signals: first arrivals through the two
// springs, decay, the chirp of the dispersion chains, mix, bypass, silence, and the independence of the
// output from host buffers and DMA timing.
#include "BrettleReference.h"
#include "BrettleRig.h"

#include "Signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

namespace
{
using BrettleTest::Knobs;
using BrettleTest::Rig;
using TestSignals::View;

constexpr double cPi = 3.14159265358979323846;

/** Cascaded band-passes around `centre` (RBJ, constant peak gain), `q` wide, twice. */
std::vector<float> Band(View x, double centre, double q, double rate)
{
    // These are RBJ constant-peak band-pass coefficients normalised by a0. For example, 1 kHz at
    // 48 kHz gives w0 ≈ 0.1309, and with q 1.41 that gives alpha ≈ 0.0463.
    const double w0 = 2.0 * cPi * centre / rate;
    const double alpha = std::sin(w0) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    // b1 is zero for this band-pass, so the recursion below has no x1 term.
    const double b0 = alpha / a0, b2 = -alpha / a0, a1 = -2.0 * std::cos(w0) / a0, a2 = (1.0 - alpha) / a0;
    std::vector<float> y(x.size);
    // The second pass reads the first pass's output from y in place. This works because y[i] is
    // read before it is overwritten at the same index.
    for (int pass = 0; pass < 2; ++pass)
    {
        // The state is reset for each pass, so the second filter starts from rest.
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (std::size_t i = 0; i < x.size; ++i)
        {
            const double in = pass == 0 ? x[i] : y[i];
            const double out = b0 * in + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1, x1 = in, y2 = y1, y1 = out;
            y[i] = static_cast<float>(out);
        }
    }
    return y;
}

/** Silences one spring: the gain of its first line to 0, in the packet and in its smoother. */
void Silence(Rig& rig, int group)
{
    const int line = group == 0 ? 0 : 8;
    rig.Coefs().mLineGains[line] = 0.0f;
    rig.State().mSmoothers[Reverb::eBrettleSmoothGains + (group == 0 ? 0 : 2)].mCurrent = 0.0f;
}

std::size_t FirstNonZero(const std::vector<float>& x)
{
    for (std::size_t i = 0; i < x.size(); ++i)
        if (x[i] != 0.0f)
            return i;
    // When every sample is zero this returns x.size(), 2500 in the test below, which lies far from
    // any tabled arrival.
    return x.size();
}

// ---- Arrivals ---------------------------------------------------------------------------------------------

struct ArrivalCase
{
    float rate;
    std::size_t springA, springB;
};

class FirstArrival : public ::testing::TestWithParam<ArrivalCase>
{
};

TEST_P(FirstArrival, EachSpringCarriesTheImpulseThroughItsTwoLines)
{
    const ArrivalCase& c = GetParam();
    for (int group = 0; group < 2; ++group)
    {
        // Decay is 5 and the other two knobs are 10. With the other spring silenced, the first
        // nonzero output sample is this spring's arrival; rendering uses host buffers of 7.
        Rig rig(c.rate, {5.0f, 10.0f, 10.0f});
        Silence(rig, 1 - group);
        const std::vector<float> out = rig.Render(TestSignals::Impulse(2500, 0, 1.0f), 7);
        const std::size_t expected = group == 0 ? c.springA : c.springB;
        // The arrival may fall within 2 samples of the tabled index for the rate.
        EXPECT_NEAR(static_cast<double>(FirstNonZero(out)), static_cast<double>(expected), 2.0)
            << "spring " << group;
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, FirstArrival,
                         ::testing::Values(ArrivalCase{48000.0f, 1365, 1768},
                                           ArrivalCase{44100.0f, 1253, 1623}));

/**
 * What the springs at the core rate make of a host signal between a decimator and an interpolator of the host
 * rate's family, in host samples: the oversampled path without its block of latency.
 */
std::vector<float> ThroughTheResamplers(float rate, Knobs knobs, int silenced, const std::vector<float>& in)
{
    Rig converters(rate);
    Reverb::SBrettleState& s = converters.State();
    const auto n = static_cast<std::size_t>(converters.Block());
    // A host block of 32 selects the 2x resamplers and any other block size selects the 4x ones.
    // Either way, each host block maps to 16 core samples.
    const bool twice = n == 32;
    // decimated holds 16 core samples per host block. For example, 5760 host samples in blocks of
    // 32 give 5760 × 16 / 32 = 2880.
    std::vector<float> decimated(in.size() * 16 / n), out(in.size());
    // Only whole blocks are converted; a tail shorter than n stays zero in out.
    for (std::size_t b = 0; b < in.size() / n; ++b)
    {
        if (twice)
            s.m2x.mDecimation[0].ProcessDown(&in[n * b], &decimated[16 * b], &s.m2x.mDecimationCoefs[0]);
        else
            s.m4x.mDecimation[0].ProcessDown(&in[n * b], &decimated[16 * b], &s.m4x.mDecimationCoefs[0]);
    }
    // The springs run in a second rig at the family rate, with the same knobs and the same spring
    // silenced, rendered in buffers of 16.
    Rig core(Reverb::BrettleFamilyRate(rate), knobs);
    Silence(core, silenced);
    std::vector<float> springs = core.Render(decimated, 16);
    for (std::size_t b = 0; b < in.size() / n; ++b)
    {
        // The interpolators come from the first rig's state, in arrays separate from the
        // decimators the loop above has already advanced.
        if (twice)
            s.m2x.mInterpolation[0].ProcessUp(&springs[16 * b], &out[n * b], &s.m2x.mInterpolationCoefs[0]);
        else
            s.m4x.mInterpolation[0].ProcessUp(&springs[16 * b], &out[n * b], &s.m4x.mInterpolationCoefs[0]);
    }
    return out;
}

class OversampledArrival : public ::testing::TestWithParam<float>
{
};

// At 88.2 to 192 kHz the springs run at 44.1 or 48 kHz between a decimator and an interpolator, and play one
// block of N host samples late; the dry path is not delayed (SpringMixZero).
TEST_P(OversampledArrival, EachSpringPlaysOneBlockLaterThanThroughTheResamplersAlone)
{
    const float rate = GetParam();
    const Knobs knobs{5.0f, 10.0f, 10.0f};
    // The length is rounded down to a multiple of 64. For example, 0.06 × 88200 = 5292 gives 5248,
    // while 0.06 × 96000 = 5760 stays.
    const auto n = static_cast<std::size_t>(0.06 * rate) / 64 * 64; // the first echoes and more
    const std::vector<float> impulse = TestSignals::Impulse(n, 0, 1.0f);
    for (int group = 0; group < 2; ++group)
    {
        Rig rig(rate, knobs);
        Silence(rig, 1 - group);
        const std::vector<float> out = rig.Render(impulse, 7);
        const std::vector<float> expected = ThroughTheResamplers(rate, knobs, 1 - group, impulse);
        const double peak = TestSignals::Peak(expected);
        // This rules out a silent reference, against which any lag would match.
        ASSERT_GT(peak, 1e-3);
        // Of the lags up to two blocks, the one at which the two agree.
        const auto block = static_cast<std::size_t>(rig.Block());
        std::size_t best = 0;
        double bestDifference = 1e9;
        // Each lag compares out, from that lag onward, with the resampler-only result. The
        // smallest maximum difference picks the lag.
        for (std::size_t lag = 0; lag <= 2 * block; ++lag)
        {
            const double d = TestSignals::MaxDifference(View(out).Part(lag, n - lag), expected);
            if (d < bestDifference)
                best = lag, bestDifference = d;
        }
        // The spring must play exactly one block late, match within 1e-6 of the peak, and leave
        // the first block exactly zero.
        EXPECT_EQ(best, block) << "spring " << group;
        EXPECT_LT(bestDifference, 1e-6 * peak) << "spring " << group;
        EXPECT_EQ(TestSignals::Peak(View(out).Part(0, block)), 0.0) << "spring " << group;
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, OversampledArrival,
                         ::testing::Values(88200.0f, 96000.0f, 176400.0f, 192000.0f));

// ---- Decay ------------------------------------------------------------------------------------------------

struct DecayCase
{
    float rate;
    float decay;
};

class SpringDecay : public ::testing::TestWithParam<DecayCase>
{
};

TEST_P(SpringDecay, ReverbTimeAtOneKilohertzIsOnePlus044TimesDecay)
{
    const DecayCase& c = GetParam();
    // For example, decay 10 expects 5.4 s, so the render runs (0.2 + 0.85 × 5.4) s = 4.79 s,
    // 229920 samples at 48 kHz. That is more than the 35/60 of the reverb time a 35 dB drop takes.
    const double expected = 1.0 + 0.44 * c.decay;
    Rig rig(c.rate, {c.decay, 10.0f, 10.0f});
    const auto n = static_cast<std::size_t>((0.2 + 0.85 * expected) * c.rate);
    const std::vector<float> out = rig.Render(TestSignals::Impulse(n, 0, 1.0f), 512);
    // Only the 1 kHz band is measured, over its fall from -5 to -35 dB, with a 10 percent
    // tolerance on the expected time.
    const double t60 = TestSignals::Rt60(Band(out, 1000.0, 1.41, c.rate), c.rate, -5.0, -35.0);
    EXPECT_NEAR(t60, expected, 0.1 * expected);
}

std::vector<DecayCase> EveryFamilyAndDecay()
{
    std::vector<DecayCase> cases;
    // Six rates times three decays give 18 cases, which the lambda below names, for example,
    // 48000HzDecay5.
    for (float rate : {44100.0f, 48000.0f, 88200.0f, 96000.0f, 176400.0f, 192000.0f})
        for (float decay : {0.0f, 5.0f, 10.0f})
            cases.push_back({rate, decay});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Rates, SpringDecay, ::testing::ValuesIn(EveryFamilyAndDecay()),
                         [](const ::testing::TestParamInfo<DecayCase>& info)
                         {
                             return std::to_string(static_cast<int>(info.param.rate)) + "HzDecay" +
                                    std::to_string(static_cast<int>(info.param.decay));
                         });

// ---- Chirp ------------------------------------------------------------------------------------------------

/** Group delay (samples) of a chain of sections at a frequency, from the phase's slope. */
double GroupDelay(const Reverb::SBrettleChainTable& chain, double f, double rate)
{
    auto phase = [&](double freq)
    {
        std::complex<double> h = 1.0;
        // z1 is e^(-jω) at the tested frequency, and z2 is its square.
        const std::complex<double> z1 = std::polar(1.0, -2.0 * cPi * freq / rate), z2 = z1 * z1;
        for (const Reverb::SBrettleSection& s : chain)
            h *= (double(s.b0) + double(s.b1) * z1 + double(s.b2) * z2) /
                 (1.0 - double(s.A1) * z1 - double(s.A2) * z2);
        return h;
    };
    const double df = 0.5;
    // Taking the arg of the ratio of the two responses, rather than the difference of two args,
    // keeps the 1 Hz phase step free of 2π wraps.
    const double dphi = std::arg(phase(f + df) / phase(f - df));
    // This is a central difference: the phase change over 2·df Hz, divided by that span in radians
    // per sample and negated, gives the delay in samples.
    return -dphi / (2.0 * cPi * 2.0 * df / rate);
}

/** Energy-weighted time (samples) of a signal in [from, from + n). */
double ArrivalTime(const std::vector<float>& x, std::size_t from, std::size_t n)
{
    double weighted = 0.0, total = 0.0;
    for (std::size_t i = from; i < from + n && i < x.size(); ++i)
    {
        weighted += double(i) * x[i] * x[i];
        total += double(x[i]) * x[i];
    }
    // The result is the mean index weighted by x². A window of all zeros gives 0/0, which is NaN.
    return weighted / total;
}

TEST(SpringChirp, TheUpperBandOfAnEchoArrivesLaterThanItsLowerBand)
{
    const float rate = 48000.0f;
    Rig rig(rate, {5.0f, 10.0f, 10.0f});
    // Only spring A plays.
    Silence(rig, 1);
    const std::vector<float> out = rig.Render(TestSignals::Impulse(3000, 0, 1.0f), 512);
    // The first echo (line 0, then line 2) went once through chain A1.
    const std::size_t echo = 1365, window = 600;
    const double low = ArrivalTime(Band(out, 1000.0, 1.41, rate), echo, window);
    const double high = ArrivalTime(Band(out, 3750.0, 2.5, rate), echo, window);
    // The chain is rebuilt from 20 sections of BrettleNumbers::Dispersion(0, k, true) to predict
    // how much later 3750 Hz arrives than 1 kHz.
    Reverb::SBrettleChainTable a1{};
    for (int k = 0; k < 20; ++k)
    {
        const BrettleNumbers::Section q = BrettleNumbers::Dispersion(0, k, true);
        a1[k] = {q.b0, q.b1, q.b2, q.A1, q.A2};
    }
    const double expected = GroupDelay(a1, 3750.0, rate) - GroupDelay(a1, 1000.0, rate);
    // The predicted gap must exceed 20 samples, and the measured gap must land between half and
    // one and a half times it.
    ASSERT_GT(expected, 20.0);
    EXPECT_GT(high - low, 0.5 * expected);
    EXPECT_LT(high - low, 1.5 * expected);
}

// ---- Mix, bypass, silence ---------------------------------------------------------------------------------

class SpringMixZero : public ::testing::TestWithParam<float>
{
};

TEST_P(SpringMixZero, GivesTheInputUnchanged)
{
    // With mix 0 and decay 7, the noise must come back bit for bit, so the dry path adds no delay
    // at any of these rates.
    Rig rig(GetParam(), {7.0f, 5.0f, 0.0f});
    const std::vector<float> in = TestSignals::Noise(5000, 3u, 0.7f);
    EXPECT_EQ(TestSignals::MaxDifference(rig.Render(in, 7), in), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Rates, SpringMixZero, ::testing::Values(44100.0f, 48000.0f, 96000.0f, 192000.0f));

TEST(SpringMix, TheOutputIsLinearInMix)
{
    const std::vector<float> in = TestSignals::Noise(9600, 4u, 0.5f);
    std::vector<float> out[3];
    const float mixes[3] = {2.0f, 5.0f, 8.0f};
    for (int i = 0; i < 3; ++i)
    {
        Rig rig(48000.0f, {5.0f, 5.0f, mixes[i]});
        out[i] = rig.Render(in, 512);
    }
    double worst = 0.0;
    for (std::size_t t = 0; t < in.size(); ++t)
        worst = std::max(worst, std::fabs(0.5 * (double(out[0][t]) + out[2][t]) - out[1][t]));
    EXPECT_LT(worst, 1e-5);
    // The outputs at mix 2 and 8 must differ, or the linearity check would hold trivially.
    EXPECT_GT(TestSignals::MaxDifference(out[0], out[2]), 1e-2);
}

TEST(SpringBypass, TheInputFadesOutTheDryPathOpensAndTheSpringsRingOn)
{
    const float rate = 48000.0f;
    const std::size_t n = 24000, settle = 4800;
    // The two inputs differ only in that withSine carries the sine after settle samples of zeros.
    std::vector<float> withSine(settle + n, 0.0f), silent(settle + n, 0.0f);
    const std::vector<float> sine = TestSignals::Sine(n, 1500.0, rate, 0.5);
    std::copy(sine.begin(), sine.end(), withSine.begin() + settle);
    std::vector<float> out[2];
    float rigBypassCurrent = 0.0f;
    for (int run = 0; run < 2; ++run)
    {
        Rig rig(rate, {8.0f, 5.0f, 10.0f});
        // The same seeded noise primes the springs in both runs before bypass is engaged.
        rig.Render(TestSignals::Noise(4800, 9u, 0.5f), 512);
        rig.SetBypass(true);
        out[run] = rig.Render(run == 0 ? withSine : silent, 512);
        rigBypassCurrent = rig.State().mBypassCurrent;
    }
    double worst = 0.0, loudest = 0.0;
    for (std::size_t i = settle; i < settle + n; ++i)
    {
        // Subtracting the silent run cancels the spring tail common to both, leaving the sine
        // itself. Any part of the sine that reached the springs would show as a residue.
        worst = std::max(worst, std::fabs(double(out[0][i]) - out[1][i] - withSine[i]));
        loudest = std::max(loudest, std::fabs(double(out[0][i])));
    }
    // The bypass smoother stops a few units in the last place short of 1, so the fade leaves the input about
    // 120 dB down; a sine still reaching the springs in earnest would leave orders of magnitude more.
    EXPECT_LT(worst, 1e-4 * loudest) << "the sine passes at full level and nothing of it reaches the springs";
    // The bypass smoother must end within 1e-6 of 1.
    EXPECT_LT(1.0f - rigBypassCurrent, 1e-6f);
    // The last 4800 samples of the silent run must still carry spring output, so bypass does not
    // cut the tail.
    EXPECT_GT(TestSignals::Rms(View(out[1]).Part(settle + n - 4800, 4800)), 1e-4) << "the springs ring on";
}

/** Whether every smoothed quantity is 0 or at least 3e-20 in magnitude. */
bool SmoothedValuesFlushed(const Reverb::SBrettleState& s)
{
    // A nonzero value below 3e-20 in any smoother or in the bypass value counts as unflushed.
    for (const auto& smoother : s.mSmoothers)
        if (smoother.mCurrent != 0.0f && std::fabs(smoother.mCurrent) < 3e-20f)
            return false;
    return s.mBypassCurrent == 0.0f || std::fabs(s.mBypassCurrent) >= 3e-20f;
}

TEST(SpringSilence, AfterTheTailTheOutputIsExactlyZero)
{
    Rig rig(48000.0f, {0.0f, 5.0f, 10.0f});
    rig.Render(TestSignals::Noise(480, 5u, 0.1f), 512);
    rig.Set({0.0f, 5.0f, 0.0f}); // Mix down to 0 and back: the wet smoother passes through the flush
    rig.Render(std::vector<float>(48000, 0.0f), 512);
    // After one second of silence, the wet smoother must be exactly 0.
    EXPECT_EQ(rig.State().mSmoothers[Reverb::eBrettleSmoothWet].mCurrent, 0.0f);
    rig.Set({0.0f, 5.0f, 10.0f});
    // Eight seconds of silence run with mix restored, checking after each second that no smoothed
    // value holds a tiny nonzero value.
    for (int second = 0; second < 8; ++second)
    {
        rig.Render(std::vector<float>(48000, 0.0f), 512);
        ASSERT_TRUE(SmoothedValuesFlushed(rig.State())) << second;
    }
    // A ninth second must be exactly zero, and so must every value in mScatter[0].
    const std::vector<float> out = rig.Render(std::vector<float>(48000, 0.0f), 512);
    EXPECT_EQ(TestSignals::Peak(out), 0.0);
    for (float v : rig.State().mScatter[0])
        ASSERT_EQ(v, 0.0f);
}

// ---- Host buffers and DMA timing --------------------------------------------------------------------------

struct BufferCase
{
    float rate;
    std::size_t buffer;
    bool deferred;
};

class SpringBuffers : public ::testing::TestWithParam<BufferCase>
{
};

TEST_P(SpringBuffers, OutputIsBitIdenticalToBuffersOf512WithSynchronousDma)
{
    const BufferCase& c = GetParam();
    const std::vector<float> in = TestSignals::Noise(static_cast<std::size_t>(0.1 * c.rate), 6u, 0.4f);
    Rig reference(c.rate, {6.0f, 4.0f, 7.0f});
    // The reference renders in 512-sample buffers. Each case must reproduce it exactly with its
    // own buffer size and DMA timing.
    reference.SetBypass(false);
    const std::vector<float> expected = reference.Render(in, 512);
    Rig rig(c.rate, {6.0f, 4.0f, 7.0f},
            c.deferred ? QVRHost::HostDma::Timing::Deferred : QVRHost::HostDma::Timing::Synchronous);
    EXPECT_EQ(TestSignals::MaxDifference(rig.Render(in, c.buffer), expected), 0.0);
}

// Buffers of 1 and 7 cross block boundaries at odd places and 1024 spans several blocks. Deferred
// timing is tried at 44.1, 48, 96 and 192 kHz.
INSTANTIATE_TEST_SUITE_P(Rates, SpringBuffers,
                         ::testing::Values(BufferCase{48000.0f, 1, false}, BufferCase{48000.0f, 7, false},
                                           BufferCase{48000.0f, 64, false}, BufferCase{48000.0f, 1024, false},
                                           BufferCase{48000.0f, 7, true}, BufferCase{44100.0f, 512, true},
                                           BufferCase{96000.0f, 7, false}, BufferCase{96000.0f, 1, true},
                                           BufferCase{192000.0f, 7, false},
                                           BufferCase{192000.0f, 1024, true}));
// ---- The plain model --------------------------------------------------------------------------------------

class SpringAgainstThePlainModel : public ::testing::TestWithParam<std::pair<float, std::size_t>>
{
};

TEST_P(SpringAgainstThePlainModel, TheProcessFunctionMatchesItTo1e6)
{
    const auto [rate, buffer] = GetParam();
    Rig rig(rate, {7.0f, 3.0f, 6.0f});
    BrettleTest::Reference reference(rate, 7.0f, 3.0f, 6.0f);
    // The 24000 samples go through in 15 chunks of 1600, each rendered with the case's buffer
    // size.
    const std::size_t n = 16 * 1500;
    const std::vector<float> in = TestSignals::Noise(n, 12u, 0.5f);
    std::vector<float> out;
    // Bypass is on for the chunks starting from 8000 up to 14400, so it switches on once and off
    // once.
    const std::size_t bypassFrom = 16 * 500, bypassTo = 16 * 900;
    for (std::size_t start = 0; start < n; start += 16 * 100)
    {
        rig.SetBypass(start >= bypassFrom && start < bypassTo);
        const std::vector<float> part =
            rig.Render(std::vector<float>(in.begin() + start, in.begin() + start + 16 * 100), buffer);
        out.insert(out.end(), part.begin(), part.end());
    }
    double worst = 0.0;
    const std::size_t block = static_cast<std::size_t>(reference.Block());
    for (std::size_t b = 0; b < n / block; ++b)
    {
        // This buffer allows a reference block of at most 64 samples.
        float expected[64];
        const std::size_t at = block * b;
        // The reference gets the same bypass state, decided by the position of the block's first
        // sample.
        reference.Process(&in[at], expected, at >= bypassFrom && at < bypassTo ? 1 : 0);
        for (std::size_t j = 0; j < block; ++j)
            worst = std::max(worst, std::fabs(double(expected[j]) - out[at + j]));
    }
    EXPECT_LT(worst, 1e-6);
    // The tail must stay audible, with RMS above 0.01, so the comparison is not between two silent
    // signals.
    EXPECT_GT(TestSignals::Rms(View(out).Part(n - 4800, 4800)), 0.01);
}

INSTANTIATE_TEST_SUITE_P(Rates, SpringAgainstThePlainModel,
                         ::testing::Values(std::make_pair(48000.0f, std::size_t{7}),
                                           std::make_pair(44100.0f, std::size_t{512}),
                                           std::make_pair(88200.0f, std::size_t{512}),
                                           std::make_pair(96000.0f, std::size_t{7}),
                                           std::make_pair(176400.0f, std::size_t{512}),
                                           std::make_pair(192000.0f, std::size_t{100})));
} // namespace
