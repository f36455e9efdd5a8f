// The overdrive/boost (both model types) judged by what it does to signals.
#include "ZeltorPlain.h"
#include "ZeltorRig.h"
#include "Signals.h"

#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>

namespace
{
using ZeltorTest::cKestrowell;
using ZeltorTest::cLumtane;
using ZeltorTest::Knobs;
using ZeltorTest::Overdrive;

constexpr double cPi = 3.14159265358979323846;

// Anything other than cKestrowell prints as "Lumtane", which is enough for the two values the
// suites use.
std::string Name(Distortion::EDistortionModelType type)
{
    return type == cKestrowell ? "Kestrowell" : "Lumtane";
}

/**
 * The circuit exactly as written down, each stage over the whole block before the next: plain table reads
 * (position clamped to the table, (1 - f) T[i] + f T[i + 1], less the table's value at 0), every section y =
 * b0 x + b1 x1 - a1 y1 flushed; the tone section left out when `tone` is false.
 */
void ReferenceCircuit(Zeltor::SZeltorState& s, const float* x, float* out, int count, bool tone = true)
{
    // PlainFlush is applied to every section output and loop update, as in the state's own
    // processing.
    const auto flush = &DistortionTest::PlainFlush;
    // Subtracting mShaperZero[k] makes each shaper give exactly 0 for input 0, so silence passes
    // through the static curves unchanged.
    const auto shaper = [&s](int k, float v)
    { return DistortionTest::PlainRead(s.mShaperLookup[k], s.mShaperTable[k], v) - s.mShaperZero[k]; };
    // The section writes its new x1 and y1 back through the references, so the caller's state
    // advances exactly as the real processing would and can be reused block after block.
    const auto section = [&flush](float b0, float b1, float a1, float v, float& x1, float& y1)
    {
        const float y = flush(b0 * v + b1 * x1 - a1 * y1);
        x1 = v;
        y1 = y;
        return y;
    };
    // These buffers are fixed at 64 samples, so count must not exceed 64; the only caller passes
    // blocks of exactly 64.
    float a[64], h[64], v[64], b[64], d[64], y[64];
    for (int i = 0; i < count; ++i)
        a[i] = shaper(Zeltor::kShaperInput, x[i]);
    Zeltor::SHighPass& dc = s.mDCBlocker;
    for (int i = 0; i < count; ++i)
        h[i] = section(dc.mB0, dc.mB1, dc.mA1, a[i], dc.mX1, dc.mY1);
    Zeltor::SSmoothedSection& g = s.mGainStage;
    // The gain stage and the branch shelf both read the DC-blocked signal h in parallel, not one
    // after the other.
    for (int i = 0; i < count; ++i)
        v[i] = section(g.mWorkingB0, g.mWorkingB1, g.mWorkingA1, h[i], g.mX1, g.mY1);
    Zeltor::SFixedSection& br = s.mBranchShelf;
    for (int i = 0; i < count; ++i)
        b[i] = section(br.mB0, br.mB1, br.mA1, h[i], br.mX1, br.mY1);
    // The direct branch runs the branch shelf output through the direct shaper with no feedback.
    for (int i = 0; i < count; ++i)
        d[i] = shaper(Zeltor::kShaperDirect, b[i]);
    for (int i = 0; i < count; ++i)
    {
        // The loop shaper sees the gain stage output minus the loop memory. The memory is then
        // updated from J and its own previous value, so this stage must run sample by sample. The
        // stage output adds the loop and direct branches.
        const float J = shaper(Zeltor::kShaperLoop, v[i] - s.mLoopMemory);
        s.mLoopMemory = flush(s.mWorkingLoopInputCoef * J - s.mWorkingLoopMemoryCoef * s.mLoopMemory);
        y[i] = J + d[i];
    }
    // With tone false, the output stops after the branch sum and both tone paths are skipped. The
    // unity-shelf test relies on this.
    if (!tone)
    {
        std::copy(y, y + count, out);
        return;
    }
    // The Lumtane runs its treble shelf and then its bass shelf in series. The Kestrowell runs
    // only its second-order tone filter below.
    if (s.mModelType == cLumtane)
    {
        Zeltor::SSmoothedSection& t = s.mTrebleShelf;
        Zeltor::SSmoothedSection& bs = s.mBassShelf;
        for (int i = 0; i < count; ++i)
            y[i] = section(t.mWorkingB0, t.mWorkingB1, t.mWorkingA1, y[i], t.mX1, t.mY1);
        for (int i = 0; i < count; ++i)
            out[i] = section(bs.mWorkingB0, bs.mWorkingB1, bs.mWorkingA1, y[i], bs.mX1, bs.mY1);
        return;
    }
    Zeltor::SToneFilter& t = s.mTone;
    for (int i = 0; i < count; ++i)
    {
        // This is a transposed direct-form second-order section. The output uses only b0 and S1,
        // and S1 and S2 are then updated from the same input and the new output.
        const float o = flush(t.mWorkingB0 * y[i] + t.mS1);
        t.mS1 = flush(t.mWorkingB1 * y[i] + t.mS2 - t.mWorkingA1 * o);
        t.mS2 = flush(t.mWorkingB2 * y[i] - t.mWorkingA2 * o);
        out[i] = o;
    }
}

class ZeltorModel : public ::testing::TestWithParam<Distortion::EDistortionModelType>
{
};

// After 0.1 s of sine, the unused section's state must still be exactly 0. For Lumtane that is the
// tone filter's S1 and S2; for Kestrowell it is both shelves' y1. This holds only if the signal
// never reaches the other model type's tone section.
TEST_P(ZeltorModel, TheOtherTypesToneSectionIsNeverTouched)
{
    Knobs k = ZeltorTest::Defaults(GetParam());
    k.circuit.drive = 5.0f;
    k.circuit.tone = 3.0f;
    k.circuit.treble = 8.0f;
    k.circuit.bass = 2.0f;
    Overdrive od(GetParam(), 44100.0f, k);
    od.Render(TestSignals::Sine(4410, 300.0, 44100.0, 0.5));
    if (GetParam() == cLumtane)
        EXPECT_TRUE(od.State().mTone.mS1 == 0.0f && od.State().mTone.mS2 == 0.0f);
    else
        EXPECT_TRUE(od.State().mTrebleShelf.mY1 == 0.0f && od.State().mBassShelf.mY1 == 0.0f);
}

// Turning Level from 10 down to 4 must scale every output sample by 0.4, within 1e-6 relative.
// This is checked at drive 0 and drive 10, which requires Level to act as a plain gain after every
// nonlinear stage.
TEST_P(ZeltorModel, LevelRatiosAreExactAtAnyDrive)
{
    const std::vector<float> x = TestSignals::Sine(6000, 220.0, 44100.0, 0.3);
    for (float drive : {0.0f, 10.0f})
    {
        Knobs k = ZeltorTest::Defaults(GetParam());
        k.circuit.drive = drive;
        k.circuit.line = false;
        k.circuit.level = 10.0f;
        const std::vector<float> full = Overdrive(GetParam(), 44100.0f, k).Render(x);
        k.circuit.level = 4.0f;
        const std::vector<float> part = Overdrive(GetParam(), 44100.0f, k).Render(x);
        for (std::size_t i = 0; i < x.size(); ++i)
            ASSERT_NEAR(part[i], full[i] * 0.4f, 1e-6f * (1.0f + std::fabs(full[i]))) << i;
    }
}

/** Settled level of y at frequency f: a whole second from half a second on. */
double LevelAt(const std::vector<float>& y, double f, double rate)
{
    // With n = rate / 2, the Goertzel measurement skips the settling at the start; at 48 kHz, n =
    // 24000.
    const auto n = static_cast<std::size_t>(rate / 2);
    return TestSignals::Goertzel(TestSignals::View(y).Part(n, n), f, rate).magnitude;
}

/** |H| at f of a first-order section (b0 + b1 z^-1) / (1 + a1 z^-1) at rate r. */
double FirstOrderGain(double b0, double b1, double a1, double f, double r)
{
    // z1 is z^-1 on the unit circle, at angle -2 pi f / r.
    const std::complex<double> z1 = std::polar(1.0, -2.0 * cPi * f / r);
    return std::abs((b0 + b1 * z1) / (1.0 + a1 * z1));
}

/** (tan w - 1) / (tan w + 1), w = pi f / r. */
double Pole(double f, double r)
{
    // This is the bilinear one-pole coefficient. For f = r / 4, tan(pi/4) = 1, so the pole is 0;
    // as f approaches 0 it tends to -1.
    const double t = std::tan(cPi * f / r);
    return (t - 1.0) / (t + 1.0);
}

/** The boost's treble shelf at Treble `treble` and frequency f, from its design. */
double TrebleGain(float treble, double f, double r)
{
    const double fT = ZeltorPlain::cTrebleCorner(treble / 10.0);
    const double A = ZeltorPlain::cTrebleGain(treble / 10.0), a = Pole(fT, r);
    // With A = 1 the numerator becomes b0 = 1 and b1 = a, which cancels the denominator and gives
    // unity gain. The Lumtane test with treble and bass at 5 expects exactly this.
    return FirstOrderGain(((1 + A) - (A - 1) * a) / 2, ((1 + A) * a - (A - 1)) / 2, a, f, r);
}

double BassGain(float bass, double f, double r)
{
    const double fB = ZeltorPlain::cBassCorner(bass / 10.0);
    const double A = ZeltorPlain::cBassGain(bass / 10.0), a = Pole(fB, r);
    // This follows the same pattern mirrored for the low shelf. With A = 1 it again gives b0 = 1
    // and b1 = a, so the shelf is flat.
    return FirstOrderGain(((A - 1) * a + (1 + A)) / 2, ((1 + A) * a + (A - 1)) / 2, a, f, r);
}

/** The overdrive's tone stack at Tone `tone`: the analog section at the prewarped frequency. */
double ToneGain(float tone, double f, double r)
{
    const double t = ZeltorPlain::cTone(tone / 10.0);
    // The taper position t splits a 20300 ohm pot into L and M around a 2.2e-7 F capacitor. Every
    // resistance and capacitance comes from these typed numbers.
    const double L = 20300 * t, M = 20300 * (1 - t), C = 2.2e-7;
    const double N = L * M / (L + M) + 220, wN = 1 / (N * C), R = N * (L + M);
    const double S = (950 * L + R) / (1000 * C * R);
    // The analog s is taken at the prewarped frequency 2 r tan(pi f / r), so it lines up with a
    // bilinear section at rate r.
    const std::complex<double> s(0.0, 2.0 * r * std::tan(cPi * f / r));
    return std::abs((S * s + S * (R / (950 * L + R)) * wN) /
                    (s * s + (wN + 5000 + M / (L + M) * wN) * s + 5000 * wN));
}

struct ToneCase
{
    const char* name;
    Distortion::EDistortionModelType type;
    double frequency;
    // The pointer to member lets one test body set whichever of tone, treble or bass the case
    // names.
    float Zeltor::SZeltorKnobs::*knob;
    float from, to;
    // The function that gives the designed magnitude for a knob value, a frequency and a rate.
    double (*designed)(float, double, double);
};

class ToneRatios : public ::testing::TestWithParam<ToneCase>
{
};

TEST_P(ToneRatios, AtTheFundamentalAreTheDesignedResponsesRatio)
{
    const ToneCase& c = GetParam();
    const double rate = 48000.0, f = c.frequency;
    const std::vector<float> x = TestSignals::Sine(48000, f, rate, 0.5);
    Knobs k = ZeltorTest::Defaults(c.type);
    k.circuit.drive = 4.0f;
    k.circuit.*c.knob = c.from;
    // Each knob value gets a fresh instance, so the two renderings start from the same reset
    // state.
    const double before = LevelAt(Overdrive(c.type, 48000.0f, k).Render(x), f, rate);
    k.circuit.*c.knob = c.to;
    const double after = LevelAt(Overdrive(c.type, 48000.0f, k).Render(x), f, rate);
    Zeltor::FillZeltorTapers(c.type);
    // Only the ratio of the two designed gains is compared, so gains shared by both renderings
    // cancel. The design is evaluated at 192000 Hz, four times the 48 kHz run.
    const double expected = c.designed(c.to, f, 192000.0) / c.designed(c.from, f, 192000.0);
    // The tolerance is 0.2 % of the expected ratio.
    EXPECT_NEAR(after / before, expected, 2e-3 * expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Zeltor, ToneRatios,
    ::testing::Values(
        ToneCase{"Treble", cLumtane, 6000.0, &Zeltor::SZeltorKnobs::treble, 2.0f, 9.0f, &TrebleGain},
        ToneCase{"Bass", cLumtane, 100.0, &Zeltor::SZeltorKnobs::bass, 1.0f, 10.0f, &BassGain},
        ToneCase{"Tone", cKestrowell, 1000.0, &Zeltor::SZeltorKnobs::tone, 2.0f, 8.0f, &ToneGain},
        ToneCase{"ToneHigh", cKestrowell, 4000.0, &Zeltor::SZeltorKnobs::tone, 0.0f, 10.0f, &ToneGain}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ZeltorSignals, LumtaneWithTrebleAndBassAtFiveHasUnityShelves)
{
    Knobs k = ZeltorTest::Defaults(cLumtane);
    k.circuit.drive = 6.0f;
    Overdrive od(cLumtane, 44100.0f, k);
    const Zeltor::SZeltorCoefs& c = od.Coefs();
    // At treble and bass 5, the shelves must come out exactly b0 = 1 and b1 = a1, so (1 + a1 z^-1)
    // / (1 + a1 z^-1) equals 1.
    EXPECT_EQ(c.mTrebleB0, 1.0f);
    EXPECT_EQ(c.mTrebleB1, c.mTrebleA1);
    EXPECT_EQ(c.mBassB0, 1.0f);
    EXPECT_EQ(c.mBassB1, c.mBassA1);
    // The state is copied before any processing, so the reference circuit starts from the same
    // state as the real one.
    Zeltor::SZeltorState plain = od.State();
    const std::vector<float> x = TestSignals::Sine(64 * 30, 440.0, 176400.0, 1.0);
    std::vector<float> shelved(64), bare(64);
    for (std::size_t b = 0; b < x.size(); b += 64)
    {
        Zeltor::DoZeltorDistortion(od.State(), x.data() + b, shelved.data(), 64);
        // Each block of 64 from the real processing, shelves included, must match the reference
        // without its tone sections to within 1e-6. This shows the shelves pass the signal
        // unchanged.
        ReferenceCircuit(plain, x.data() + b, bare.data(), 64, false);
        for (std::size_t i = 0; i < 64; ++i)
            ASSERT_NEAR(shelved[i], bare[i], 1e-6f) << b + i;
    }
}

/** Harmonic k of a 110 Hz tone at 48 kHz, relative to the fundamental. */
double Harmonic(const std::vector<float>& y, int k)
{
    // The level of harmonic k is divided by the fundamental's level, so the overall output gain
    // drops out.
    return LevelAt(y, 110.0 * k, 48000.0) / LevelAt(y, 110.0, 48000.0);
}

TEST_P(ZeltorModel, AsymmetricClippingGivesEvenHarmonicsAndDistortionRisesWithDrive)
{
    // The 0.03 amplitude keeps drive 0 near the clean region, so the distortion has room to grow.
    const std::vector<float> x = TestSignals::Sine(48000, 110.0, 48000.0, 0.03);
    double last = 0.0;
    for (float drive : {0.0f, 3.0f, 6.0f, 10.0f})
    {
        Knobs k = ZeltorTest::Defaults(GetParam());
        k.circuit.drive = drive;
        k.circuit.line = false;
        const std::vector<float> y = Overdrive(GetParam(), 48000.0f, k).Render(x);
        double sum = 0.0;
        // Harmonics 2 to 9 are combined as a root sum of squares. That THD must rise strictly at
        // each drive step: 0, 3, 6, then 10.
        for (int h = 2; h <= 9; ++h)
            sum += Harmonic(y, h) * Harmonic(y, h);
        const double thd = std::sqrt(sum);
        if (drive == 3.0f)
        {
            // Symmetric clipping would leave the even harmonics near zero, so a second harmonic
            // above 1 % at drive 3 shows the clipping is asymmetric.
            EXPECT_GT(Harmonic(y, 2), 0.01) << Name(GetParam()) << ": second harmonic";
        }
        EXPECT_GT(thd, last) << Name(GetParam()) << " drive " << drive;
        last = thd;
    }
}

TEST_P(ZeltorModel, ADriveStepGlidesOverSeveralBlocks)
{
    Knobs k = ZeltorTest::Defaults(GetParam());
    Overdrive od(GetParam(), 44100.0f, k);
    // The working values straight after reset at the default drive, taken before the new packet
    // arrives.
    const float from = od.State().mGainStage.mWorkingB0, fromLoop = od.State().mWorkingLoopInputCoef;
    k.circuit.drive = 10.0f;
    od.Set(k);
    const float to = od.Coefs().mGainStageB0, toLoop = od.Coefs().mLoopInputCoef;
    // The step must exceed 10 % of the starting b0, or counting blocks would measure nothing.
    ASSERT_GT(std::fabs(to - from), 0.1f * std::fabs(from));
    std::vector<float> block(16, 0.1f);
    int blocks = 0;
    float previous = std::fabs(to - from);
    // Every 16-sample block must move the working b0 strictly closer to the target. The loop ends
    // once less than 10 % of the step remains, or after 1000 blocks.
    for (; blocks < 1000; ++blocks)
    {
        od.Render(block, 16);
        const float left = std::fabs(od.State().mGainStage.mWorkingB0 - to);
        ASSERT_LT(left, previous) << "block " << blocks;
        previous = left;
        if (left < 0.1f * std::fabs(to - from))
            break;
    }
    // 90 % of the way after 0.04 s: 110 blocks of 16 at 44.1 kHz.
    EXPECT_NEAR(blocks + 1, 44100.0 * 0.04 / 16, 2.0);
    // The loop input coefficient glides along with the gain stage and must also be 90 % of the way
    // there by then.
    EXPECT_LT(std::fabs(od.State().mWorkingLoopInputCoef - toLoop), 0.1f * std::fabs(toLoop - fromLoop));
}

TEST_P(ZeltorModel, LoudInputsAtEverySettingStayFinite)
{
    for (float rate : {44100.0f, 96000.0f, 192000.0f})
        for (float drive : {0.0f, 5.0f, 10.0f})
            for (float knob : {0.0f, 10.0f})
            {
                Knobs k = ZeltorTest::Defaults(GetParam());
                k.circuit.drive = drive;
                k.circuit.tone = k.circuit.treble = knob;
                k.circuit.bass = 10.0f - knob;
                k.circuit.level = 10.0f;
                k.circuit.inputTrim = k.circuit.outputTrim = 3.981072f;
                // An eighth of a second of sine at 1e5 with noise of 1e5 added, far beyond full
                // scale.
                std::vector<float> x = TestSignals::Sine(static_cast<std::size_t>(rate / 8), 80.0, rate, 1e5);
                const std::vector<float> noise = TestSignals::Noise(x.size(), 3, 1e5f);
                for (std::size_t i = 0; i < x.size(); ++i)
                    x[i] += noise[i];
                // Buffers of 333 samples do not divide the inner block lengths. Every output must
                // be finite and below 1000.
                for (float v : Overdrive(GetParam(), rate, k).Render(x, 333))
                    ASSERT_TRUE(std::isfinite(v) && std::fabs(v) < 1000.0f)
                        << Name(GetParam()) << " " << rate << " Hz, drive " << drive << ", knob " << knob;
            }
}

TEST(ZeltorSignals, TheBoostAtTheTopOfItsShelvesStaysBelowTwentyFourDecibelsFullScale)
{
    // Treble and Bass at 10 lift a driven signal's edges and lows by 18 and 21.5 dB; with both trims and
    // "Line" at their tops (12.59 times) the output is held at +23.5 dBFS.
    Knobs k = ZeltorTest::Defaults(cLumtane);
    // Drive, treble, bass and level are all set to 10 at once.
    k.circuit.drive = k.circuit.treble = k.circuit.bass = k.circuit.level = 10.0f;
    k.circuit.inputTrim = k.circuit.outputTrim = 3.981072f;
    k.circuit.line = true;
    const std::vector<float> x = TestSignals::Sine(22050, 55.0, 44100.0, 0.8);
    const double peak = TestSignals::Peak(Overdrive(cLumtane, 44100.0f, k).Render(x));
    // The bound is 10^(24/20), about 15.85, and the floor is 10^(23/20), about 14.13. The output
    // must land between them.
    EXPECT_LT(peak, std::pow(10.0, 24.0 / 20.0));
    EXPECT_GT(peak, std::pow(10.0, 23.0 / 20.0)) << "the shelves lift it to the bound";
}

TEST(ZeltorSignals, TheBoundLeavesTheShelvesAtTheirTopsUnclippedAtUnityTrims)
{
    // At unity trims the wet signal of the boost at the top of its shelves peaks near +16 dBFS: the output
    // bound must not touch it, so the Volume ratio stays exact, loudest setting included.
    for (double frequency : {82.0, 1000.0})
    {
        // Volume 4 against 10 must give exactly 2.5 times the output at 82 Hz and at 1 kHz. The
        // loud peak above 1.5 shows the output is well above full scale and still not limited.
        Knobs k = ZeltorTest::Defaults(cLumtane);
        k.circuit.drive = k.circuit.treble = k.circuit.bass = 10.0f;
        k.circuit.line = false;
        const std::vector<float> x = TestSignals::Sine(11025, frequency, 44100.0, 0.5);
        k.circuit.level = 4.0f;
        const std::vector<float> quiet = Overdrive(cLumtane, 44100.0f, k).Render(x);
        k.circuit.level = 10.0f;
        const std::vector<float> loud = Overdrive(cLumtane, 44100.0f, k).Render(x);
        EXPECT_GT(TestSignals::Peak(loud), 1.5) << frequency << " Hz";
        for (std::size_t i = 0; i < x.size(); ++i)
            ASSERT_NEAR(loud[i], 2.5f * quiet[i], 1e-5 * (1.0 + std::fabs(loud[i])))
                << frequency << " Hz, sample " << i;
    }
}

TEST_P(ZeltorModel, SilenceGivesExactZeros)
{
    for (float rate : {44100.0f, 96000.0f, 192000.0f})
    {
        Knobs k = ZeltorTest::Defaults(GetParam());
        k.circuit.drive = 7.0f;
        k.mix = 0.5f;
        Overdrive od(GetParam(), rate, k);
        od.Render(TestSignals::Sine(static_cast<std::size_t>(rate / 4), 150.0, rate, 0.5));
        // Four seconds of zeros follow the sine. The last quarter second must be exactly 0.0, so
        // every filter tail and the half-dry mix must reach true zero, not tiny residues.
        const std::vector<float> y = od.Render(std::vector<float>(static_cast<std::size_t>(rate * 4), 0.0f));
        const std::size_t tail = static_cast<std::size_t>(rate * 0.25);
        for (std::size_t i = y.size() - tail; i < y.size(); ++i)
            ASSERT_EQ(y[i], 0.0f) << Name(GetParam()) << " " << rate << " Hz, sample " << i;
    }
}

// The outputs must match bit for bit across buffer lengths of 1, 7, 64 and 1000, at one rate from
// each family.
TEST_P(ZeltorModel, HostBuffersOfAnyLengthGiveTheSameOutputAs64)
{
    // Partial blocks carry the loop memory, the filters and the resamplers across calls.
    for (float rate : {44100.0f, 88200.0f, 176400.0f})
    {
        Knobs k = ZeltorTest::Defaults(GetParam());
        k.circuit.drive = 6.0f;
        k.mix = 0.8f;
        const std::vector<float> x = TestSignals::Sine(1300, 220.0, rate, 0.6);
        const std::vector<float> reference = Overdrive(GetParam(), rate, k).Render(x, 64);
        for (std::size_t buffer : {std::size_t{1}, std::size_t{7}, std::size_t{1000}})
        {
            const std::vector<float> y = Overdrive(GetParam(), rate, k).Render(x, buffer);
            for (std::size_t i = 0; i < x.size(); ++i)
                ASSERT_EQ(y[i], reference[i]) << rate << " Hz, buffer " << buffer << ", sample " << i;
        }
    }
}

TEST_P(ZeltorModel, SmallSignalGainAtOneKilohertzMatchesAcrossRateFamilies)
{
    double gains[3];
    const float rates[3] = {44100.0f, 96000.0f, 192000.0f};
    for (int r = 0; r < 3; ++r)
    {
        // An amplitude of 1e-4 keeps the default knobs in their small-signal region, so only the
        // linear response at 1 kHz is measured.
        const std::vector<float> x =
            TestSignals::Sine(static_cast<std::size_t>(rates[r]), 1000.0, rates[r], 1e-4);
        const std::vector<float> y = Overdrive(GetParam(), rates[r]).Render(x);
        gains[r] = LevelAt(y, 1000.0, rates[r]) / LevelAt(x, 1000.0, rates[r]);
    }
    // The gain must exceed 0.1, so a near-silent path cannot pass. The 96 and 192 kHz gains must
    // then lie within 0.5 dB of the 44.1 kHz one.
    EXPECT_GT(gains[0], 0.1);
    EXPECT_NEAR(TestSignals::ToDb(gains[1] / gains[0]), 0.0, 0.5);
    EXPECT_NEAR(TestSignals::ToDb(gains[2] / gains[0]), 0.0, 0.5);
}

TEST_P(ZeltorModel, ProcessingAllocatesNothing)
{
    for (float rate : {44100.0f, 96000.0f, 192000.0f})
    {
        Knobs k = ZeltorTest::Defaults(GetParam());
        k.circuit.drive = 7.0f;
        k.mix = 0.5f;
        Overdrive od(GetParam(), rate, k);
        // The input is processed in chunks of 77 samples: twelve full chunks reach 924, so the
        // last call gets 1000 - 924 = 76.
        std::vector<float> x = TestSignals::Noise(1000, 5, 0.3f), y(x.size());
        QVRTest::AllocationCounter allocations;
        for (int32_t start = 0; start < 1000; start += 77)
            od.Process(x.data() + start, y.data() + start, std::min(77, 1000 - start));
        // The counter starts after the instance and buffers are built, so only the Process calls
        // are counted, and they must allocate nothing.
        EXPECT_EQ(allocations.Count(), 0) << rate << " Hz";
    }
}

// Both model types run every ZeltorModel test, named by Name.
INSTANTIATE_TEST_SUITE_P(Zeltor, ZeltorModel, ::testing::Values(cKestrowell, cLumtane),
                         [](const auto& info) { return Name(info.param); });
} // namespace
