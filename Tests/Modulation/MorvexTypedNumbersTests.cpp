// The four-stage phaser's numbers pinned: the four tapers and the packet against values typed in the test,
// its output against a plain rendering of the typed numbers at every rate family, and one absolute level.
#include "MorvexReference.h"
#include "MorvexRig.h"
#include "PlainTwin.h"

#include "Signals.h"
#include "TypedNumbers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace MorvexTest;
using TypedNumbers::TypedFrameCoefficient;

namespace
{
constexpr float cRates[] = {44100.0f, 48000.0f, 88200.0f, 96000.0f, 176400.0f, 192000.0f};
} // namespace

TEST(MorvexTypedNumbers, TheFourTapersMeetTheirPoints)
{
    // The tables are filled before any is read; each is then checked against its typed points by
    // ExpectTheTypedTaper, with 0.1 and 1e-12 passed on and the name labelling any failure.
    Morvex::FillMorvexTapers();
    // Binding each table to its points by reference lets one loop check all four pairs alike; the
    // last table is the g-prefixed one, the other three are constants.
    const struct
    {
        const char* name;
        const QVR_PotTaperTable& table;
        const TypedNumbers::TaperPoints& points;
    } tapers[] = {{"speed", Morvex::cTessarySpeedTaper, cTypedSpeed},
                  {"depth", Morvex::cTessaryDepthTaper, cTypedDepth},
                  {"feedback", Morvex::cTessaryFeedbackTaper, cTypedFeedback},
                  {"speed to knob", Morvex::gTessarySpeedToKnobSetting, cTypedToKnob}};
    for (const auto& t : tapers)
        TypedNumbers::ExpectTheTypedTaper(t.table, t.points, 0.1, 1e-12, t.name);
}

TEST(MorvexTypedNumbers, ThePacketAtEveryRateFamily)
{
    // Every rate is crossed with six knob positions, 36 one-channel phasers in all, each compared
    // with the packet MakeTypedPacket types for the same knob and rate; mOffset, mWetDry, the
    // block fields and mIndependentLFO must match exactly.
    for (float fs : cRates)
        for (float knob : {0.0f, 2.5f, 5.0f, 6.3f, 7.5f, 10.0f})
        {
            Settings s;
            s.rateKnob = knob;
            Phaser phaser(fs, 1, s);
            const Morvex::SMrvxPhaserCoefs& c = phaser.Coefs();
            const TypedPacket k = MakeTypedPacket(knob, fs);
            SCOPED_TRACE(testing::Message() << fs << " Hz, Rate " << knob);
            EXPECT_NEAR(c.mSweepRest, k.e, 2e-6f);
            EXPECT_NEAR(c.mSweepSpan, k.f, 1e-6f);
            EXPECT_NEAR(c.mFeedback, k.b, 1e-7f);
            EXPECT_NEAR(c.mPhaseStep, k.step, 1e-9f);
            EXPECT_EQ(c.mOffset, 2.0f);
            EXPECT_EQ(c.mWetDry, 0.5f);
            EXPECT_EQ(c.mBlock, TypedBlock(fs));
            EXPECT_EQ(c.mInverseBlock, 1.0f / static_cast<float>(TypedBlock(fs)));
            EXPECT_EQ(c.mIndependentLFO, 0);
            // The feedback gain is derived from b as b 0.6 - 0.1: at Rate 0, b = 0.39375 gives
            // 0.13625.
            EXPECT_NEAR(phaser.State().mFeedbackGain, k.b * 0.6f - 0.1f, 1e-7f);
            // This is compared exactly, so the ramp factor must come from the same float steps: 2
            // divided by the blocks per second, which is fs over TypedBlock(fs).
            EXPECT_EQ(phaser.State().mRampFactor, 2.0f / (fs / static_cast<float>(TypedBlock(fs))));
            // The frame's coefficient is made for fs / 16 blocks per second in every family.
            EXPECT_NEAR(phaser.State().mFrame.mBypassCoef, TypedFrameCoefficient(fs / 16.0), 2e-6);
            // The mix coefficient uses the same fs / 16 rate as the bypass one, 3000 at 48000 Hz.
            EXPECT_NEAR(phaser.State().mFrame.mMixCoef, TypedFrameCoefficient(fs / 16.0), 2e-6);
        }
}

struct ReferenceCase
{
    float rate;
    int channels;
};

class MorvexAgainstAPlainRendering : public ::testing::TestWithParam<ReferenceCase>
{
};

TEST_P(MorvexAgainstAPlainRendering, TheOutputIsThePlainRenderingOfTheTypedNumbers)
{
    const ReferenceCase c = GetParam();
    // There is one knob per stretch; the first equals the construction setting, so moving to step
    // 0 only reapplies it.
    const float knobs[4] = {5.0f, 10.0f, 0.0f, 7.5f};
    Settings s;
    s.rateKnob = knobs[0];
    Phaser phaser(c.rate, c.channels, s);
    Reference reference(c.rate, c.channels, knobs[0]);
    // This is the number of samples per stretch: 0.2 s rounded down to a multiple of 64, so 44100
    // Hz gives 8820 / 64 = 137, and 137 64 = 8768.
    const auto stretch = static_cast<std::size_t>(0.2f * c.rate) / 64 * 64;
    // Four stretches of noise are seeded 31 and 32, with the default 512-sample buffers and no
    // latency; moveTo sets the phaser and the plain reference to the same knob.
    ModulationTest::ExpectThePlainRendering(phaser, reference, {4, stretch, 31, 32, c.channels == 2},
                                            [&](std::size_t step)
                                            {
                                                s.rateKnob = knobs[step];
                                                phaser.Set(s);
                                                reference.Set(knobs[step]);
                                            });
}

// 88200 Hz is run only in stereo and 176400 Hz only in mono.
INSTANTIATE_TEST_SUITE_P(Morvex, MorvexAgainstAPlainRendering,
                         ::testing::Values(ReferenceCase{44100.0f, 1}, ReferenceCase{44100.0f, 2},
                                           ReferenceCase{48000.0f, 1}, ReferenceCase{48000.0f, 2},
                                           ReferenceCase{88200.0f, 2}, ReferenceCase{96000.0f, 1},
                                           ReferenceCase{96000.0f, 2}, ReferenceCase{176400.0f, 1},
                                           ReferenceCase{192000.0f, 1}, ReferenceCase{192000.0f, 2}));

TEST(MorvexTypedNumbers, TheSlowestRateLiftsZeroHertzByItsFeedback)
{
    // Rate 0: 0.15 Hz, feedback v = 0.25, b = (2 v - v^2) 0.9 = 0.39375, gain b 0.6 - 0.1 = 0.13625. At 0 Hz
    // each all-pass stage passes 1, so the loop gives 1 / (1 - 0.13625) and the output 0.75 (1 + 1 /
    // 0.86375).
    const double v = 0.25, b = (2.0 * v - v * v) * 0.9, g = b * 0.6 - 0.1;
    const double expectedDb = 20.0 * std::log10(0.75 * (1.0 + 1.0 / (1.0 - g)));
    // This pins the arithmetic itself: 0.75 (1 + 1.157742) = 1.618307, and 20 log10 of that is
    // 4.181 dB.
    EXPECT_NEAR(expectedDb, 4.181, 0.001);
    Settings s;
    s.rateKnob = 0.0f;
    Phaser phaser(48000.0f, 1, s);
    phaser.Freeze(0.0f);
    // This is half a second of constant 0.25 at 48000 Hz; only the last sample is read, as the
    // gain of the settled loop over the input.
    const Channels out = phaser.Render(std::vector<float>(24000, 0.25f));
    EXPECT_NEAR(20.0 * std::log10(out.left.back() / 0.25), expectedDb, 0.01);
}
