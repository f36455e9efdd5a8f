// The tape-loop echo against its own numbers typed by hand into the tests (OmdrelNumbers.h): every
// point of the twelve pot-taper lists, both coefficient records across the taper points and the rate
// families, the fixed sections of the state, and one absolute level through the process function.
#include "DelaySignals.h"
#include "OmdrelNumbers.h"
#include "OmdrelRig.h"
#include "Signals.h"

#include "Omdrel_CoefsCompute.h"
#include "Omdrel_State.h"
#include "Omdrel_Tapers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <string>
#include <vector>

namespace
{
using OmdrelNumbers::Taper;

// Two rates from each block-length family, so blocks of 16, 32 and 64 samples are each covered at
// a multiple of 44.1 kHz and of 48 kHz.
const float cRates[] = {44100.0f, 48000.0f, 88200.0f, 96000.0f, 176400.0f, 192000.0f};

int32_t BlockFor(float fs)
{
    // For example 88200 gets 32-sample blocks and 176400 gets 64.
    return fs <= 51000.0f ? 16 : fs <= 102000.0f ? 32 : 64;
}

/** A coefficient as typed: equal to a few units in the last place of a float (each formula rounds once). */
void ExpectClose(double actual, double expected, const std::string& what)
{
    // The tolerance is 4e-7 relative to the expected value, or 4e-7 absolute when its magnitude is
    // below 1: a few float steps near 1, where a float step is about 1.19e-7.
    EXPECT_NEAR(actual, expected, 4e-7 * std::max(1.0, std::fabs(expected))) << what;
}

TEST(OmdrelNumbers, EveryPointOfTheTwelveTaperListsAndBetweenThem)
{
    Omdrel::FillOmdrelTapers();
    // Each model list is paired with its hand-typed copy from OmdrelNumbers.h and a name for
    // failure messages.
    const struct
    {
        const char* name;
        const QVR_PotTaperTable& model;
        const Taper& stated;
    } tapers[] = {
        {"mix", Omdrel::gOmdrelMixTaper, OmdrelNumbers::cMix},
        {"feedback", Omdrel::gOmdrelFeedbackTaper, OmdrelNumbers::cFeedback},
        {"feedback low-pass corner", Omdrel::gOmdrelFeedLPCutoff, OmdrelNumbers::cFeedLPCutoff},
        {"output corner", Omdrel::gOmdrelOutCutoff, OmdrelNumbers::cOutCutoff},
        {"tape treble frequency", Omdrel::gOmdrelTapeTrebleFreq, OmdrelNumbers::cTapeTrebleFreq},
        {"record level", Omdrel::gOmdrelRecLevel, OmdrelNumbers::cRecLevel},
        {"comb amount", Omdrel::gOmdrelCombAmt, OmdrelNumbers::cCombAmt},
        {"head tilt", Omdrel::gOmdrelHeadTilt, OmdrelNumbers::cHeadTilt},
        {"feedback corner", Omdrel::gOmdrelVqFeedCutoff, OmdrelNumbers::cVqFeedCutoff},
        {"output low-pass corner", Omdrel::gOmdrelVqOutCutoff, OmdrelNumbers::cVqOutCutoff},
        {"pre-emphasis dB", Omdrel::gOmdrelVqPreDB, OmdrelNumbers::cVqPreDB},
        {"490 Hz bell dB", Omdrel::gOmdrelAzim2BellDB, OmdrelNumbers::cAzim2BellDB},
    };
    for (const auto& t : tapers)
        TypedNumbers::ExpectTheTypedTaper(t.model, t.stated, 0.025, 1e-9, t.name);
}

TEST(OmdrelNumbers, TheHeadTiltRecordAtEveryTaperPointAndRate)
{
    Omdrel::FillOmdrelTapers();
    for (const float fs : cRates)
        for (int step = 0; step <= 40; ++step)
        {
            // Tilt steps of 0.25 are knob steps of 0.025 from 0 to 10, so every tenth of the knob,
            // where the lists have points, is hit, along with three positions between each pair of
            // points.
            const float tilt = 0.25f * static_cast<float>(step);
            const std::string where = "Head Tilt " + std::to_string(tilt) + " at " + std::to_string(fs);
            const Omdrel::SOmdrelCoefsHeadTilt model = Omdrel::ComputeCoefsHeadTilt(tilt, fs);
            const Omdrel::SOmdrelCoefsHeadTilt stated = OmdrelNumbers::HeadTilt(tilt, fs);
            // Both records are read as flat arrays of 70 floats, the number the stated record
            // fills: eleven peaking sections of five, four first-order sections of three, one
            // one-pole pair and the comb amount (55 + 12 + 2 + 1).
            const auto* m = reinterpret_cast<const float*>(&model);
            const auto* s = reinterpret_cast<const float*>(&stated);
            for (int word = 0; word < 70; ++word)
                ExpectClose(m[word], s[word], where + ", word " + std::to_string(word));
            // Stops at the first failing setting, so one wrong coefficient isn't reported again at
            // every remaining tilt and rate.
            if (::testing::Test::HasFailure())
                return;
        }
}

TEST(OmdrelNumbers, TheMiscRecordAcrossEveryKnobsTaperPoints)
{
    Omdrel::FillOmdrelTapers();
    for (const float fs : cRates)
        for (int step = 0; step <= 20; ++step)
        {
            // Each knob sweeps its whole range as x goes from 0 to 1, some rising and some
            // falling, and the switches follow the step modulo 2, 3, 5 and 4, so their
            // combinations change from step to step.
            const float x = 0.05f * static_cast<float>(step); // knob positions 0, 0.05, ... 1
            Omdrel::SOmdrelMiscValues v;
            v.mMix = 1.0f + 8.0f * x;
            v.mFeedback = 9.0f - 8.0f * x;
            v.mRecordLevel = 10.0f * x;
            v.mHeadTilt = 10.0f * (1.0f - x);
            v.mWowFlutter = 0.02f * x;
            v.mInputTrim = 0.5f + x;
            v.mOutputTrim = 2.0f - x;
            v.mLineLevel = step % 2 == 0;
            v.mTapeHiss = step % 3 != 0;
            v.mMasterBypass = step % 5 == 0;
            v.mExpanded = step % 4 == 1;
            v.mDelay = 0.02f + 0.11f * x;
            const int32_t B = BlockFor(fs);
            Omdrel::SOmdrelSerials serials;
            const Omdrel::SOmdrelCoefsMisc model = Omdrel::ComputeCoefsMisc(v, fs, B, serials);
            // The stated record takes serial 1 because the fresh serials object gives 1 to its
            // first record, as the model's serial checks below require.
            const Omdrel::SOmdrelCoefsMisc stated = OmdrelNumbers::Misc(v, fs, B, 1);
            const std::string where = "knob " + std::to_string(x) + " at " + std::to_string(fs) + ", ";
            ExpectClose(model.mInputGain, stated.mInputGain, where + "input gain");
            ExpectClose(model.mOutputGain, stated.mOutputGain, where + "output gain");
            ExpectClose(model.mWetGain, stated.mWetGain, where + "wet gain");
            ExpectClose(model.mDryGain, stated.mDryGain, where + "dry gain");
            ExpectClose(model.mFeedback, stated.mFeedback, where + "feedback");
            ExpectClose(model.mRecordLevel, stated.mRecordLevel, where + "record level");
            ExpectClose(model.mWowDepth, stated.mWowDepth, where + "wow depth");
            ExpectClose(model.mHissGain, stated.mHissGain, where + "hiss gain");
            ExpectClose(model.mSettleA1, stated.mSettleA1, where + "settle a1");
            ExpectClose(model.mSettleB0, stated.mSettleB0, where + "settle b0");
            ExpectClose(model.mSettleB1, stated.mSettleB1, where + "settle b1");
            // These fields are compared exactly: the flag and rate are copied, and the delay
            // entries come from one float multiply and a truncation less B.
            EXPECT_EQ(model.mExpanded, stated.mExpanded) << where;
            EXPECT_EQ(model.mSampleRate, stated.mSampleRate) << where;
            EXPECT_EQ(model.mDelaySamples, stated.mDelaySamples) << where;
            EXPECT_EQ(model.mDelayLessBlock, stated.mDelayLessBlock) << where;
            EXPECT_EQ(model.mSerialA, 1);
            EXPECT_EQ(model.mSerialB, 1);
            if (::testing::Test::HasFailure())
                return;
        }
}

// Seeds a state at each rate with empty records and checks the parts set by rate and block length
// alone: fixed filters, followers, smoothing factors, wow oscillators, noise start and delay-line
// length.
TEST(OmdrelNumbers, TheStatesFixedSectionsAndSmoothingAtEveryRate)
{
    for (const float fs : cRates)
    {
        const int32_t B = BlockFor(fs);
        auto s = std::make_unique<Omdrel::SOmdrelState>();
        Omdrel::ResetOmdrelState(*s, fs, B, 64 / B, 0, Omdrel::SOmdrelCoefsMisc{},
                                 Omdrel::SOmdrelCoefsHeadTilt{});
        const std::string at = " at " + std::to_string(fs);
        auto firstOrder = [&](const Omdrel::SOmdrelFirstOrderCoefs& model,
                              const Omdrel::SOmdrelFirstOrderCoefs& stated, const std::string& name)
        {
            ExpectClose(model.mA1, stated.mA1, name + " a1" + at);
            ExpectClose(model.mB0, stated.mB0, name + " b0" + at);
            ExpectClose(model.mB1, stated.mB1, name + " b1" + at);
        };
        auto onePole = [&](const Omdrel::SOmdrelOnePoleCoefs& model,
                           const Omdrel::SOmdrelOnePoleCoefs& stated, const std::string& name)
        {
            ExpectClose(model.mB0, stated.mB0, name + " b0" + at);
            ExpectClose(model.mA1, stated.mA1, name + " a1" + at);
        };
        // Each channel has its own input sections, both with the same coefficients.
        for (int ch = 0; ch < 2; ++ch)
        {
            firstOrder(s->mInputHighPass[ch].mCoefs, OmdrelNumbers::InputHighPass(fs),
                       "input high-pass 8 Hz");
            onePole(s->mInputLowPass[ch].mCoefs, OmdrelNumbers::InputLowPass(fs), "input low-pass 13500 Hz");
        }
        firstOrder(s->mPostEQHighPass.mCoefs, OmdrelNumbers::HighPass35(fs), "post-EQ high-pass 35 Hz");
        firstOrder(s->mOutputHighPass.mCoefs, OmdrelNumbers::HighPass35(fs), "output high-pass 35 Hz");
        firstOrder(s->mHissShelfHigh.mCoefs, OmdrelNumbers::HissShelfHigh(fs), "hiss shelf at 14 kHz");
        firstOrder(s->mHissShelfLow.mCoefs, OmdrelNumbers::HissShelfLow(fs), "hiss shelf at 50 Hz");
        onePole(s->mMuffle500, OmdrelNumbers::Muffle500(fs), "muffler at 500 Hz");
        // At 44.1 and 48 kHz the 25 kHz corner is at or above fs/2, so the stated open pair is {1,
        // 0}, a pass-through; from 88.2 kHz up it is a true one-pole.
        onePole(s->mMuffle25k, OmdrelNumbers::Muffle25k(fs), "muffler at 25 kHz");
        for (int i = 0; i < 2; ++i)
        {
            // Delay smoothers start at 20160 samples at every rate, not scaled by fs; the delay
            // and wow followers both use 1.7 Hz, about 1 - exp(-2 pi x 1.7 / 44100) = 2.42e-4 per
            // sample at 44.1 kHz.
            EXPECT_EQ(s->mDelaySmoother[i].mValue, OmdrelNumbers::cDelayStart) << at;
            ExpectClose(s->mDelaySmoother[i].mFactor, OmdrelNumbers::FollowerFactor(1.7, fs),
                        "delay follower" + at);
            ExpectClose(s->mWowSmoother[i].mFactor, OmdrelNumbers::FollowerFactor(1.7, fs),
                        "wow follower" + at);
        }
        // Block-rate smoothers share one step k computed from the rate and block length; bypass
        // and both trims use 2k.
        const float k = TypedNumbers::BlockSmoothingStep(fs, static_cast<float>(B));
        ExpectClose(s->mFeedback.mFactor, k, "block smoothing" + at);
        ExpectClose(s->mWetGain.mFactor, k, "wet gain smoothing" + at);
        ExpectClose(s->mEQ[Omdrel::kEQ70].mCoefs.mFactor, k, "EQ smoothing" + at);
        ExpectClose(s->mBypass.mFactor, 2.0 * k, "bypass smoothing" + at);
        ExpectClose(s->mInputGain.mFactor, 2.0 * k, "input gain smoothing" + at);
        ExpectClose(s->mOutputGain.mFactor, 2.0 * k, "output gain smoothing" + at);
        for (int i = 0; i < 4; ++i)
        {
            // The wow oscillators advance once per block, so the angle step uses the block rate
            // fs/B: at 44.1 kHz with 16-sample blocks that is 2756.25 per second, and the 2.5 Hz
            // oscillator steps w = 0.0057 rad, with 2 sin(w/2) close to w.
            const double w =
                2.0 * OmdrelNumbers::cPi * OmdrelNumbers::cWowHz[i] / static_cast<double>(fs / B);
            EXPECT_NEAR(s->mWow[i].mE, 2.0 * std::sin(w / 2.0), 1e-12) << "wow oscillator " << i << at;
        }
        // The noise state starts from the same fixed value at every rate.
        EXPECT_EQ(s->mNoise, 16073505u);
        // 131072 samples for each 16 of block length: 131072 at 44.1 and 48 kHz, 262144 at 88.2
        // and 96 kHz, 524288 at 176.4 and 192 kHz.
        EXPECT_EQ(s->mDelayLineLength, 131072 * B / 16);
    }
}

// The dry path at one setting, in dB: Mix 3.5 (dry gain cos(pi/2 x 0.235)), instrument level with the
// input trim at 2 and the output trim at 1, through the 13.5 kHz low-pass and the 8 Hz high-pass at the
// input. Measured on a 1 kHz tone before the first echo arrives.
TEST(OmdrelNumbers, TheDryPathsAbsoluteLevelAt1kHz)
{
    // One rate from each block-length family.
    for (const float fs : {44100.0f, 96000.0f, 192000.0f})
    {
        Omdrel::SOmdrelMiscValues v;
        v.mLineLevel = false;
        v.mInputTrim = 2.0f;
        v.mOutputTrim = 1.0f;
        v.mWowFlutter = 0.0f;
        auto echo = OmdrelTest::Echo::Make(fs, v);
        // A 0.3 s tone at 1 kHz with amplitude 0.01.
        const std::vector<float> in = TestSignals::Sine(DelayTest::Samples(0.3, fs), 1000.0, fs, 0.01);
        const std::vector<float> out = echo->Render(in, 512).left;
        // The measured span runs from 0.1 s to 0.25 s, leaving out the start where the input
        // filters are still settling.
        const size_t from = DelayTest::Samples(0.1, fs), length = DelayTest::Samples(0.15, fs);
        const double measured = TestSignals::GainDb(TestSignals::View(in).Part(from, length),
                                                    TestSignals::View(out).Part(from, length), 1000.0, fs);

        // The expected filter gain at 1 kHz is the input low-pass b0/(1 + a1 z^-1) times the 8 Hz
        // high-pass (b0 + b1 z^-1)/(1 + a1 z^-1), with z^-1 = e^(-jw).
        const std::complex<double> z1 = std::polar(1.0, -2.0 * OmdrelNumbers::cPi * 1000.0 / fs);
        const Omdrel::SOmdrelOnePoleCoefs lp = OmdrelNumbers::InputLowPass(fs);
        const Omdrel::SOmdrelFirstOrderCoefs hp = OmdrelNumbers::InputHighPass(fs);
        const double filters =
            std::abs(static_cast<double>(lp.mB0) / (1.0 + static_cast<double>(lp.mA1) * z1) *
                     (static_cast<double>(hp.mB0) + static_cast<double>(hp.mB1) * z1) /
                     (1.0 + static_cast<double>(hp.mA1) * z1));
        const double dryGain =
            std::cos(OmdrelNumbers::cPi / 2.0 * 0.235); // mix pot 23500 of 100000 at knob 0.35
        // Input trim 2 x dry gain x filters x output trim 1: cos(0.235 x pi/2) = 0.9326, so before
        // the filters 20 log10(1.865) = 5.41 dB.
        const double expected = 20.0 * std::log10(2.0 * dryGain * filters);
        EXPECT_NEAR(measured, expected, 0.02) << "at " << fs << " Hz";
    }
}
} // namespace
