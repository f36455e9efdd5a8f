// The fuzz's lists, one test each, against the numbers typed in FrobiskPlain.h: the seven pot tapers, the
// stage constants, the three packets over a grid of knobs and rates, and the state's fixed corners, one-pole
// gains, third-stage loop, smoothing steps and shapers.
#include "PlainComparison.h"
#include "FrobiskPlain.h"

#include "Frobisk_Coefs.h"
#include "Frobisk_CoefsCompute.h"
#include "Frobisk_State.h"
#include "Frobisk_Tapers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>

namespace
{
// Two rates from each family: 4x (44.1 and 48 kHz), 2x (88.2 and 96 kHz) and 1x (176.4 and 192
// kHz).
constexpr float cRates[6] = {44100.0f, 48000.0f, 88200.0f, 96000.0f, 176400.0f, 192000.0f};

struct TaperCase
{
    const char* name;
    const QVR_PotTaperTable* table;
    const PlainDistortion::Taper* typed;
};

std::ostream& operator<<(std::ostream& os, const TaperCase& c)
{
    return os << c.name;
}

class FrobiskTaperList : public ::testing::TestWithParam<TaperCase>
{
};

TEST_P(FrobiskTaperList, ReadsEveryTypedPointAndTheLinesBetween)
{
    const TaperCase& c = GetParam();
    Frobisk::FillFrobiskTapers();
    TypedNumbers::ExpectTheTypedTaper(*c.table, c.typed->points, 0.025, 1e-12, c.name);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Frobisk, FrobiskTaperList,
    ::testing::Values(TaperCase{"Gain", &Frobisk::gFrobiskGainTaper, &FrobiskPlain::cGain},
                      TaperCase{"Q1Bias", &Frobisk::gQ1BiasTaper, &FrobiskPlain::cQ1Bias},
                      TaperCase{"OutLevel", &Frobisk::gFrobiskOutLevelTaper, &FrobiskPlain::cOutLevel},
                      TaperCase{"Q1FeedbackFilterFreq", &Frobisk::gQ1FeedbackFilterFreqTaper, &FrobiskPlain::cQ1Corner},
                      TaperCase{"Q2FeedbackFilterFreq", &Frobisk::gQ2FeedbackFilterFreqTaper, &FrobiskPlain::cQ2Corner},
                      TaperCase{"Tone", &Frobisk::gFrobiskToneTaper, &FrobiskPlain::cTone},
                      TaperCase{"ToneGainComp", &Frobisk::gFrobiskToneGainCompTaper, &FrobiskPlain::cToneGainComp}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(FrobiskConstantList, TheStageGainsAreTheirDecibelValues)
{
    // clang-format off
    const std::pair<double, double> constants[6] = {
        {Frobisk::cQ1Gain, -std::pow(10.0, 15.5 / 20.0)},          {Frobisk::cQ2Gain, -std::pow(10.0, 16.0 / 20.0)},
        {Frobisk::cQ3Gain, -std::pow(10.0, 23.0 / 20.0)},          {Frobisk::cQ4Gain, -std::pow(10.0, 6.0 / 20.0)},
        {Frobisk::cQ2DynamicBiasAmount, std::pow(10.0, 12.0 / 20.0)}, {Frobisk::cQ3DiodeCapGain, -std::pow(10.0, -7.0 / 20.0)}};
    // clang-format on
    for (const auto& [got, want] : constants)
        EXPECT_NEAR(got, want, 1e-14 * std::fabs(want));
}

// Knob positions 0 to 10 in steps of 0.5, shared by all three packets.
const std::vector<float> cKnobs = {0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 4.5f, 5.0f,
                                   5.5f, 6.0f, 6.5f, 7.0f, 7.5f, 8.0f, 8.5f, 9.0f, 9.5f, 10.0f};

TEST(FrobiskPacketList, TheThreePacketsAreTheTypedArithmeticAtEveryKnobKeyAndRate)
{
    Frobisk::FillFrobiskTapers();
    // Relative tolerance of 2e-6, with a tiny absolute floor so that values that are exactly zero,
    // such as zeroed loop coefficients, still compare.
    const auto near = [](float got, float want)
    { return std::fabs(got - want) <= 1e-30f + 2e-6f * std::fabs(want); };
    for (float rate : cRates)
        for (float knob : cKnobs)
        {
            const std::string where = std::to_string(rate) + " Hz, knob " + std::to_string(knob);
            const Frobisk::SFrobiskDriveCoefs d = Frobisk::ComputeDriveCoefs(knob, rate);
            const FrobiskPlain::Drive dw = FrobiskPlain::ComputeDrive(knob, rate);
            EXPECT_TRUE(near(d.mSustainGain, dw.sustainGain)) << where;
            EXPECT_TRUE(near(d.mLoopCoef1, dw.loop1)) << where;
            EXPECT_TRUE(near(d.mLoopCoef2, dw.loop2)) << where;
            EXPECT_TRUE(near(d.mInputGain1, dw.inputGain1)) << where;
            EXPECT_TRUE(near(d.mInputGain2, dw.inputGain2)) << where;
            EXPECT_NEAR(d.mBias1, dw.bias1, 1e-12) << where;

            const Frobisk::SFrobiskToneCoefs t = Frobisk::ComputeToneCoefs(knob, rate);
            const FrobiskPlain::Tone tw = FrobiskPlain::ComputeTone(knob, rate);
            const float got[5] = {t.mA1, t.mA2, t.mB0, t.mB1, t.mB2};
            const float want[5] = {tw.a1, tw.a2, tw.b0, tw.b1, tw.b2};
            for (int i = 0; i < 5; ++i)
                EXPECT_TRUE(near(got[i], want[i]))
                    << where << ", tone field " << i << ": " << got[i] << " against " << want[i];

            FrobiskPlain::Knobs k;
            k.volume = knob;
            // Line mode turns on above 4, so both modes are covered. Meanwhile the input trim
            // rises from 0.1 to 3.1 and the output trim falls from about 3.98 to 0.98.
            k.line = knob > 4.0f;
            k.inputTrim = 0.1f + 0.3f * knob;
            k.outputTrim = 3.981072f - 0.3f * knob;
            const Frobisk::SFrobiskVolumeCoefs v =
                Frobisk::ComputeVolumeCoefs(k.volume, k.inputTrim, k.outputTrim, k.line);
            const FrobiskPlain::Volume vw = FrobiskPlain::ComputeVolume(k);
            EXPECT_TRUE(near(v.mLevel, vw.level)) << where;
            EXPECT_TRUE(near(v.mInputGain, vw.inputGain)) << where;
            EXPECT_TRUE(near(v.mOutputGain, vw.outputGain)) << where;
        }
}

TEST(FrobiskStateList, FixedCornersOnePolesLoopStepsAndShapersAreTheTypedOnes)
{
    using namespace PlainDistortion;
    Frobisk::FillFrobiskTapers();
    for (float rate : cRates)
    {
        const std::string where = std::to_string(rate);
        Frobisk::SFrobiskSeeds seeds;
        auto s = std::make_unique<Frobisk::SFrobiskState>();
        // Default seeds: only the fixed design depends on rate, and that design is what this test
        // checks.
        Frobisk::ResetFrobiskState(*s, rate, rate, seeds);
        // F is the oversampled rate, used for the in-circuit filters.
        const double fs = rate, F = fs * Factor(rate);
        const struct
        {
            const char* name;
            const Distortion::SHighPass& got;
            Section want;
        } highPasses[5] = {
            {"5 Hz input high-pass at fs", s->mInputHighPass, HighPass(5.0, fs)},
            {"4 Hz output high-pass at fs", s->mOutputHighPass, HighPass(4.0, fs)},
            {"2 Hz bias high-pass at F", s->mBiasHighPass, HighPass(2.0, F)},
            {"10 Hz first-stage output high-pass at F", s->mFirstOutputHighPass, HighPass(10.0, F)},
            {"28 Hz third-stage input high-pass at F", s->mThirdInputHighPass, HighPass(28.0, F)}};
        for (const auto& h : highPasses)
        {
            EXPECT_FLOAT_EQ(h.got.mA1, h.want.a1) << where << ", " << h.name;
            EXPECT_FLOAT_EQ(h.got.mB0, h.want.b0) << where << ", " << h.name;
            EXPECT_FLOAT_EQ(h.got.mB1, h.want.b1) << where << ", " << h.name;
        }
        const struct
        {
            const char* name;
            const Frobisk::SOnePole& got;
            FrobiskPlain::OnePole want;
        } onePoles[3] = {
            {"4 Hz envelope at fs, gain 1.4", s->mEnvelope, FrobiskPlain::DesignOnePole(4.0, fs, 1.4)},
            {"6 Hz bias low-pass at F", s->mBiasLowPass,
             FrobiskPlain::DesignOnePole(6.0, F, std::pow(10.0, 12.0 / 20.0))},
            {"35 Hz third-stage low-pass at F", s->mThirdLowPass,
             FrobiskPlain::DesignOnePole(35.0, F, -std::pow(10.0, -7.0 / 20.0))}};
        for (const auto& o : onePoles)
        {
            EXPECT_FLOAT_EQ(o.got.mK, o.want.k) << where << ", " << o.name;
            EXPECT_FLOAT_EQ(o.got.mP, o.want.p) << where << ", " << o.name;
        }
        const double P3 = std::exp(-2.0 * cPi * 1400.0 / F);
        const float G3 = static_cast<float>(static_cast<float>(1.0 - P3) * -std::pow(10.0, 23.0 / 20.0));
        EXPECT_FLOAT_EQ(s->mG3, G3) << where;
        EXPECT_FLOAT_EQ(s->mK3, -static_cast<float>(P3) / G3) << where;
        // Level smoothing uses the raw block-rate step. The tone coefficients use it clamped to 1.
        // The frame's dry and bypass ramps move twice as fast.
        const float r = SmoothingStep(rate / static_cast<float>(BlockLength(rate)), 0.04f);
        EXPECT_FLOAT_EQ(s->mLevel.mRate, r) << where;
        EXPECT_FLOAT_EQ(s->mTone.mB0.mRate, std::min(r, 1.0f)) << where;
        EXPECT_FLOAT_EQ(s->mFrame.mDry.mStep, 2.0f * r) << where;
        EXPECT_FLOAT_EQ(s->mFrame.mBypass.mStep, 2.0f * r) << where;

        const Shaper shapers[3] = {
            Shaper(LUT::gSoftClipper16p0, -2.0f, 2.0f, 0.0f, true, 1.0f, 1.0f),
            Shaper(LUT::gSoftClipper2p0, -2.0f, 2.0f, 0.02f, true,
                   static_cast<float>(-std::pow(10.0, 16.0 / 20.0) / 0.16), 0.16f),
            Shaper(LUT::gSoftClipper2p0, -2.0f, 2.0f, 0.1f, true, static_cast<float>(G3 / 0.16), 0.16f)};
        // Sampling from -3 to 3 in steps of 1/64 reaches past the shapers' ±2 input range, so the
        // clamped ends are checked too.
        for (int i = 0; i < 3; ++i)
            for (float v = -3.0f; v <= 3.0f; v += 1.0f / 64.0f)
                EXPECT_NEAR(s->mShaperLookup[i].Lookup(s->mShaperTable[i], v), shapers[i](v), 2e-6f)
                    << where << ", shaper " << i << " at " << v;
    }
}
} // namespace
