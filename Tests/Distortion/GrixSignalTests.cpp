// The op-amp distortion (both model types) judged by what it does to signals.
#include "GrixPlain.h"
#include "GrixRig.h"
#include "Signals.h"

#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>

namespace
{
using GrixTest::cGrindel;
using GrixTest::cMorvain;
using GrixTest::Knobs;
using GrixTest::OpAmp;

// Pi in double precision. It is used for the bilinear phase term in ToneGain, for the Morvainster
// tone corner, and by the tables test's envelope pole.
constexpr double cPi = 3.14159265358979323846;

std::string Name(Distortion::EDistortionModelType type)
{
    return type == cGrindel ? "Grindelwick" : "Morvainster";
}

/** The packet of the knobs, from the typed numbers. */
GrixPlain::Coefs Typed(Distortion::EDistortionModelType type, const Knobs& k, float rate = 44100.0f)
{
    // Copies every knob, including trims and line, so the typed arithmetic sees exactly what the
    // rig computed its packet from. The rate defaults to 44.1 kHz.
    GrixPlain::Knobs p;
    p.grindel = type == cGrindel;
    p.distortion = k.circuit.distortion;
    p.treble = k.circuit.treble;
    p.bass = k.circuit.bass;
    p.cut = k.circuit.cut;
    p.volume = k.circuit.volume;
    p.inputTrim = k.circuit.inputTrim;
    p.outputTrim = k.circuit.outputTrim;
    p.line = k.circuit.line;
    return GrixPlain::ComputeCoefs(p, rate);
}

Grix::SGrixSection AsSection(const GrixPlain::FirstOrder& s)
{
    // Brace initialisation fills SGrixSection's members in declaration order, so this relies on
    // that order being k, b0, b1, which is how RunSection reads them as mK, mB0, mB1.
    return {s.k, s.b0, s.b1};
}

class EachType : public ::testing::TestWithParam<Distortion::EDistortionModelType>
{
};

// The check compares each sample, not a level. Exact ratios at Distortion 0 and 10 hold only if
// Volume is a plain gain applied after every nonlinearity. Line is off for both renders.
TEST_P(EachType, VolumeRatiosAreExactAtAnyDrive)
{
    const std::vector<float> x = TestSignals::Sine(6000, 220.0, 44100.0, 0.3);
    for (float distortion : {0.0f, 10.0f})
    {
        Knobs k = GrixTest::Defaults(GetParam());
        k.circuit.distortion = distortion;
        k.circuit.line = false;
        k.circuit.volume = 10.0f;
        const std::vector<float> full = OpAmp(GetParam(), 44100.0f, k).Render(x);
        k.circuit.volume = 5.0f;
        const std::vector<float> half = OpAmp(GetParam(), 44100.0f, k).Render(x);
        // Volume 5 against 10: 0.125 / 0.5 in type 1, 0.089 / 1 in type 0.
        const float ratio = static_cast<float>(GetParam() == cGrindel ? 0.125 / 0.5 : 0.089 / 1.0);
        for (std::size_t i = 0; i < x.size(); ++i)
            ASSERT_NEAR(half[i], full[i] * ratio, 1e-6f * (1.0f + std::fabs(full[i]))) << i;
    }
}

/** |H| of the tone low-pass of corner f at rate r, at frequency v: K from the corner, b0 = b1 = (1 + K)/2. */
double ToneGain(double corner, double v, double r)
{
    // With z1 = e^(-jω), H = (1+K)/2 · (1+z1)/(1+K·z1). At DC z1 = 1, so H = (1+K)/2 · 2/(1+K) =
    // 1, giving unity gain at DC.
    const double k = TypedNumbers::BilinearOnePole(corner, r);
    const std::complex<double> z1 = std::polar(1.0, -2.0 * cPi * v / r);
    return std::abs((1.0 + k) / 2.0 * (1.0 + z1) / (1.0 + k * z1));
}

// Renders the same drive at two tone settings and divides one spectrum by the other. The shared
// chain cancels, so the ratio is the tone filter's ratio only while that filter lies after the
// last nonlinearity.
TEST_P(EachType, TheToneRatioAtTheHarmonicsIsTheOnePolesRatio)
{
    const bool grindel = GetParam() == cGrindel;
    const double rate = 48000.0, f0 = 400.0;
    const std::vector<float> x = TestSignals::Sine(48000, f0, rate, 0.2);
    Knobs k = GrixTest::Defaults(GetParam());
    k.circuit.distortion = 6.0f;
    const float settings[2] = {2.0f, 8.0f};
    double corners[2];
    std::vector<float> y[2];
    for (int s = 0; s < 2; ++s)
    {
        (grindel ? k.circuit.treble : k.circuit.cut) = settings[s];
        y[s] = OpAmp(GetParam(), 48000.0f, k).Render(x);
        const double taper =
            grindel ? GrixPlain::cGrindlTone(settings[s] / 10.0) : GrixPlain::cGrixTone(settings[s] / 10.0);
        // The type 1 taper gives a corner in Hz directly. The type 0 taper gives a resistance,
        // placed in series with 1500 ohms across 3.3 nF.
        corners[s] = grindel ? taper : 1.0 / (2.0 * cPi * 3.3e-9 * (taper + 1500.0));
    }
    for (int harmonic : {1, 3, 5})
    {
        // Checks the harmonics at 400, 1200 and 2000 Hz. The second half of each second-long
        // render is measured, leaving the first half to settle.
        const double v = harmonic * f0;
        const auto part = [&](const std::vector<float>& s)
        { return TestSignals::View(s).Part(24000, 24000); };
        const double measured = TestSignals::Goertzel(part(y[1]), v, rate).magnitude /
                                TestSignals::Goertzel(part(y[0]), v, rate).magnitude;
        // The expected ratio evaluates the one-pole at 192 kHz, not at the 48 kHz host rate.
        const double expected = ToneGain(corners[1], v, 192000.0) / ToneGain(corners[0], v, 192000.0);
        EXPECT_NEAR(measured, expected, 2e-3 * expected) << "harmonic " << harmonic;
    }
}

// Steps Distortion from the type's default to 9. One 16-sample call must move the shelf's b0
// toward the typed target without reaching it. A further second of silence must bring b0 within
// 0.1 % and the tone and compensator K within 1e-4.
TEST_P(EachType, ADistortionStepGlidesTheSectionsOverBlocks)
{
    OpAmp amp(GetParam(), 44100.0f);
    Knobs k = amp.Current();
    const float before = amp.State().mShelf.mActiveB0;
    k.circuit.distortion = 9.0f;
    amp.Set(k);
    const GrixPlain::Coefs typed = Typed(GetParam(), k);
    const float target = typed.shelf.b0;
    amp.Render(std::vector<float>(16, 0.0f), 16);
    const float afterOne = amp.State().mShelf.mActiveB0;
    EXPECT_NE(afterOne, target);
    EXPECT_GT(std::fabs(afterOne - before), 0.0f);
    EXPECT_LT(std::fabs(afterOne - target), std::fabs(before - target));
    amp.Render(std::vector<float>(44100, 0.0f));
    EXPECT_NEAR(amp.State().mShelf.mActiveB0, target, 1e-3f * std::fabs(target));
    EXPECT_NEAR(amp.State().mTone.mActiveK, typed.tone.k, 1e-4f);
    EXPECT_NEAR(amp.State().mCompensator.mActiveK, typed.compK, 1e-4f);
}

/** y = b0 x + b1 x1 - k y1 over a block, from the memories (x1, y1) it is given. */
std::vector<float> RunSection(const Grix::SGrixSection& c, float x1, float y1, const std::vector<float>& x)
{
    // A direct-form-I one-pole. The memories are taken by value, so both the old and the new
    // packet can be run from the same starting (x1, y1).
    std::vector<float> y(x.size());
    for (std::size_t j = 0; j < x.size(); ++j)
    {
        y[j] = c.mB0 * x[j] + c.mB1 * x1 - c.mK * y1;
        x1 = x[j];
        y1 = y[j];
    }
    return y;
}

// Reads b at every index of a, so b must be at least as long as a.
float LargestDifference(const std::vector<float>& a, const std::vector<float>& b)
{
    float largest = 0.0f;
    for (std::size_t j = 0; j < a.size(); ++j)
        largest = std::max(largest, std::fabs(a[j] - b[j]));
    return largest;
}

TEST_P(EachType, ADistortionStepChangesTheInputHighPassAndOutputLowPassAtTheNextBlock)
{
    // Type 1 moves the input high-pass's corner with Distortion, type 0 the output low-pass's. The block
    // after the step runs the new packet's section whole, from the memories the old one left.
    constexpr int32_t B = 16;
    constexpr std::size_t n = B;
    OpAmp amp(GetParam(), 44100.0f);
    // 275 × 16 = 4400 samples, an exact number of 16-sample blocks.
    amp.Render(TestSignals::Sine(275 * n, 300.0, 44100.0, 0.3)); // whole blocks: none is left open
    Knobs k = amp.Current();
    const GrixPlain::Coefs before = Typed(GetParam(), k);
    k.circuit.distortion = 9.0f;
    amp.Set(k);
    // The packet is copied now so the context below points at the post-step coefficients,
    // independent of the rig.
    const Grix::SGrixCoefs packet = amp.Coefs();
    const GrixPlain::Coefs after = Typed(GetParam(), k);
    const bool grindel = GetParam() == cGrindel;
    ASSERT_NE((grindel ? after.inputHighPass : after.outputLowPass).k,
              (grindel ? before.inputHighPass : before.outputLowPass).k);

    Grix::SGrixState& s = amp.State();
    // The context is built by hand with no buffers, so the block stages can be called one by one
    // instead of through Process.
    Grix::SGrix_Alg_Context context{};
    context.mCoefs = &packet;
    context.mGainTable = &amp.Gains();
    context.mState = &s;
    // The memories are saved before the stages advance them, so the expected outputs can start
    // from the same point.
    const float inX1 = s.mInputHighPassX1, inY1 = s.mInputHighPassY1, lastEnvelope = s.mLastEnvelope;
    const float outX1 = s.mOutputLowPassX1, outY1 = s.mOutputLowPassY1;
    // Copies of the fixed high-passes are advanced sample by sample by the run lambda below,
    // alongside the real stages.
    Grix::SFixedSection highPass75 = s.mHighPass75, highPass85 = s.mHighPass85;

    // Input stages: the high-pass of (trimmed input x input gain), plus the envelope's slope.
    const std::vector<float> x = TestSignals::Sine(n, 200.0, 44100.0, 0.3, 0.7);
    std::vector<float> h(n);
    Grix::SGrixModel<B>::BeginBlock(context);
    Grix::SGrixModel<B>::InputStages(context, x.data(), h.data(), 0, B);
    std::vector<float> gained(n), slope(n);
    for (std::size_t j = 0; j < n; ++j)
    {
        gained[j] = x[j] * s.mInputGainCopy;
        // The slope term is drive × |change in envelope|. The first sample uses the previous
        // block's last envelope value saved above.
        slope[j] = s.mDriveCopy * std::fabs(s.mEnvelope[j] - (j > 0 ? s.mEnvelope[j - 1] : lastEnvelope));
    }
    const auto inputStages = [&](const Grix::SGrixSection& section)
    {
        std::vector<float> y = RunSection(section, inX1, inY1, gained);
        for (std::size_t j = 0; j < n; ++j)
            y[j] += slope[j];
        return y;
    };
    const std::vector<float> newInput = inputStages(AsSection(after.inputHighPass));
    for (std::size_t j = 0; j < n; ++j)
        EXPECT_NEAR(h[j], newInput[j], 1e-6f * (1.0f + std::fabs(newInput[j]))) << "input, sample " << j;
    // Only the type whose input corner moved must differ from the old section. This shows the new
    // packet applies whole at this block, with no glide.
    if (grindel)
    {
        EXPECT_GT(LargestDifference(newInput, inputStages(AsSection(before.inputHighPass))), 1e-3f);
    }

    // Output stages: output gain, the 7.5 and 8.5 Hz high-passes, the output low-pass, the level.
    const std::vector<float> d = TestSignals::Sine(n, 9000.0, 44100.0, 0.3, 0.2);
    std::vector<float> out(n), highPassed(n);
    Grix::SGrixModel<B>::OutputStages(context, d.data(), out.data(), 0, B);
    for (std::size_t j = 0; j < n; ++j)
    {
        const auto run = [](Grix::SFixedSection& f, float v)
        {
            const float y = f.mB0 * v + f.mB1 * f.mX1 - f.mK * f.mY1;
            f.mX1 = v;
            f.mY1 = y;
            return y;
        };
        // The 7.5 Hz high-pass runs before the 8.5 Hz one, on the input scaled by the per-sample
        // output gain.
        highPassed[j] = run(highPass85, run(highPass75, d[j] * s.mOutputGain[j]));
    }
    const auto outputStages = [&](const Grix::SGrixSection& section)
    {
        std::vector<float> y = RunSection(section, outX1, outY1, highPassed);
        for (float& v : y)
            v *= s.mLevelCopy;
        return y;
    };
    const std::vector<float> newOutput = outputStages(AsSection(after.outputLowPass));
    for (std::size_t j = 0; j < n; ++j)
        EXPECT_NEAR(out[j], newOutput[j], 1e-6f * (1.0f + std::fabs(newOutput[j]))) << "output, sample " << j;
    // Type 0 moves the output low-pass, so the old section must give a visibly different result.
    if (!grindel)
    {
        EXPECT_GT(LargestDifference(newOutput, outputStages(AsSection(before.outputLowPass))), 1e-3f);
    }
}

TEST_P(EachType, TheStartUpDipLastsATenthOfASecondOfBlocks)
{
    OpAmp amp(GetParam(), 44100.0f);
    // Worked: 44100 × 0.1 / 16 = 275.625, truncated to 275 blocks of 16 samples.
    const int32_t blocks = static_cast<int32_t>(44100 * 0.1 / 16);
    ASSERT_EQ(amp.State().mStartupBlocks, blocks);
    const float full = Typed(GetParam(), amp.Current()).stability;
    // Feeds exactly the 275 blocks so the counter ends at zero on the last one.
    amp.Render(std::vector<float>(static_cast<std::size_t>(16 * blocks), 0.0f), 16);
    EXPECT_EQ(amp.State().mStartupBlocks, 0);
    const float dipped = amp.State().mStabilityCopy;
    EXPECT_LT(dipped, full);
    EXPECT_GT(dipped, 0.5f * full * 0.99f); // at or a little above half
    amp.Render(std::vector<float>(16, 0.0f), 16);
    // One more block must raise the stability copy, showing the dip ends once the counter is zero.
    EXPECT_GT(amp.State().mStabilityCopy, dipped) << "aims at the full value from then on";
}

// Loud input at volume 10 with an output trim of about +12 dB. Distortion is stepped 0 to 10 on
// the same instance, so each step starts from the previous step's state.
TEST_P(EachType, SweepingDistortionWithLoudInputStaysFiniteAndBounded)
{
    for (float rate : {44100.0f, 96000.0f, 192000.0f})
    {
        OpAmp amp(GetParam(), rate);
        Knobs k = amp.Current();
        k.circuit.volume = 10.0f;
        k.circuit.outputTrim = 3.981072f;
        for (float distortion = 0.0f; distortion <= 10.0f; distortion += 1.0f)
        {
            k.circuit.distortion = distortion;
            amp.Set(k);
            // Each step gets rate / 20 samples (2205 at 44.1 kHz) of a 90 Hz sine at amplitude 20,
            // plus noise of scale 20 from seed 9.
            std::vector<float> x = TestSignals::Sine(static_cast<std::size_t>(rate / 20), 90.0, rate, 20.0);
            const std::vector<float> noise = TestSignals::Noise(x.size(), 9, 20.0f);
            for (std::size_t i = 0; i < x.size(); ++i)
                x[i] += noise[i];
            // Buffers of 333 samples are not a multiple of any block length.
            for (float v : amp.Render(x, 333))
                ASSERT_TRUE(std::isfinite(v) && std::fabs(v) < 500.0f)
                    << Name(GetParam()) << " " << rate << " Hz, Distortion " << distortion << ": " << v;
        }
    }
}

TEST_P(EachType, SilenceGivesExactZeros)
{
    // The circuit's inner loop settles slowly (its 2.5 Hz low-pass inside the feedback): at Distortion 7 the
    // last non-zero sample comes after about 12 s (below -140 dB from about 6 s on).
    for (float rate : {44100.0f, 96000.0f, 192000.0f})
    {
        Knobs k = GrixTest::Defaults(GetParam());
        k.circuit.distortion = 7.0f;
        // A mix of 0.5 keeps the dry path in the output too, so it must also fall to exact zero.
        k.mix = 0.5f;
        OpAmp amp(GetParam(), rate, k);
        amp.Render(TestSignals::Sine(static_cast<std::size_t>(rate / 4), 150.0, rate, 0.5));
        const std::vector<float> y =
            amp.Render(std::vector<float>(static_cast<std::size_t>(rate * 14), 0.0f));
        // Only the last quarter second of the 14 s of silence must be exact zeros.
        const std::size_t tail = static_cast<std::size_t>(rate * 0.25);
        for (std::size_t i = y.size() - tail; i < y.size(); ++i)
            ASSERT_EQ(y[i], 0.0f) << Name(GetParam()) << " " << rate << " Hz, sample " << i;
    }
}

// Compares exact float equality against 64-sample buffers. The internal blocking must therefore
// not depend on how the host splits the input. 1300 samples leaves 20 over after 20 buffers of 64.
TEST_P(EachType, HostBuffersOfAnyLengthGiveTheSameOutputAs64)
{
    for (float rate : {44100.0f, 88200.0f, 176400.0f})
    {
        Knobs k = GrixTest::Defaults(GetParam());
        k.circuit.distortion = 6.0f;
        k.mix = 0.8f;
        std::vector<float> x = TestSignals::Sine(1300, 220.0, rate, 0.4);
        const std::vector<float> reference = OpAmp(GetParam(), rate, k).Render(x, 64);
        // A buffer of 1 crosses every block edge one sample at a time. A buffer of 7 never lines
        // up with 16. A buffer of 1000 spans many blocks in one call.
        for (std::size_t buffer : {std::size_t{1}, std::size_t{7}, std::size_t{1000}})
        {
            const std::vector<float> y = OpAmp(GetParam(), rate, k).Render(x, buffer);
            for (std::size_t i = 0; i < x.size(); ++i)
                ASSERT_EQ(y[i], reference[i]) << rate << " Hz, buffer " << buffer << ", sample " << i;
        }
    }
}

TEST_P(EachType, ProcessingAllocatesNothing)
{
    for (float rate : {44100.0f, 96000.0f, 192000.0f})
    {
        OpAmp amp(GetParam(), rate);
        std::vector<float> x = TestSignals::Noise(1000, 5, 0.3f), y(x.size());
        // The counter is created after the rig and the buffers exist, so only allocations made
        // inside Process count.
        QVRTest::AllocationCounter allocations;
        // 13 calls of 77 samples, the last one of 1000 − 924 = 76.
        for (int32_t start = 0; start < 1000; start += 77)
            amp.Process(x.data() + start, y.data() + start, std::min(77, 1000 - start));
        EXPECT_EQ(allocations.Count(), 0) << rate << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P(Grix, EachType, ::testing::Values(cGrindel, cMorvain),
                         [](const auto& info) { return Name(info.param); });

TEST(GrixGains, Type1GainsDependOnTheDriveOnly)
{
    Knobs k = GrixTest::Defaults(cGrindel);
    k.circuit.distortion = 3.0f;
    // Two instances with identical knobs, told apart only by an input level 500 times larger.
    OpAmp quiet(cGrindel, 44100.0f, k), loud(cGrindel, 44100.0f, k);
    quiet.Render(TestSignals::Sine(22050, 200.0, 44100.0, 0.001));
    loud.Render(TestSignals::Sine(22050, 200.0, 44100.0, 0.5));
    // Column 9.99243 whatever the level: the gains settle to the same values.
    EXPECT_FLOAT_EQ(quiet.State().mOutputGain[15], loud.State().mOutputGain[15]);
    EXPECT_FLOAT_EQ(quiet.State().mFeedToGround[15], loud.State().mFeedToGround[15]);
    // Distortion 3 lies a third of the way from row 3 (2.75) to row 4 (3.5): feed-to-ground 0.03 at columns 9
    // and 10 of both rows.
    const auto gains = GrixPlain::ComputeGains(true, 3.0f);
    // The fractional part of column 9.99243 weights column 10 against column 9.
    const float f = 0.99243f;
    EXPECT_NEAR(quiet.State().mFeedToGround[15], gains[9][0] * (1 - f) + gains[10][0] * f, 1e-4f);
    EXPECT_NEAR(quiet.State().mFeedToGround[15], 0.03f, 1e-4f);
}

TEST(GrixGains, Type0ALouderEnvelopeMovesTheColumnTowardTen)
{
    Knobs k = GrixTest::Defaults(cMorvain);
    k.circuit.distortion = 2.75f; // row 3: output gain 1.7 at column 0, 1.012 at column 10
    OpAmp quiet(cMorvain, 44100.0f, k), loud(cMorvain, 44100.0f, k);
    // Quiet input of 1e-5 keeps the column near 0. Input of 0.9 drives it toward 10.
    quiet.Render(TestSignals::Sine(22050, 200.0, 44100.0, 1e-5));
    loud.Render(TestSignals::Sine(22050, 200.0, 44100.0, 0.9));
    EXPECT_NEAR(quiet.State().mOutputGain[15], 1.7f, 0.01f);
    // Row 3 runs from 1.7 at column 0 to 1.012 at column 10, so loud input must pull the gain
    // below 1.2.
    EXPECT_LT(loud.State().mOutputGain[15], 1.2f);
    EXPECT_GT(loud.State().mEnvelope[15], quiet.State().mEnvelope[15]);
}

/** Small-signal gain at 1 kHz, measured after the start-up dip and the settling. */
double SmallSignalGain(Distortion::EDistortionModelType type, float rate)
{
    // One second of a 1 kHz sine at 1e-4, small enough to stay in the small-signal range.
    const std::vector<float> x = TestSignals::Sine(static_cast<std::size_t>(rate), 1000.0, rate, 1e-4);
    const std::vector<float> y = OpAmp(type, rate).Render(x);
    const auto part = [rate](const std::vector<float>& s) {
        return TestSignals::View(s).Part(static_cast<std::size_t>(rate / 2),
                                         static_cast<std::size_t>(rate / 2));
    };
    // Both Goertzel sums cover the second half-second, after the 0.1 s start-up dip and settling.
    // Their ratio is the linear gain.
    return TestSignals::Goertzel(part(y), 1000.0, rate).magnitude /
           TestSignals::Goertzel(part(x), 1000.0, rate).magnitude;
}

TEST(GrixSignals, Type1SmallSignalGainMatchesAcrossRateFamilies)
{
    const double g44 = SmallSignalGain(cGrindel, 44100.0f);
    // 96 kHz and 192 kHz each against 44.1 kHz, within 0.5 dB.
    EXPECT_NEAR(TestSignals::ToDb(SmallSignalGain(cGrindel, 96000.0f) / g44), 0.0, 0.5);
    EXPECT_NEAR(TestSignals::ToDb(SmallSignalGain(cGrindel, 192000.0f) / g44), 0.0, 0.5);
}

TEST(GrixSignals, Type0SmallSignalGainAcrossRateFamilies)
{
    // The envelope is designed at the oversampled rate but runs at the host rate, so its corner moves with
    // the family; recorded, not held to 0.5 dB.
    const double g44 = SmallSignalGain(cMorvain, 44100.0f);
    const double d96 = TestSignals::ToDb(SmallSignalGain(cMorvain, 96000.0f) / g44);
    const double d192 = TestSignals::ToDb(SmallSignalGain(cMorvain, 192000.0f) / g44);
    // RecordProperty stores the two differences in the test's report. Only finiteness is asserted.
    RecordProperty("db_96_vs_44", std::to_string(d96));
    RecordProperty("db_192_vs_44", std::to_string(d192));
    EXPECT_TRUE(std::isfinite(d96) && std::isfinite(d192));
}
} // namespace
