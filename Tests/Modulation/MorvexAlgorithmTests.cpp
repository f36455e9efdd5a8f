// The four-stage phaser's render, judged by what it does to signals: the sweep rate across Rate, the notches
// at the ends of the sweep against the all-pass model, the low-frequency gain, the channels, the fades at
// every rate family, open blocks and silence.
#include "ModulationAnalysis.h"
#include "MorvexReference.h"
#include "MorvexRig.h"

#include "Signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

using namespace MorvexTest;
using ModulationTest::Envelope;
using ModulationTest::ModulationRate;
using TestSignals::MaxDifference;
using TestSignals::Sine;

namespace
{
// 44100 Hz lies in the 16-sample block family: the typed block length is 16 up to 51 kHz, 32 up to
// 102 kHz and 64 above that.
constexpr float cRate = 44100.0f;

// A Rate knob position 0..10 with the sweep frequency that the typed Speed taper gives at knob /
// 10. For example, knob 7.5 gives 0.75, which gives 2.57 Hz.
struct RateCase
{
    float knob;
    double hz;
};

/** |H| of the phaser frozen at sweep value s: dry + wet x A / (1 - g z^-1 A), A four all-pass stages. */
double ModelMagnitude(const TypedPacket& c, float s, double frequency, double rate)
{
    // The corner coefficient at sweep value s is exp(e) at rest and falls by exp(-f) at full
    // sweep. The shaped sweep 2x² - x⁴ gives 0 at 0 and 1 at 1, so a frozen phase of 0 or 1 can
    // stand in for s.
    const double cl = std::exp(static_cast<double>(c.e) - s * static_cast<double>(c.f));
    // The coefficients alternate full and 0.8-scaled corners in the order the reference feeds the
    // left channel's stages: {cl - 1, 0.8cl - 1, cl - 1, 0.8cl - 1}.
    const double k[4] = {cl - 1.0, 0.8 * cl - 1.0, cl - 1.0, 0.8 * cl - 1.0};
    const std::complex<double> z1 = std::polar(1.0, -2.0 * TestSignals::cPi * frequency / rate);
    std::complex<double> a = 1.0;
    // Each factor (k + z⁻¹) / (1 + k z⁻¹) is a first-order all-pass, and their product is A.
    for (double ki : k)
        a *= (ki + z1) / (1.0 + ki * z1);
    // This is the feedback gain's target, the same expression the reference ramps its gain toward.
    const double g = c.b * 0.6 - 0.1;
    // Both wet and dry are 0.75 at Mix 100 %. At DC every all-pass factor is 1, so |H| = 0.75 +
    // 0.75 / (1 - g).
    return std::abs(0.75 + 0.75 * a / (1.0 - g * z1 * a));
}

/** Frequencies (log grid) where a magnitude function has its local minima. */
template <class F> std::vector<double> Minima(F magnitude)
{
    std::vector<double> f, m, found;
    // The grid steps by 0.5 % from 40 Hz up to below 15 kHz, about 1190 points, much finer than
    // the 5 % notch tolerance.
    for (double x = 40.0; x < 15000.0; x *= 1.005)
    {
        f.push_back(x);
        m.push_back(magnitude(x));
    }
    // The comparison is strict on the left and non-strict on the right, so a flat bottom of equal
    // samples counts once. The grid's two end points never count.
    for (std::size_t i = 1; i + 1 < m.size(); ++i)
        if (m[i] < m[i - 1] && m[i] <= m[i + 1])
            found.push_back(f[i]);
    return found;
}

/** |H| of an impulse response at one frequency. */
double ResponseMagnitude(const std::vector<float>& h, double frequency, double rate)
{
    // This is a direct DTFT sum in which the phasor w is rotated by one step per sample. At 0 Hz
    // the step is 1, so the result is the magnitude of the plain sum of h.
    std::complex<double> sum = 0.0;
    const std::complex<double> step = std::polar(1.0, -2.0 * TestSignals::cPi * frequency / rate);
    std::complex<double> w = 1.0;
    for (float x : h)
    {
        sum += static_cast<double>(x) * w;
        w *= step;
    }
    return std::abs(sum);
}
} // namespace

class MorvexSweepRates : public ::testing::TestWithParam<RateCase>
{
};

TEST_P(MorvexSweepRates, RateSetsHowOftenTheSweepLiftsALowTone)
{
    Settings s;
    s.rateKnob = GetParam().knob;
    Phaser phaser(cRate, 1, s);
    // The render lasts at least one second and at least three sweep cycles: 20 s at 0.15 Hz, 1 s
    // at 11 Hz.
    const double seconds = std::max(1.0, 3.0 / GetParam().hz);
    // Below the notches the sweep raises and lowers a tone's level once per cycle.
    const Channels out = phaser.Render(Sine(static_cast<std::size_t>(seconds * cRate), 100.0, cRate, 0.25));
    // The rate search is limited to 0.6–1.4 times the expected rate, and the measured rate must
    // fall within 1.5 % of it.
    const double rate =
        ModulationRate(Envelope(out.left, 441), 100.0, 0.6 * GetParam().hz, 1.4 * GetParam().hz);
    EXPECT_NEAR(rate, GetParam().hz, 0.015 * GetParam().hz);
}

// The five cases are exactly the points of the typed Speed taper.
INSTANTIATE_TEST_SUITE_P(Morvex, MorvexSweepRates,
                         ::testing::Values(RateCase{0.0f, 0.15}, RateCase{2.5f, 0.3}, RateCase{5.0f, 1.0},
                                           RateCase{7.5f, 2.57}, RateCase{10.0f, 11.0}));

TEST(MorvexResponse, TwoNotchesAtTheSweepsEndsWhereTheAllPassModelHasThem)
{
    for (float knob : {0.0f, 5.0f, 10.0f})
        for (float end : {0.0f, 1.0f})
        {
            Settings s;
            s.rateKnob = knob;
            Phaser phaser(cRate, 1, s);
            // Freezing zeroes the phase step, so the all-pass corners hold still and the output is
            // a fixed filter's impulse response.
            phaser.Freeze(end);
            std::vector<float> impulse = TestSignals::Impulse(256 + 4096, 256);
            const Channels out = phaser.Render(impulse);
            // The first 256 samples are dropped, leaving 4096 samples of response.
            const std::vector<float> h(out.left.begin() + 256, out.left.end());

            const auto model = [&](double f)
            { return ModelMagnitude(MakeTypedPacket(knob, cRate), end, f, cRate); };
            const std::vector<double> expected = Minima(model);
            const std::vector<double> measured =
                Minima([&](double f) { return ResponseMagnitude(h, f, cRate); });
            ASSERT_EQ(expected.size(), 2u) << knob << " " << end;
            ASSERT_EQ(measured.size(), 2u) << knob << " " << end;
            for (int i = 0; i < 2; ++i)
            {
                EXPECT_NEAR(measured[i], expected[i], 0.05 * expected[i])
                    << knob << " " << end << " notch " << i;
                // Each notch must lie at least 20 dB below 1.5, which is about the pass level: the
                // default DC gain is 1.54.
                EXPECT_LT(TestSignals::ToDb(ResponseMagnitude(h, measured[i], cRate) / 1.5), -20.0);
            }
            // Low frequencies pass with the feedback's lift: +3.75 dB at the default Rate.
            if (knob == 5.0f)
            {
                // At knob 5 the rate is 1 Hz and the feedback b = (0.3 - 0.0225) × 0.9 = 0.24975,
                // so g = 0.04985. The DC gain is then 0.75 + 0.75 / 0.95015 = 1.539, which is 3.75
                // dB.
                EXPECT_NEAR(TestSignals::ToDb(ResponseMagnitude(h, 0.0, cRate)), 3.75, 0.01);
            }
        }
}

TEST(MorvexResponse, TheDefaultSweepSpansAbout1659To251Hertz)
{
    Phaser phaser(48000.0f, 1);
    const Morvex::SMrvxPhaserCoefs& c = phaser.Coefs();
    // exp(mSweepRest) is the corner in radians per sample. At knob 5 the depth is 0.5 and t =
    // 0.61, so the corner is 100^1.61 ≈ 1659 Hz.
    EXPECT_NEAR(std::exp(c.mSweepRest) * 48000.0 / (2.0 * TestSignals::cPi), 1659.0, 2.0);
    // The span is 4.605 × (0.61 - 0.2), so the lower corner is 100^1.2 ≈ 251 Hz.
    EXPECT_NEAR(std::exp(c.mSweepRest - c.mSweepSpan) * 48000.0 / (2.0 * TestSignals::cPi), 251.0, 1.0);
    EXPECT_NEAR(c.mFeedback, 0.24975f, 1e-6f);
    // 1 Hz × 2 × 16 / 48000.
    EXPECT_NEAR(c.mPhaseStep, 0.00066667f, 1e-8f);
    Settings slow;
    slow.rateKnob = 0.0f;
    Phaser slowest(48000.0f, 1, slow);
    // Knob 0 gives 0.15 Hz and a feedback taper value of 0.25, so (0.5 - 0.0625) × 0.9 = 0.39375.
    // The reset state's gain is 0.39375 × 0.6 - 0.1 = 0.13625.
    EXPECT_NEAR(slowest.Coefs().mFeedback, 0.39375f, 1e-6f);
    EXPECT_NEAR(slowest.State().mFeedbackGain, 0.13625f, 1e-6f);
}

TEST(MorvexChannels, StereoChannelsAreProcessedAlikeAndApart)
{
    const std::vector<float> x = TestSignals::Noise(20000, 5, 0.5f), silence(20000, 0.0f);
    Phaser same(cRate, 2), apart(cRate, 2), mono(cRate, 1);
    const Channels a = same.Render(x, x);
    // A tolerance is allowed rather than exact equality, because the two channels take their
    // coefficients from different stage pairs.
    EXPECT_LT(MaxDifference(a.left, a.right), 1e-5);
    const Channels b = apart.Render(x, silence);
    // A silent right input must give exact zeros on the right and leave the left bit-identical,
    // which shows there is no crossfeed between channels.
    EXPECT_EQ(TestSignals::Peak(b.right), 0.0);
    EXPECT_EQ(MaxDifference(b.left, a.left), 0.0);
    // Mono renders the input as both channels and averages them: the same as either channel.
    EXPECT_LT(MaxDifference(mono.Render(x).left, a.left), 1e-5);
}

class MorvexFades : public ::testing::TestWithParam<float>
{
};

TEST_P(MorvexFades, BypassFadesInTwentyMillisecondsPerSixteenSamplesOfBlock)
{
    const float rate = GetParam();
    Phaser phaser(rate, 1);
    const auto n = [rate](double seconds) { return static_cast<std::size_t>(seconds * rate); };
    // Half a second of DC lets the output settle at the wet path's DC level.
    const std::vector<float> dc(n(0.5), 1.0f);
    const float wet = phaser.Render(dc).left.back(); // the lifted low frequencies
    Settings bypassed;
    bypassed.bypass = true;
    phaser.Set(bypassed);
    const Channels out = phaser.Render(std::vector<float>(n(0.3), 1.0f));
    std::size_t at = 0;
    // The ratio is 0 at the wet level and 1 at the dry level of 1, so `at` counts the samples
    // until the fade is 90 % complete.
    while (at < out.left.size() && (wet - out.left[at]) / (wet - 1.0f) < 0.9f)
        ++at;
    // The fade time scales with block length: 20 ms for a 16-sample block, 40 ms for 32 and 80 ms
    // for 64.
    const double expected = 0.02 * Ferrow::GetBufferSize(rate) / 16.0;
    EXPECT_NEAR(static_cast<double>(at) / rate, expected, 0.1 * expected);
}

INSTANTIATE_TEST_SUITE_P(Morvex, MorvexFades, ::testing::Values(48000.0f, 96000.0f, 192000.0f));

TEST(MorvexOpenBlocks, AnyHostBufferGivesTheSameOutputAlsoWhenAPacketArrivesInsideABlock)
{
    const std::vector<float> x = TestSignals::Noise(9000, 6, 0.5f);
    // The split at 4003 samples falls mid-block for every block length.
    const std::vector<float> first(x.begin(), x.begin() + 4003), second(x.begin() + 4003, x.end());
    Settings after;
    after.rateKnob = 9.0f;
    after.mix = 0.6f;
    const auto run = [&](const std::vector<std::size_t>& buffers)
    {
        Phaser phaser(cRate, 2);
        Channels out = phaser.Render(first, buffers);
        phaser.Set(after); // 4003 is not a whole number of blocks: the block is open
        const Channels rest = phaser.Render(second, buffers);
        out.left.insert(out.left.end(), rest.left.begin(), rest.left.end());
        out.right.insert(out.right.end(), rest.right.begin(), rest.right.end());
        return out;
    };
    // A fixed 512-sample buffer and ragged 1..100-sample buffers must give bit-identical output,
    // so partial blocks must carry across host buffers unchanged.
    const Channels whole = run({512}), ragged = run(ModulationTest::RaggedBuffers());
    EXPECT_EQ(MaxDifference(whole.left, ragged.left), 0.0);
    EXPECT_EQ(MaxDifference(whole.right, ragged.right), 0.0);
}

TEST(MorvexSilence, SilenceGivesExactZerosAndATailDecaysToThem)
{
    Phaser phaser(cRate, 1);
    EXPECT_EQ(TestSignals::Peak(phaser.Render(std::vector<float>(4410, 0.0f)).left), 0.0);
    phaser.Render(Sine(4410, 440.0, cRate, 0.5));
    // One second of silence lets the feedback tail die out. Output must then be exactly zero, not
    // merely small.
    phaser.Render(std::vector<float>(static_cast<std::size_t>(cRate), 0.0f));
    EXPECT_EQ(TestSignals::Peak(phaser.Render(std::vector<float>(4410, 0.0f)).left), 0.0);
}
