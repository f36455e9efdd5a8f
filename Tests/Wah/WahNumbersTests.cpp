// The wah's set-up numbers against the values written out in WahNumbers.h: the reset state, the glide
// factor and the shaper stage at every rate family, and one absolute level through the trims.
#include "WahNumbers.h"
#include "WahRig.h"

#include "Signals.h"
#include "Wah_State.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Six rates, 44.1 kHz and 48 kHz each at 1x, 2x and 4x, so every rate-dependent number is checked
// in both families.
constexpr float cRates[] = {44100.0f, 48000.0f, 88200.0f, 96000.0f, 176400.0f, 192000.0f};

TEST(WahNumbers, TheResetStateAndTheGlideFactorAtEveryRate)
{
    Wah::SWahSeed seed{};
    // The pedal record is built once at 48 kHz and used at every rate. ResetState copies its
    // fields into the state without rescaling, so only F1, the 25 Hz high-pass and the smoother
    // steps change from rate to rate.
    seed.mPedal = WahNumbers::PedalRecord(48000.0f, 3.0, false);
    // Three different values, so a mix/gain field sent to the wrong state field shows up as a
    // mismatch.
    seed.mMixGain = {0.5f, 2.0f, 0.25f};
    // Bypass 1 makes the bypass smoother start at 1 rather than at a zero a blank state would also
    // give.
    seed.mBypass = 1;
    for (float fs : cRates)
    {
        SCOPED_TRACE(fs);
        Wah::SWahState got{}, want{};
        Wah::ResetWahState(got, fs, seed);
        WahNumbers::ResetState(want, fs, seed.mPedal, seed.mMixGain, seed.mBypass);
        // Each got/want pair carries a name, so a failing EXPECT reports which field broke.
        const struct
        {
            const char* name;
            float got, want;
        } fields[] = {{"F1", got.mFrequency1, want.mFrequency1},
                      {"Q1", got.mDamping1, want.mDamping1},
                      {"L1", got.mLowPass1, want.mLowPass1},
                      {"1-L1", got.mBandPass1, want.mBandPass1},
                      {"H1", got.mHighPass1, want.mHighPass1},
                      {"gain1", got.mGain1, want.mGain1},
                      {"gain2", got.mGain2, want.mGain2},
                      {"F2", got.mFrequency2, want.mFrequency2},
                      {"Q2", got.mDamping2, want.mDamping2},
                      {"L2", got.mLowPass2, want.mLowPass2},
                      {"H2", got.mHighPass2, want.mHighPass2},
                      {"hp k", got.mHighPassK, want.mHighPassK},
                      {"hp b0", got.mHighPassB0, want.mHighPassB0},
                      {"hp b1", got.mHighPassB1, want.mHighPassB1},
                      {"bypass", got.mBypass.mValue, want.mBypass.mValue},
                      {"bypass coefficient", got.mBypass.mCoefficient, want.mBypass.mCoefficient},
                      {"dry", got.mDry.mValue, want.mDry.mValue},
                      {"dry coefficient", got.mDry.mCoefficient, want.mDry.mCoefficient},
                      {"input gain", got.mInputGain.mValue, want.mInputGain.mValue},
                      {"input coefficient", got.mInputGain.mCoefficient, want.mInputGain.mCoefficient},
                      {"output gain", got.mOutputGain.mValue, want.mOutputGain.mValue},
                      {"output coefficient", got.mOutputGain.mCoefficient, want.mOutputGain.mCoefficient}};
        // The tolerance is relative above 1 and absolute 1e-6 below it. F1 at 48 kHz, 2 sin(pi x
        // 1000 / 48000) ≈ 0.1309, gets 1e-6; a want of 2.0 would get 2e-6.
        for (const auto& f : fields)
            EXPECT_NEAR(f.got, f.want, 1e-6 * std::max(1.0f, std::fabs(f.want))) << f.name;
        EXPECT_EQ(got.mOversampleFactor, 2);
        // At 48 kHz the glide is 1 - 0.1^(1/360) ≈ 0.00638, so the bound is about 6.4e-9.
        EXPECT_NEAR(Wah::PedalSmoothing(fs), WahNumbers::Glide(fs), 1e-6 * WahNumbers::Glide(fs));
    }
}

TEST(WahNumbers, TheShaperStageReadsTheCurveAtItsBias)
{
    Wah::SWahState state{};
    Wah::ResetWahState(state, 48000.0f, Wah::DefaultSeed());
    const WahNumbers::Shaper shaper;
    for (int n = -200; n <= 200; ++n)
    {
        // The hand table covers 1.09x from -0.725 to 1.125. At x = -1, q = (-1.09 + 0.725) x scale
        // is below 0 and clamps to table[0].
        const float x = 0.005f * static_cast<float>(n); // -1 .. 1, past both ends of the table
        // The model's lookup is given 1.09x and its result is scaled by 0.95 here, matching what
        // Shaper's operator() does inside.
        EXPECT_NEAR(0.95f * state.mShaperLookup.Lookup(state.mShaperTable, 1.09f * x), shaper(x), 2e-6f) << x;
    }
}

// An absolute level through the trims: Mix 0 (the dry weight 1), instrument level, input trim +12 dB and
// output trim -20 dB give -8 dB; at line level the -10 dB and +10 dB of the level stage cancel, -8 dB again.
TEST(WahLevels, TheDryPathThroughBothTrimsIsMinus8dB)
{
    // Both level settings must give the same -8 dB.
    for (bool line : {false, true})
    {
        WahTest::Settings s;
        s.mix = 0.0f;
        s.line = line;
        s.inputTrim = 3.9810717f;
        s.outputTrim = 0.1f;
        WahTest::Instance wah(48000.0f, s);
        // 9600 samples of 1 kHz at 48 kHz is 0.2 s, 48 samples per cycle.
        const std::vector<float> in = TestSignals::Sine(9600, 1000.0, 48000.0, 0.25);
        const std::vector<float> out = wah.Render(in, 512);
        // The RMS is taken over samples 4800..9599, exactly 100 whole cycles, so a partial cycle
        // does not bias the ratio. The first 0.1 s of the render is left out.
        const double dB = 20.0 * std::log10(TestSignals::Rms(TestSignals::View(out).Part(4800, 4800)) /
                                            TestSignals::Rms(TestSignals::View(in).Part(4800, 4800)));
        // The bound is 0.001 dB.
        EXPECT_NEAR(dB, -8.0, 0.001) << (line ? "line" : "instrument");
    }
}
} // namespace
