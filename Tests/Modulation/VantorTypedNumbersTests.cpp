// The chorus/vibrato's numbers pinned: the three tapers, the oscillator tables, the packets and the state's
// rate-dependent values against values typed in the test, its output against a plain rendering of the typed
// numbers at every rate family and layout, and one absolute level.
#include "PlainTwin.h"
#include "VantorReference.h"
#include "VantorRig.h"

#include "Signals.h"
#include "TypedNumbers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace VantorTest;
using TypedNumbers::TypedFrameCoefficient;

namespace
{
// Two rates from each block family: 16-sample blocks up to 51 kHz, 32 up to 102 kHz, 64 above.
constexpr float cRates[] = {44100.0f, 48000.0f, 88200.0f, 96000.0f, 176400.0f, 192000.0f};

// Only the mode and the three knobs carry over. Sync, tempo, mix and bypass keep the Settings
// defaults (0, 120, 1, false), which match what TypedSettings assumes.
Settings RigSettings(const TypedSettings& p)
{
    Settings s;
    s.vibrato = p.vibrato;
    s.chorusKnob = p.chorusKnob;
    s.depthKnob = p.depthKnob;
    s.vibratoKnob = p.vibratoKnob;
    return s;
}
} // namespace

TEST(VantorTypedNumbers, TheThreeTapersMeetTheirPoints)
{
    // Fills the taper tables before they are read, since this test builds no Chorus, whose
    // constructor would fill them.
    Vantor::FillVantorTapers();
    const struct
    {
        const char* name;
        const QVR_PotTaperTable& table;
        const TypedNumbers::TaperPoints& points;
    } tapers[] = {{"chorus rate", Vantor::gChorRateTaper, cTypedChorusRate},
                  {"vibrato rate", Vantor::gVibRateTaper, cTypedVibratoRate},
                  {"vibrato depth", Vantor::gVibDepthTaper, cTypedVibratoDepth}};
    for (const auto& t : tapers)
        TypedNumbers::ExpectTheTypedTaper(t.table, t.points, 0.05, 1e-12, t.name);
}

TEST(VantorTypedNumbers, TheOscillatorTablesAreTheirFormulas)
{
    const std::vector<float> triangle = TypedTriangle(), sine = TypedSine();
    for (std::size_t i = 0; i < 1024; ++i)
    {
        // ASSERT stops at the first entry that differs, and the streamed index names it.
        ASSERT_NEAR(LUT::gVantorTriLFO[i], triangle[i], 1e-7f) << i;
        ASSERT_NEAR(LUT::gSineLFO[i], sine[i], 1e-7f) << i;
    }
}

TEST(VantorTypedNumbers, PacketsAndTheStatesRateValuesAtEveryRateFamily)
{
    // Both modes are tried with the knobs at the middle, at zero and at assorted values; chorus
    // depth ignores the knobs, so only its rate moves.
    const TypedSettings settings[] = {{false, 5.0f, 5.0f, 5.0f}, {false, 0.0f, 0.0f, 0.0f},
                                      {false, 7.3f, 2.0f, 1.0f}, {true, 5.0f, 5.0f, 5.0f},
                                      {true, 0.0f, 0.0f, 0.0f},  {true, 2.0f, 10.0f, 10.0f},
                                      {true, 1.0f, 7.7f, 3.1f},  {true, 1.0f, 3.0f, 7.0f}};
    for (float fs : cRates)
        for (int outputs : {1, 2})
            for (const TypedSettings& p : settings)
            {
                // There is always one input. The two output counts reach both chorus matrices,
                // while vibrato gets the same matrix either way.
                Chorus chorus(fs, 1, outputs, RigSettings(p));
                const TypedPackets want = MakeTypedPackets(p, fs, outputs == 2);
                SCOPED_TRACE(testing::Message()
                             << fs << " Hz, outputs " << outputs << ", vibrato " << p.vibrato << ", knobs "
                             << p.chorusKnob << " " << p.depthKnob << " " << p.vibratoKnob);
                EXPECT_EQ(chorus.Coefs().mMode, p.vibrato ? 1 : 0);
                // The depth tolerance scales with the rate, e.g. 0.0441 samples at 44.1 kHz.
                EXPECT_NEAR(chorus.Coefs().mDepth, want.depth, 1e-6f * fs);
                EXPECT_NEAR(chorus.Coefs().mPhaseStep, want.step, 1e-12);
                EXPECT_EQ(chorus.Coefs().mSampleRate, static_cast<double>(fs));
                const Vantor::SVantorMixMatrix& m = chorus.Matrix();
                const float got[5] = {m.mDryLeft, m.mDryRight, m.mWetLeft, m.mWetRight, m.mTap};
                for (int k = 0; k < 5; ++k)
                    EXPECT_NEAR(got[k], want.matrix[k], 1e-7f) << "matrix " << k;
            }
    // The model's own values: the two reachable matrices, and the state at four rates.
    const TypedPackets mono = MakeTypedPackets({}, 48000.0f, false),
                       stereo = MakeTypedPackets({}, 48000.0f, true);
    // Hand-traced at 48 kHz with default (chorus) settings: 1 − 0.58 × 0.45 = 0.739 and 0.435 ×
    // 0.45 = 0.19575 for mono output; 0.58 + 0.42 = 1 and 0.215 + 0.11 = 0.325 for stereo; depth
    // 106.56 + 14.4 = 120.96 samples.
    EXPECT_NEAR(mono.matrix[0], 0.739f, 1e-6f);
    EXPECT_NEAR(mono.matrix[2], 0.19575f, 1e-6f);
    EXPECT_NEAR(stereo.matrix[0], 1.0f, 1e-6f);
    EXPECT_NEAR(stereo.matrix[3], 0.325f, 1e-6f);
    EXPECT_NEAR(mono.depth, 120.96f, 0.01f);
    for (float fs : cRates)
    {
        Chorus chorus(fs, 1, 1);
        const Vantor::SVantorState& s = chorus.State();
        const int32_t block = fs > 102000.0f ? 64 : (fs > 51000.0f ? 32 : 16);
        SCOPED_TRACE(fs);
        // Exact equality is expected because each value is the same float expression the reference
        // uses, e.g. 529 line samples and 220 tap samples at 44.1 kHz.
        EXPECT_EQ(s.mLineLength, static_cast<int32_t>(static_cast<double>(0.012f) * fs));
        EXPECT_EQ(s.mTapDistance, static_cast<int32_t>(static_cast<double>(0.005f) * fs));
        EXPECT_EQ(s.mFilterCoef, fs > 64000.0f ? 33290.0f / fs + 0.029f : 19051.0f / fs + 0.24f);
        EXPECT_EQ(s.mLFOCoef, (1.0f / fs) * 200.0f);
        EXPECT_EQ(s.mBaseDelay, fs * 0.00175f);
        EXPECT_EQ(s.mRampFactor, 2.0f / (fs / static_cast<float>(block)));
        // The frame coefficients depend on the block rate, e.g. 44100 / 16 = 2756.25 Hz.
        EXPECT_NEAR(s.mFrame.mBypassCoef, TypedFrameCoefficient(fs / block), 2e-6);
        EXPECT_NEAR(s.mFrame.mMixCoef, TypedFrameCoefficient(fs / block), 2e-6);
    }
}

struct ReferenceCase
{
    float rate;
    int inputs, outputs;
};

class VantorAgainstAPlainRendering : public ::testing::TestWithParam<ReferenceCase>
{
};

TEST_P(VantorAgainstAPlainRendering, TheOutputIsThePlainRenderingOfTheTypedNumbers)
{
    const ReferenceCase c = GetParam();
    // Four settings in turn: chorus at the middle, vibrato at full depth and rate, vibrato at low
    // depth and the slowest rate, and chorus at knob 8.
    const TypedSettings steps[4] = {{false, 5.0f, 5.0f, 5.0f},
                                    {true, 5.0f, 10.0f, 10.0f},
                                    {true, 5.0f, 3.0f, 0.0f},
                                    {false, 8.0f, 3.0f, 0.0f}};
    Chorus chorus(c.rate, c.inputs, c.outputs, RigSettings(steps[0]));
    Reference reference(c.rate, c.inputs, c.outputs, steps[0]);
    // A multiple of 64 samples, so each stretch is whole blocks in every family; at 44.1 kHz, 8820
    // rounds down to 8768.
    const auto stretch = static_cast<std::size_t>(0.2f * c.rate) / 64 * 64;
    ModulationTest::ExpectThePlainRendering(chorus, reference, {4, stretch, 41, 42, c.outputs == 2},
                                            [&](std::size_t s)
                                            {
                                                // Both sides get the same settings at the same
                                                // moment.
                                                chorus.Set(RigSettings(steps[s]));
                                                reference.Set(steps[s]);
                                            });
}

// Ten cases cover all three layouts and all three block families.
INSTANTIATE_TEST_SUITE_P(Vantor, VantorAgainstAPlainRendering,
                         ::testing::Values(ReferenceCase{44100.0f, 1, 1}, ReferenceCase{44100.0f, 1, 2},
                                           ReferenceCase{44100.0f, 2, 2}, ReferenceCase{48000.0f, 2, 2},
                                           ReferenceCase{88200.0f, 1, 1}, ReferenceCase{96000.0f, 1, 2},
                                           ReferenceCase{96000.0f, 2, 2}, ReferenceCase{176400.0f, 2, 2},
                                           ReferenceCase{192000.0f, 1, 1}, ReferenceCase{192000.0f, 1, 2}));

TEST(VantorTypedNumbers, TheWetRightOutputAtZeroHertzSpansItsStatedLevels)
{
    // Chorus at knob 0 (0.4068 Hz), mono in and stereo out: c = 1, so the right output is 0.325 x the read
    // alone. At 0 Hz the line holds twice the filtered sum of the inputs, and the sum is twice the one input:
    // 4 x. The bracket of the cubic read is twice the line, and the level follows the oscillator h (0.0017582
    // .. 1 on the triangle): right = 0.325 x 8 x (0.045 h + 0.455), from +1.461 dB to +2.279 dB.
    TypedSettings p;
    // Knob 0 gives the slowest chorus rate. One period lasts about 2.46 s, shorter than the 2.5 s
    // tail, so the peak and trough measured there include the triangle's extremes.
    p.chorusKnob = 0.0f;
    Chorus chorus(44100.0f, 1, 2, RigSettings(p));
    // Three seconds of a constant 0.25, rendered in the default 512-sample buffers.
    const Channels out = chorus.Render(std::vector<float>(3 * 44100, 0.25f));
    // The first half second is left out, so only the settled level is measured.
    const TestSignals::View tail = TestSignals::View(out.right).Part(22050, out.right.size());
    double high = 0.0, low = 1e9;
    for (std::size_t i = 0; i < tail.size; ++i)
    {
        high = std::max(high, static_cast<double>(tail[i]));
        low = std::min(low, static_cast<double>(tail[i]));
    }
    // 2.6 × 0.5 = 1.3 gives +2.279 dB; 2.6 × 0.4550791 ≈ 1.1832 gives +1.461 dB.
    const double highDb = 20.0 * std::log10(0.325 * 8.0 * (0.045 * 1.0 + 0.455));
    const double lowDb = 20.0 * std::log10(0.325 * 8.0 * (0.045 * 0.0017582 + 0.455));
    EXPECT_NEAR(highDb, 2.279, 0.001);
    EXPECT_NEAR(20.0 * std::log10(high / 0.25), highDb, 0.02);
    EXPECT_NEAR(20.0 * std::log10(low / 0.25), lowDb, 0.02);
    // With dry left 1 and wet left 0, the left output equals the input.
    EXPECT_NEAR(out.left.back(), 0.25f, 1e-6f); // the left output is the dry input alone
}
