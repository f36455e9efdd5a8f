// The multi-type reverb's process functions, judged by what they do to signals: the DMA protocol's timing,
// the plain step-by-step model, host buffers and DMA timing, mix, bypass, channel layouts, pre-delay, decay
// per room type, tone, stereo spread and the rate families.
#include "LumbraneNumbers.h"
#include "LumbraneReference.h"
#include "LumbraneRig.h"

#include "Signals.h"
#include "filter_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

namespace
{
using LumbraneTest::ControlsFor;
using LumbraneTest::Rig;
using LumbraneTest::Stereo;
using Reverb::SLumbraneControls;
using TestSignals::View;

constexpr int cMediumRoom = 6, cLargeTheater = 11, cRichHall = 12, cConcertHall = 13, cMediumPlate = 19,
              cLargePlate = 20, cCanyon = 21, cCathedral = 16, cEchoRoom = 0;

/** Knob positions scale the type's decay time and cutoffs by 0.5 at 0, 1 at 5 and 2 at 10. */
double Taper(float knob)
{
    return knob <= 5.0f ? 0.5 + 0.1 * knob : 1.0 + 0.2 * (knob - 5.0f);
}

SLumbraneControls Controls(int type, float mix = 10.0f, float decay = 5.0f, float tone = 5.0f,
                           float preDelayMs = 0)
{
    SLumbraneControls c = ControlsFor(type, preDelayMs);
    const Reverb::SRevType& row = Reverb::cRevTypes[type];
    c.mMix = mix * 0.1f;
    c.mDecayTime = static_cast<float>(Taper(decay) * row.decay);
    c.mOutputCutoff = static_cast<float>(row.outputCutoff * Taper(tone));
    c.mTankCutoff = static_cast<float>(Taper(tone) * row.tankCutoff);
    return c;
}

/** Two cascaded band-passes around `centre`, about an octave wide (RBJ, constant peak gain). */
std::vector<float> OctaveBand(View x, double centre, double rate)
{
    const double w0 = 2.0 * 3.14159265358979 * centre / rate;
    const double alpha = std::sin(w0) / (2.0 * 1.4142);
    const double a0 = 1.0 + alpha;
    const double b0 = alpha / a0, b2 = -alpha / a0, a1 = -2.0 * std::cos(w0) / a0, a2 = (1.0 - alpha) / a0;
    std::vector<float> y(x.size);
    for (int pass = 0; pass < 2; ++pass)
    {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (std::size_t i = 0; i < x.size; ++i)
        {
            const double in = pass == 0 ? x[i] : y[i];
            const double out = b0 * in + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = in;
            y2 = y1;
            y1 = out;
            y[i] = static_cast<float>(out);
        }
    }
    return y;
}

/** Reverb time in the 1 kHz octave from an impulse response: T30 extrapolated to 60 dB. */
double T30(View response, double rate)
{
    return TestSignals::Rt60(OctaveBand(response, 1000.0, rate), rate, -5.0, -35.0);
}

/** The response of the left output to a unit impulse on both inputs, `seconds` long. */
std::vector<float> ImpulseResponse(Rig& rig, double seconds, std::size_t buffer = 512)
{
    const auto n = static_cast<std::size_t>(seconds * rig.Rate());
    return rig.Render(TestSignals::Impulse(n, 0, 0.5f), buffer).left;
}

// ---- The delay lines --------------------------------------------------------------------------------------

/** A packet that only delays: every all-pass coefficient 0, one output tap, filters passing, no dry. */
Reverb::SLumbraneCoefs& DelayOnly(Rig& rig, int32_t length)
{
    Reverb::SLumbraneCoefs& k = rig.Coefs();
    const int32_t selector = k.mTableSelector;
    k = Reverb::SLumbraneCoefs{};
    k.mInputMatrix[0] = 1.0f;
    for (int e = 0; e < Reverb::cLumbraneGathers; ++e)
        Reverb::SetWordInt(k, Reverb::cLumbraneGatherWords[e], Reverb::cLumbraneMinTap);
    for (auto& stage : k.mInputStages)
        stage = {length, length, 0.0f};
    Reverb::SetWordInt(k, 19, length); // the first left output tap reads line 10
    Reverb::SetWordFloat(k, 41, 1.0f);
    k.mOutputLowpass[0] = {0.0f, 1.0f, 0.0f};
    k.mEq = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
    k.mWet = 1.0f;
    k.mTableSelector = selector;
    Reverb::SetGatherOffsets(k, Reverb::cLumbraneLineBases);
    Reverb::SetScatterOffsets(k, Reverb::cLumbraneLineBases);
    k.mTableSelector = 1 - selector;
    return k;
}

class TapLength : public ::testing::TestWithParam<int32_t>
{
};

TEST_P(TapLength, ATapReturnsItsLinesInput16SamplesLaterThanItsLength)
{
    Rig rig(48000.0f, Controls(cMediumRoom), Reverb::eLumbraneMono);
    const int32_t length = GetParam();
    DelayOnly(rig, length);
    rig.Reset();
    // Five input all-passes and the output tap: six taps in a row.
    const std::vector<float> out = rig.Render(TestSignals::Impulse(600, 3), 7).left;
    EXPECT_EQ(TestSignals::PeakIndex(out), 3u + 6u * static_cast<std::size_t>(length + 16));
    // Half the input enters the network, and the mono output averages it with the silent right half.
    EXPECT_FLOAT_EQ(TestSignals::Peak(out), 0.25f);
}

INSTANTIATE_TEST_SUITE_P(Lumbrane, TapLength, ::testing::Values(32, 33, 80));

TEST(LumbraneBlocks, TheFirstBlockReadsAnEmptyGatherBufferWhateverTheFifoHolds)
{
    Rig rig(48000.0f, Controls(cMediumRoom));
    std::fill(std::begin(rig.Memory().mFifo), std::end(rig.Memory().mFifo), 1.0f);
    const Stereo out = rig.Render(std::vector<float>(64, 0.0f), 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(out.left[i], 0.0f) << i;
    // From the second block on, the stale memory comes through: the check above can see it.
    EXPECT_GT(TestSignals::Peak(View(out.left).Part(16, 48)), 0.0);
}

// ---- The plain model ----------------------------------------------------------------------------------

struct ReferenceCase
{
    float rate;
    int type;
    int mode;
    std::size_t buffer;
};

class AgainstThePlainModel : public ::testing::TestWithParam<ReferenceCase>
{
};

// The reference runs on the packet worked out from the written-out numbers (LumbraneNumbers.h), the
// process function on the parameter code's packet for the same knobs.
TEST_P(AgainstThePlainModel, TheProcessFunctionMatchesItTo1e6)
{
    const ReferenceCase& c = GetParam();
    Rig rig(c.rate, Controls(c.type, 6.0f, 7.0f, 3.0f, 20.0f), c.mode);
    LumbraneNumbers::Knobs knobs;
    knobs.type = c.type, knobs.decay = 7.0f, knobs.tone = 3.0f, knobs.mix = 6.0f, knobs.preDelayMs = 20.0f;
    knobs.stemMode = c.mode;
    const LumbraneNumbers::Words words = LumbraneNumbers::Packet(knobs);
    const Reverb::SLumbraneCoefs packet = words.Coefs();
    LumbraneTest::Reference reference(c.rate, words.F(298), words.F(299));
    const std::size_t n = 24000;
    const std::vector<float> left = TestSignals::Noise(n, 3u, 0.5f), right = TestSignals::Noise(n, 4u, 0.5f);

    // The kernel in host buffers of the case's length, bypass on for a stretch in the middle.
    Stereo out;
    const std::size_t bypassFrom = 8000, bypassTo = 14000;
    for (std::size_t start = 0; start < n; start += 16 * 125)
    {
        const std::size_t end = std::min(n, start + 16 * 125);
        rig.SetBypass(start >= bypassFrom && start < bypassTo);
        const Stereo part =
            rig.Render(std::vector<float>(left.begin() + start, left.begin() + end),
                       std::vector<float>(right.begin() + start, right.begin() + end), c.buffer);
        out.left.insert(out.left.end(), part.left.begin(), part.left.end());
        out.right.insert(out.right.end(), part.right.begin(), part.right.end());
    }

    double worst = 0.0;
    const std::size_t block = static_cast<std::size_t>(reference.Block());
    for (std::size_t b = 0; b < n / block; ++b)
    {
        const std::size_t at = block * b;
        float l[64], r[64];
        reference.Process(packet, &left[at], &right[at], l, r, at >= bypassFrom && at < bypassTo ? 1 : 0,
                          c.mode);
        for (std::size_t i = 0; i < block; ++i)
        {
            worst = std::max(worst, std::fabs(double(l[i]) - out.left[at + i]));
            if (c.mode != Reverb::eLumbraneMono)
                worst = std::max(worst, std::fabs(double(r[i]) - out.right[at + i]));
        }
    }
    EXPECT_LT(worst, 1e-6);
    EXPECT_GT(TestSignals::Rms(View(out.left).Part(16000, 4000)), 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    Lumbrane, AgainstThePlainModel,
    ::testing::Values(ReferenceCase{48000.0f, cMediumRoom, 0, 7}, ReferenceCase{48000.0f, cCathedral, 0, 512},
                      ReferenceCase{44100.0f, 1, 1, 1}, ReferenceCase{48000.0f, cLargePlate, 2, 100},
                      ReferenceCase{44100.0f, 5, 0, 33}, ReferenceCase{96000.0f, cRichHall, 0, 7},
                      ReferenceCase{88200.0f, cEchoRoom, 2, 512}, ReferenceCase{96000.0f, 9, 1, 100},
                      ReferenceCase{192000.0f, cConcertHall, 0, 512}, ReferenceCase{176400.0f, 23, 2, 7},
                      ReferenceCase{192000.0f, cCanyon, 1, 33}));

// ---- Host buffers and DMA timing ------------------------------------------------------------------------

struct BufferCase
{
    float rate;
    std::size_t buffer;
    bool deferred;
};

class HostBuffers : public ::testing::TestWithParam<BufferCase>
{
};

TEST_P(HostBuffers, OutputIsBitIdenticalToBuffersOf512WithSynchronousDma)
{
    const BufferCase& c = GetParam();
    const auto n = static_cast<std::size_t>(0.15 * c.rate);
    const std::vector<float> left = TestSignals::Noise(n, 11u, 0.3f),
                             right = TestSignals::Noise(n, 12u, 0.3f);
    Rig reference(c.rate, Controls(cConcertHall, 6.0f));
    const Stereo expected = reference.Render(left, right, 512);
    Rig rig(c.rate, Controls(cConcertHall, 6.0f), Reverb::eLumbraneStereo,
            c.deferred ? QVRHost::HostDma::Timing::Deferred : QVRHost::HostDma::Timing::Synchronous);
    const Stereo out = rig.Render(left, right, c.buffer);
    ASSERT_EQ(out.left.size(), expected.left.size());
    EXPECT_EQ(TestSignals::MaxDifference(out.left, expected.left), 0.0);
    EXPECT_EQ(TestSignals::MaxDifference(out.right, expected.right), 0.0);
    EXPECT_GT(TestSignals::Rms(out.left), 0.01);
}

INSTANTIATE_TEST_SUITE_P(Lumbrane, HostBuffers,
                         ::testing::Values(BufferCase{48000.0f, 1, false}, BufferCase{48000.0f, 7, false},
                                           BufferCase{48000.0f, 64, false}, BufferCase{48000.0f, 1024, false},
                                           BufferCase{48000.0f, 512, true}, BufferCase{48000.0f, 7, true},
                                           BufferCase{96000.0f, 7, false}, BufferCase{96000.0f, 1, true},
                                           BufferCase{192000.0f, 7, false},
                                           BufferCase{192000.0f, 1024, true}));

// ---- Mix and bypass ---------------------------------------------------------------------------------------

class MixZero : public ::testing::TestWithParam<std::pair<float, int>>
{
};

TEST_P(MixZero, GivesTheInputUnchanged)
{
    const auto [rate, mode] = GetParam();
    Rig rig(rate, Controls(cCathedral, 0.0f), mode);
    const std::vector<float> left = TestSignals::Noise(4000, 5u, 0.7f),
                             right = TestSignals::Noise(4000, 6u, 0.7f);
    const Stereo out = rig.Render(left, right, 7);
    EXPECT_EQ(TestSignals::MaxDifference(out.left, left), 0.0);
    if (mode == Reverb::eLumbraneStereo)
    {
        EXPECT_EQ(TestSignals::MaxDifference(out.right, right), 0.0);
    }
    else if (mode == Reverb::eLumbraneMonoToStereo)
    {
        EXPECT_EQ(TestSignals::MaxDifference(out.right, left), 0.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Lumbrane, MixZero,
                         ::testing::Values(std::make_pair(44100.0f, 0), std::make_pair(48000.0f, 0),
                                           std::make_pair(48000.0f, 1), std::make_pair(44100.0f, 2),
                                           std::make_pair(48000.0f, 2)));

// An absolute level: at Mix 0 (dry 1, wet 0) the core passes its input through the input matrix (k0 + k2 = 1)
// and, at 88.2..192 kHz, through the rate converters. A 1 kHz sine comes out at 0 dB at 48 kHz and at the
// converters' gain worked out from h0..h23 and c0..c23 above that: |D(w)| |U(w)| / M, D and U the
// decimator's and the interpolator's responses at the host rate.
TEST(LumbraneLevels, MixZeroPassesA1kHzSineAtTheConvertersWorkedOutGain)
{
    for (float rate : {48000.0f, 96000.0f, 192000.0f})
    {
        const int m = rate <= 51000.0f ? 1 : rate <= 102000.0f ? 2 : 4;
        const std::size_t n = static_cast<std::size_t>(rate / 2),
                          window = static_cast<std::size_t>(rate / 10);
        const double f = TestSignals::BinFrequency(1000.0, window, rate);
        const double w = 2.0 * TestSignals::cPi * f / rate;
        std::complex<double> down = 0.0, up = 0.0;
        if (m == 1)
            down = 1.0, up = 1.0;
        for (int a = 0; m == 2 && a < 12; ++a)
        {
            down += double(ReverbNumbers::cH[a]) * std::polar(1.0, -w * 2 * a) +
                    double(ReverbNumbers::cH[12 + a]) * std::polar(1.0, -w * (2 * a - 1));
            up += 2.0 * double(ReverbNumbers::cH[12 + a]) * std::polar(1.0, -w * 2 * a) +
                  2.0 * double(ReverbNumbers::cH[a]) * std::polar(1.0, -w * (2 * a + 1));
        }
        for (int a = 0; m == 4 && a < 6; ++a)
            for (int p = 0; p < 4; ++p)
            {
                down += double(ReverbNumbers::cC[6 * p + a]) * std::polar(1.0, -w * (4 * a - p));
                up += 4.0 * double(ReverbNumbers::cC[6 * (3 - p) + a]) * std::polar(1.0, -w * (4 * a + p));
            }
        const double expected = 20.0 * std::log10(std::abs(down) * std::abs(up) / m);

        Rig rig(rate, Controls(cConcertHall, 0.0f), Reverb::eLumbraneStereo);
        const std::vector<float> in = TestSignals::Sine(n, f, rate, 0.5);
        const Stereo out = rig.Render(in, 512);
        for (const std::vector<float>* channel : {&out.left, &out.right})
        {
            const double level = TestSignals::ToDb(
                TestSignals::Goertzel(View(*channel).Part(n - window, window), f, rate).magnitude /
                TestSignals::Goertzel(View(in).Part(n - window, window), f, rate).magnitude);
            EXPECT_NEAR(level, expected, 0.002) << rate << " Hz";
        }
        if (m > 1)
        {
            EXPECT_GT(std::fabs(expected), 1e-4) << "the converters' ripple shows at 1 kHz";
        }
    }
}

TEST(LumbraneMix, AtTenNoDryPassesAndTheWetStartsLate)
{
    Rig rig(48000.0f, Controls(cMediumRoom, 10.0f));
    const Stereo out = rig.Render(TestSignals::Impulse(4800, 0, 1.0f), 64);
    // The shortest way through the reverb is one tap of at least 32 samples: nothing before 48 samples.
    EXPECT_EQ(TestSignals::Peak(View(out.left).Part(0, 48)), 0.0);
    EXPECT_GT(TestSignals::Peak(out.left), 1e-3);
}

TEST(LumbraneBypass, TheInputIsMutedTheTailRingsOnAndTheInputComesThroughAtFullLevel)
{
    const double rate = 48000.0;
    const std::size_t n = 24000, settle = 9600;
    // Two instances with the same past: a burst, then bypass and 200 ms of silence while the smoother
    // settles. Then one gets a sine, the other silence.
    std::vector<float> withSine(settle + n, 0.0f), silent(settle + n, 0.0f);
    const std::vector<float> sine = TestSignals::Sine(n, 1500.0, rate, 0.5);
    std::copy(sine.begin(), sine.end(), withSine.begin() + settle);
    Stereo out[2];
    for (int run = 0; run < 2; ++run)
    {
        Rig rig(rate, Controls(cConcertHall, 10.0f));
        rig.Render(TestSignals::Noise(9600, 21u, 0.5f), 512);
        rig.SetBypass(true);
        out[run] = rig.Render(run == 0 ? withSine : silent, 512);
    }
    double worst = 0.0;
    for (std::size_t i = settle; i < settle + n; ++i)
        worst = std::max(worst, std::fabs(double(out[0].left[i]) - out[1].left[i] - withSine[i]));
    // Rounding of (tail + sine) - sine stays near 1e-7; a sine that still reached the reverb would leave
    // far more.
    EXPECT_LT(worst, 1e-5) << "the sine passes at full level and nothing of it reaches the reverb";
    const double early = TestSignals::Rms(View(out[1].left).Part(settle, 4800));
    const double later = TestSignals::Rms(View(out[1].left).Part(settle + n - 4800, 4800));
    EXPECT_GT(later, 1e-4) << "the tail rings on";
    EXPECT_LT(later, early) << "and decays";
}

TEST(LumbraneChannels, MonoIsTheAverageOfTheTwoHalvesWithTheBypassedInputAddedOnce)
{
    const std::vector<float> in = TestSignals::Noise(9600, 8u, 0.5f);
    for (bool bypass : {false, true})
    {
        Rig mono(48000.0f, Controls(cRichHall, 7.0f), Reverb::eLumbraneMono);
        Rig wide(48000.0f, Controls(cRichHall, 7.0f), Reverb::eLumbraneMonoToStereo);
        mono.SetBypass(bypass);
        wide.SetBypass(bypass);
        const Stereo m = mono.Render(in, 7), w = wide.Render(in, 7);
        // Each half of the mono-to-stereo output carries the bypassed input once, so does their average.
        double worst = 0.0;
        for (std::size_t i = 0; i < in.size(); ++i)
            worst = std::max(worst, std::fabs((double(w.left[i]) + w.right[i]) * 0.5 - m.left[i]));
        EXPECT_LT(worst, bypass ? 1e-6 : 1e-7) << "bypass " << bypass;
        EXPECT_GT(TestSignals::MaxDifference(w.left, w.right), 1e-3) << "the halves differ";
    }
}

// ---- The EQ stage ----------------------------------------------------------------------------------------

TEST(LumbraneEq, RunsOneBiquadOverLeftAndRightInterleaved)
{
    Rig rig(48000.0f, Controls(cMediumRoom), Reverb::eLumbraneStereo);
    Reverb::SLumbraneCoefs& k = DelayOnly(rig, 32);
    float a[3], b[3];
    filter_math::GetParagraphicEQCoefs(a, b, 1.0, 1.0, std::pow(10.0, -8.0 / 20), 498.0, 3300.0, 48000.0);
    k.mEq = {a[1], a[2], b[0], b[1], b[2]};
    rig.Reset();
    const std::size_t n = 4800;
    const std::vector<float> left = TestSignals::Noise(n, 9u, 0.5f);
    const Stereo out = rig.Render(left, std::vector<float>(n, 0.0f), 7);

    // The left sum is the input, delayed through six taps and halved; the right sum is silent. One filter
    // state runs over left 0, right 0, left 1, right 1, ...
    const std::size_t delay = 6 * 48;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0, worst = 0.0;
    for (std::size_t i = 0; i < n; ++i)
    {
        const double inL = i >= delay ? 0.5 * left[i - delay] : 0.0;
        for (int side = 0; side < 2; ++side)
        {
            const double x = side == 0 ? inL : 0.0;
            const double y = b[0] * x + b[1] * x1 + b[2] * x2 - a[1] * y1 - a[2] * y2;
            x2 = x1, x1 = x, y2 = y1, y1 = y;
            worst = std::max(worst, std::fabs(y - (side == 0 ? out.left[i] : out.right[i])));
        }
    }
    EXPECT_LT(worst, 1e-5);
    // The shared state leaks the left into the right.
    EXPECT_GT(TestSignals::Rms(out.right), 0.05 * TestSignals::Rms(out.left));
}

// ---- Pre-delay ------------------------------------------------------------------------------------------

/** The lag in [from, to] at which b best matches a. */
long BestLag(View a, View b, long from, long to)
{
    long best = from;
    double bestSum = -1e300;
    for (long lag = from; lag <= to; ++lag)
    {
        double sum = 0.0;
        for (std::size_t t = 0; t + lag < b.size && t < a.size; ++t)
            sum += double(a[t]) * b[t + lag];
        if (sum > bestSum)
            bestSum = sum, best = lag;
    }
    return best;
}

class PreDelayShift : public ::testing::TestWithParam<std::pair<float, long>>
{
};

TEST_P(PreDelayShift, OneHundredMillisecondsMoveTheWholeWetOutputBy4800CoreSamples)
{
    const auto [rate, expected] = GetParam();
    const auto n = static_cast<std::size_t>(0.6 * rate);
    std::vector<float> out[2];
    for (int run = 0; run < 2; ++run)
    {
        Rig rig(rate, Controls(cRichHall, 10.0f, 5.0f, 5.0f, run == 0 ? 0.0f : 100.0f));
        out[run] = rig.Render(TestSignals::Impulse(n, 0, 0.5f), 512).left;
    }
    EXPECT_NEAR(BestLag(out[0], out[1], expected - 20, expected + 20), expected, 1);
}

INSTANTIATE_TEST_SUITE_P(Lumbrane, PreDelayShift,
                         ::testing::Values(std::make_pair(48000.0f, 4800L), std::make_pair(44100.0f, 4800L),
                                           std::make_pair(96000.0f, 9600L)));

// ---- Decay, tone, stereo ----------------------------------------------------------------------------------

struct DecayCase
{
    int type;
    float decayKnob;
};

class RoomDecay : public ::testing::TestWithParam<DecayCase>
{
};

/** What the reverb time in the 1 kHz octave should be: 0.96 x decay x taper x the middle band's ratio. */
double ExpectedT30(const DecayCase& c)
{
    const LumbraneNumbers::Room& row = LumbraneNumbers::cRooms[c.type]; // the written-out room table
    return 0.96 * row.decay * Taper(c.decayKnob) * row.midRatio;
}

TEST_P(RoomDecay, T30AtOneKilohertzFollowsTheTypesDecayTime)
{
    const DecayCase& c = GetParam();
    const double expected = ExpectedT30(c);
    Rig rig(48000.0f, Controls(c.type, 10.0f, c.decayKnob));
    const double measured = T30(ImpulseResponse(rig, 0.2 + 0.9 * expected), 48000.0);
    EXPECT_NEAR(measured, expected, (c.decayKnob == 5.0f ? 0.15 : 0.10) * expected);
}

INSTANTIATE_TEST_SUITE_P(Lumbrane, RoomDecay,
                         ::testing::Values(DecayCase{cMediumRoom, 5}, DecayCase{cRichHall, 5},
                                           DecayCase{cConcertHall, 5}, DecayCase{cLargeTheater, 5},
                                           DecayCase{cMediumPlate, 5}, DecayCase{cLargePlate, 5},
                                           DecayCase{cCanyon, 5}, DecayCase{cEchoRoom, 5},
                                           DecayCase{cConcertHall, 0}, DecayCase{cConcertHall, 10},
                                           DecayCase{cCanyon, 0}, DecayCase{cCanyon, 10}));

TEST(RoomDecay, DecayKnobHalvesAndDoublesTheReverbTime)
{
    for (int type : {cCanyon, cConcertHall})
    {
        double t[3];
        const float knobs[3] = {0.0f, 5.0f, 10.0f};
        for (int i = 0; i < 3; ++i)
        {
            Rig rig(48000.0f, Controls(type, 10.0f, knobs[i]));
            t[i] = T30(ImpulseResponse(rig, 0.2 + 0.9 * ExpectedT30({type, knobs[i]})), 48000.0);
        }
        EXPECT_NEAR(t[0] / t[1], 0.5, 0.05) << type;
        EXPECT_NEAR(t[2] / t[1], 2.0, 0.2) << type;
    }
}

TEST(RoomDecay, TheMiddleBandsRatioScalesTheReverbTimeAtOneKilohertz)
{
    double t[2];
    const float ratios[2] = {1.0f, 1.5f};
    for (int i = 0; i < 2; ++i)
    {
        SLumbraneControls c = Controls(cConcertHall);
        c.mRatios[1] = ratios[i];
        Rig rig(48000.0f, c);
        t[i] = T30(ImpulseResponse(rig, 2.0), 48000.0);
    }
    // The first-order shelves leave 1 kHz a little short of the middle band's full gain.
    EXPECT_GT(t[1] / t[0], 1.2);
    EXPECT_LT(t[1] / t[0], 1.55);
}

/** Spectral centroid (Hz) from 48 bins between 100 Hz and 12 kHz. */
double Centroid(View x, double rate)
{
    double weighted = 0.0, total = 0.0;
    for (int b = 0; b < 48; ++b)
    {
        const double f = 100.0 * std::pow(120.0, b / 47.0);
        const double m = TestSignals::Goertzel(x, f, rate).magnitude;
        weighted += f * m * m;
        total += m * m;
    }
    return weighted / total;
}

TEST(LumbraneTone, TurningToneUpBrightensTheTail)
{
    double centroid[3];
    const float knobs[3] = {0.0f, 5.0f, 10.0f};
    for (int i = 0; i < 3; ++i)
    {
        Rig rig(48000.0f, Controls(cConcertHall, 10.0f, 5.0f, knobs[i]));
        const std::vector<float> response = ImpulseResponse(rig, 0.6);
        centroid[i] = Centroid(View(response).Part(4800, 19200), 48000.0);
    }
    EXPECT_LT(centroid[0] * 1.1, centroid[1]);
    EXPECT_LT(centroid[1] * 1.1, centroid[2]);
}

TEST(LumbraneStereo, AMonoImpulseOnBothSidesLeavesTheTailDecorrelated)
{
    Rig rig(48000.0f, Controls(cConcertHall, 10.0f));
    const Stereo out = rig.Render(TestSignals::Impulse(48000, 0, 0.5f), 512);
    double lr = 0, ll = 0, rr = 0;
    for (std::size_t i = 4800; i < 48000; ++i)
    {
        lr += double(out.left[i]) * out.right[i];
        ll += double(out.left[i]) * out.left[i];
        rr += double(out.right[i]) * out.right[i];
    }
    EXPECT_LT(std::fabs(lr / std::sqrt(ll * rr)), 0.5);
    EXPECT_GT(ll, 0.0);
}

// ---- Rate families ----------------------------------------------------------------------------------------

TEST(LumbraneRates, ReverbTimeIsTheSameAt48And96And192Kilohertz)
{
    double t48 = 0;
    for (float rate : {48000.0f, 96000.0f, 192000.0f})
    {
        Rig rig(rate, Controls(cConcertHall, 10.0f));
        const double t = T30(ImpulseResponse(rig, 1.5, 1024), rate);
        if (rate == 48000.0f)
            t48 = t;
        else
            EXPECT_NEAR(t, t48, 0.03 * t48) << rate;
    }
}

class DesignRate : public ::testing::TestWithParam<int>
{
};

// The reverb is designed for 48 kHz in every family: at 44.1 kHz the same samples come out.
TEST_P(DesignRate, At44100TheOutputIsBitIdenticalToThatAt48000)
{
    const int mode = GetParam();
    const std::size_t n = 4800;
    const std::vector<float> left = TestSignals::Noise(n, 21u, 0.4f),
                             right = TestSignals::Noise(n, 22u, 0.4f);
    Stereo out[2];
    const float rates[2] = {44100.0f, 48000.0f};
    for (int r = 0; r < 2; ++r)
    {
        // A change of packet while the tail rings, and the bypass on and off again: every smoother moves.
        Rig rig(rates[r], Controls(cConcertHall, 6.0f, 7.0f, 3.0f, 20.0f), mode);
        for (int part = 0; part < 4; ++part)
        {
            if (part == 1)
                rig.SetControls(Controls(cCathedral, 8.0f, 4.0f, 8.0f, 50.0f));
            rig.SetBypass(part == 2);
            const Stereo o = rig.Render(left, right, 64);
            out[r].left.insert(out[r].left.end(), o.left.begin(), o.left.end());
            out[r].right.insert(out[r].right.end(), o.right.begin(), o.right.end());
        }
    }
    ASSERT_EQ(out[0].left.size(), 4 * n);
    EXPECT_EQ(TestSignals::MaxDifference(out[0].left, out[1].left), 0.0);
    EXPECT_EQ(TestSignals::MaxDifference(out[0].right, out[1].right), 0.0);
    EXPECT_EQ(out[0].right.size(), mode == Reverb::eLumbraneMono ? 0u : 4 * n);
    EXPECT_GT(TestSignals::Rms(View(out[0].left).Part(3 * n, n)), 0.01);
}

INSTANTIATE_TEST_SUITE_P(Lumbrane, DesignRate,
                         ::testing::Values(Reverb::eLumbraneStereo, Reverb::eLumbraneMonoToStereo,
                                           Reverb::eLumbraneMono));

/** Where a host impulse's peak comes out of the decimator and interpolator of a family: their delay. */
double ResamplerDelay(int factor)
{
    Rig rig(factor == 2 ? 96000.0f : 192000.0f, Controls(cMediumRoom));
    Reverb::SLumbraneState& s = rig.State();
    std::vector<float> in(64 * 8, 0.0f), core(16 * 8), out(64 * 8);
    in[0] = 1.0f;
    for (int b = 0; b < 8; ++b)
    {
        if (factor == 2)
        {
            s.m2x.mDecimation[0].ProcessDown(&in[32 * b], &core[16 * b], &s.m2x.mDecimationCoefs[0]);
            s.m2x.mInterpolation[0].ProcessUp(&core[16 * b], &out[32 * b], &s.m2x.mInterpolationCoefs[0]);
        }
        else
        {
            s.m4x.mDecimation[0].ProcessDown(&in[64 * b], &core[16 * b], &s.m4x.mDecimationCoefs[0]);
            s.m4x.mInterpolation[0].ProcessUp(&core[16 * b], &out[64 * b], &s.m4x.mInterpolationCoefs[0]);
        }
    }
    return static_cast<double>(TestSignals::PeakIndex(out));
}

TEST(LumbraneRates, TheFirstReflectionArrivesAtTheSameTimeOnceLatencyAndResamplersAreTakenOut)
{
    // "Echo Room": two 0 dB reflections come first.
    std::size_t at48 = 0;
    for (int factor : {1, 2, 4})
    {
        const float rate = 48000.0f * factor;
        Rig rig(rate, Controls(0, 10.0f));
        const std::vector<float> out = ImpulseResponse(rig, 0.06, 64);
        const std::size_t peak =
            TestSignals::PeakIndex(View(out).Part(0, static_cast<std::size_t>(0.05 * rate)));
        if (factor == 1)
        {
            at48 = peak;
            continue;
        }
        const double latency = rig.Block(); // the core path plays one block late
        const double corrected = (static_cast<double>(peak) - latency - ResamplerDelay(factor)) / factor;
        EXPECT_NEAR(corrected, static_cast<double>(at48), 1.0) << rate;
    }
}

// ---- Silence ----------------------------------------------------------------------------------------------

/** Whether every filter output held in the state is 0 or at least 3e-20 in magnitude. */
bool HoldsOnlyZerosOrFlushedValues(const Reverb::SLumbraneFilterState& f)
{
    std::vector<float> outputs;
    for (int side = 0; side < 2; ++side)
    {
        outputs.insert(outputs.end(), {f.mTankLowpass[side][0], f.mOutputLowpass[side][0]});
        for (const float* biquad : {f.mDamping[side], f.mDampingTap[side], f.mCrossFeed[side]})
            outputs.insert(outputs.end(), {biquad[0], biquad[1]});
    }
    outputs.insert(outputs.end(), {f.mEq[0], f.mEq[1]});
    for (float v : outputs)
        if (v != 0.0f && std::fabs(v) < 3e-20f)
            return false;
    return true;
}

TEST(LumbraneSilence, AfterTheTailTheOutputIsExactlyZero)
{
    Rig rig(48000.0f, Controls(cMediumRoom, 7.0f));
    rig.Render(TestSignals::Noise(4800, 31u, 0.5f), 512);
    for (int second = 0; second < 12; ++second)
    {
        rig.Render(std::vector<float>(48000, 0.0f), 512);
        ASSERT_TRUE(HoldsOnlyZerosOrFlushedValues(rig.State().mFilters)) << "second " << second;
    }
    const Stereo out = rig.Render(std::vector<float>(48000, 0.0f), 512);
    EXPECT_EQ(TestSignals::Peak(out.left), 0.0);
    EXPECT_EQ(TestSignals::Peak(out.right), 0.0);
    for (float v : rig.Memory().mFifo)
        ASSERT_EQ(v, 0.0f);
}
} // namespace
