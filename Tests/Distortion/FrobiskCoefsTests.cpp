// The fuzz's packets and state set-up from knob values, and the category's rate rules.
#include "Frobisk_CoefsCompute.h"
#include "Frobisk_State.h"
#include "Frobisk_Tapers.h"

#include "Distortion_Rates.h"
#include "Distortion_Trims.h"
#include "FrobiskPlain.h"
#include "LUT_SoftClippers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <memory>
#include <ostream>

namespace
{
// Two pi to double precision; each one-pole check below builds its pole as p = exp(-cTwoPi f / R).
constexpr double cTwoPi = 6.283185307179586;

class FrobiskCoefs : public ::testing::Test
{
  protected:
    void SetUp() override { Frobisk::FillFrobiskTapers(); }
};

// Expected drive packet for one Sustain setting: the linear gain, the two feedback corners f1 and
// f2 in hertz, and the first stage's bias.
struct SustainCase
{
    float sustain;
    double gain, f1, f2, bias;
};

// Lets gtest print a case by its Sustain value.
std::ostream& operator<<(std::ostream& os, const SustainCase& c)
{
    return os << "Sustain " << c.sustain;
}

class DrivePacket : public FrobiskCoefs, public ::testing::WithParamInterface<SustainCase>
{
};

TEST_P(DrivePacket, CarriesTheSustainGainFeedbackCornersAndBias)
{
    const SustainCase& c = GetParam();
    // 44.1 kHz falls in the 4x family (see RateFamilies), so the in-circuit poles use R = 176400.
    const double rate = 44100.0 * 4; // the circuit runs 4x oversampled at 44.1 kHz
    const Frobisk::SFrobiskDriveCoefs d = Frobisk::ComputeDriveCoefs(c.sustain, 44100.0f);
    // For example, f1 = 2400 gives p1 = exp(-2 pi 2400 / 176400) = exp(-0.0855), about 0.918.
    const double p1 = std::exp(-cTwoPi * c.f1 / rate), p2 = std::exp(-cTwoPi * c.f2 / rate);
    EXPECT_FLOAT_EQ(d.mSustainGain, static_cast<float>(c.gain));
    // The same arithmetic as FrobiskPlain::ComputeDrive when both corners lie below R / 2: loop1 =
    // -p1, inputGain1 = (1 - p1) times the -15.5 dB first-stage gain, loop2 = p2 over the -16 dB
    // second-stage gain, inputGain2 = 1 - p2.
    EXPECT_FLOAT_EQ(d.mLoopCoef1, static_cast<float>(-p1));
    EXPECT_FLOAT_EQ(d.mInputGain1, static_cast<float>((1.0 - p1) * -std::pow(10.0, 15.5 / 20.0)));
    EXPECT_FLOAT_EQ(d.mLoopCoef2, static_cast<float>(p2 / -std::pow(10.0, 16.0 / 20.0)));
    EXPECT_FLOAT_EQ(d.mInputGain2, static_cast<float>(1.0 - p2));
    EXPECT_EQ(d.mUnused, 0.0f);
    EXPECT_DOUBLE_EQ(d.mBias1, c.bias);
}

// Gains come from the cGain taper in decibels: Sustain 0 is -32 dB (0.0251), 10 is 0 dB, and 5 is
// -9 dB (0.3548). At Sustain 5 the second corner is halfway along its line, 2800 to 3200, so 3000.
INSTANTIATE_TEST_SUITE_P(Frobisk, DrivePacket,
                         ::testing::Values(SustainCase{0.0f, 0.025118864315095794, 2400, 2800, 0.56},
                                           SustainCase{10.0f, 1.0, 4500, 3200, 0.82},
                                           SustainCase{5.0f, 0.35481338923357547, 2950, 3000, 0.6}));

// Copies the packet's first 32 bytes and reads a double at byte 24, pinning the bias field's
// offset and its double width.
TEST_F(FrobiskCoefs, TheDrivePacketsBiasIsADoubleAtOffset24)
{
    const Frobisk::SFrobiskDriveCoefs d = Frobisk::ComputeDriveCoefs(10.0f, 48000.0f);
    unsigned char bytes[32];
    std::memcpy(bytes, &d, sizeof(bytes));
    double bias = 0.0;
    std::memcpy(&bias, bytes + 24, sizeof(bias));
    EXPECT_EQ(bias, 0.82);
}

// A tone-compensation taper position and its expected level in decibels.
struct ToneCompCase
{
    double position;
    double dB;
};

class ToneCompensation : public FrobiskCoefs, public ::testing::WithParamInterface<ToneCompCase>
{
};

TEST_P(ToneCompensation, IsZeroDecibelsInTheMiddleAndMinusPointEightAtTheEnds)
{
    // The position 0.5 reads 0 dB, so 1.0. Each end reads -0.8 dB, so 10^(-0.04), about 0.912.
    EXPECT_NEAR(Frobisk::gFrobiskToneGainCompTaper.Lookup(GetParam().position),
                std::pow(10.0, GetParam().dB / 20.0), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Frobisk, ToneCompensation,
                         ::testing::Values(ToneCompCase{0.5, 0.0}, ToneCompCase{0.0, -0.8},
                                           ToneCompCase{1.0, -0.8}));

// Volume 0 must be exactly 0. At Volume 5 the cOutLevel taper gives 0.54. Line mode scales the
// input trim by -10 dB (2 to 0.632) and the output trim by +10 dB (0.5 to 1.581). Instrument mode
// passes the trims through.
TEST_F(FrobiskCoefs, VolumeZeroSilencesAndLineScalesTheTrimsByTenDecibels)
{
    EXPECT_EQ(Frobisk::ComputeVolumeCoefs(0.0f, 1.0f, 1.0f, true).mLevel, 0.0f);
    EXPECT_FLOAT_EQ(Frobisk::ComputeVolumeCoefs(10.0f, 1.0f, 1.0f, true).mLevel, 1.0f);
    const Frobisk::SFrobiskVolumeCoefs line = Frobisk::ComputeVolumeCoefs(5.0f, 2.0f, 0.5f, true);
    EXPECT_FLOAT_EQ(line.mLevel, 0.54f);
    EXPECT_FLOAT_EQ(line.mInputGain, static_cast<float>(2.0 * 0.31622776601683794));
    EXPECT_FLOAT_EQ(line.mOutputGain, static_cast<float>(0.5 * 3.1622776601683795));
    const Frobisk::SFrobiskVolumeCoefs instrument = Frobisk::ComputeVolumeCoefs(5.0f, 2.0f, 0.5f, false);
    EXPECT_EQ(instrument.mInputGain, 2.0f);
    EXPECT_EQ(instrument.mOutputGain, 0.5f);
}

// The bilinear transform with K = 2R maps the analog frequency 2R tan(w/2) exactly onto the
// digital frequency w. So after the packet's output gain is divided out, the two magnitudes must
// agree at any frequency.
TEST_F(FrobiskCoefs, TheTonePacketIsTheBilinearTransformOfTheToneStackWithTheOutputGain)
{
    // Magnitude at 1 kHz of the packet's biquad against the prototype evaluated at the prewarped frequency.
    for (float tone : {0.0f, 2.0f, 5.0f, 10.0f})
    {
        const float fs = 48000.0f;
        // A 48 kHz base rate runs 4x, so R = 192000, and 1 kHz gives w = 0.0327 rad per sample.
        const double rate = 192000.0, f = 1000.0, w = cTwoPi * f / rate;
        const Frobisk::SFrobiskToneCoefs t = Frobisk::ComputeToneCoefs(tone, fs);
        // z1 stands for z^-1 = e^(-jw), and z2 for z^-2.
        const std::complex<double> z1 = std::polar(1.0, -w), z2 = z1 * z1;
        const std::complex<double> digital =
            (static_cast<double>(t.mB0) + static_cast<double>(t.mB1) * z1 + static_cast<double>(t.mB2) * z2) /
            (1.0 + static_cast<double>(t.mA1) * z1 + static_cast<double>(t.mA2) * z2);

        double num[3], den[3];
        FrobiskPlain::Prototype(FrobiskPlain::cTone(tone / 10.0), num, den);
        // The prewarped analog point, s = j 2R tan(w/2).
        const std::complex<double> s(0.0, 2.0 * rate * std::tan(w / 2.0));
        const std::complex<double> analog =
            (num[0] * s * s + num[1] * s + num[2]) / (den[0] * s * s + den[1] * s + den[2]);
        // The stage gain cQ4Gain is -10^(6/20). Comparing magnitudes drops its sign, so only
        // 10^(6/20) times the compensation taper is divided out.
        const double gain = std::pow(10.0, 6.0 / 20.0) * FrobiskPlain::cToneGainComp(tone / 10.0);
        EXPECT_NEAR(std::abs(digital) / (std::abs(analog) * gain), 1.0, 1e-4) << "Tone " << tone;
    }
}

/** One coefficient of the tone stack's analog prototype: c2 t^2 + c1 t + c0 in the taper value t. */
struct PrototypeCoefficient
{
    const char* name;
    bool numerator;
    // Index into num or den: 0 for s^2, 1 for s, 2 for the constant.
    int index; ///< 0, 1, 2 for s^2, s, 1
    double c2, c1, c0;
};

TEST_F(FrobiskCoefs, TheToneStackPrototypeHasTheCircuitsCoefficientsAtEveryTaperPoint)
{
    // The circuit's numbers, written out here apart from the code: the prototype's six coefficients as
    // polynomials in t, and the tone taper's eleven points from Tone 10 down to Tone 0.
    const PrototypeCoefficient coefficients[6] = {
        {"numerator s^2", true, 0, 0.0, 6.329555362e-05, -6.329555362e-05},
        {"numerator s", true, 1, 0.0, 0.0, -0.3580354548},
        {"numerator 1", true, 2, 0.0, -5812.263877, -1420.775614},
        {"denominator s^2", false, 0, 0.000181255449, -0.0001808598518, -6.498263586e-05},
        {"denominator s", false, 1, 4.445564516, -3.758064516, -2.856359585},
        {"denominator 1", false, 2, 16346.99215, -16383.3188, -13648.32575}};
    // Taper values from Tone 10 (point 0) down to Tone 0 (point 10).
    const double taper[11] = {1, 0.98, 0.91, 0.76, 0.65, 0.51, 0.37, 0.23, 0.11, 0.05, 0.02};
    for (int point = 0; point < 11; ++point)
    {
        const double tone = 10.0 - point, t = taper[point];
        EXPECT_NEAR(Frobisk::gFrobiskToneTaper.Lookup(tone / 10.0), t, 1e-12) << "Tone " << tone;
        double num[3], den[3];
        Frobisk::ToneStackPrototype(t, num, den);
        for (const PrototypeCoefficient& c : coefficients)
        {
            // Horner form of c2 t^2 + c1 t + c0.
            const double expected = (c.c2 * t + c.c1) * t + c.c0;
            // Relative tolerance with a 1e-20 floor. The floor is needed where the expected value
            // is zero: the numerator's s^2 term, for instance, vanishes at t = 1.
            EXPECT_NEAR((c.numerator ? num : den)[c.index], expected, 1e-12 * std::fabs(expected) + 1e-20)
                << c.name << " at t = " << t;
        }
    }
}

// Expected block length, oversampling factor and up/down buffer size in bytes for one base rate.
struct RateCase
{
    float rate;
    int32_t block, factor;
    uint32_t upDownBytes;
};

std::ostream& operator<<(std::ostream& os, const RateCase& c)
{
    return os << c.rate << " Hz";
}

class RateFamilies : public ::testing::TestWithParam<RateCase>
{
};

TEST_P(RateFamilies, FixBlockLengthFactorAndUpDownBlock)
{
    const Distortion::SRateFamily f = Distortion::RateFamily(GetParam().rate);
    EXPECT_EQ(f.mBlockLength, GetParam().block);
    EXPECT_EQ(f.mOversampleFactor, GetParam().factor);
    EXPECT_EQ(f.mUpDownBytes, GetParam().upDownBytes);
    // Every family keeps the oversampled block at 64 samples, for example 16 x 4, 32 x 2 and 64 x
    // 1.
    EXPECT_EQ(f.mBlockLength * f.mOversampleFactor, 64);
}

// The cases bracket the family boundaries. 51000.9 Hz still runs 4x, while 51001 Hz runs 2x.
// 102000 Hz runs 2x, while 102001 Hz runs 1x.
INSTANTIATE_TEST_SUITE_P(Distortion, RateFamilies,
                         ::testing::Values(RateCase{44100.0f, 16, 4, 360}, RateCase{51000.0f, 16, 4, 360},
                                           RateCase{51000.9f, 16, 4, 360}, RateCase{51001.0f, 32, 2, 200},
                                           RateCase{102000.0f, 32, 2, 200}, RateCase{102001.0f, 64, 1, 120},
                                           RateCase{192000.0f, 64, 1, 120}));

TEST(DistortionSmoothing, TheClampedStepStaysInZeroToOne)
{
    // Steps in (0, 1] pass through unchanged. Anything above 1 clamps to 1. Zero and negative
    // steps also give 1, which means an immediate jump.
    EXPECT_EQ(Distortion::ClampedSmoothingStep(0.25f), 0.25f);
    EXPECT_EQ(Distortion::ClampedSmoothingStep(1.5f), 1.0f);
    EXPECT_EQ(Distortion::ClampedSmoothingStep(0.0f), 1.0f);
    EXPECT_EQ(Distortion::ClampedSmoothingStep(-0.5f), 1.0f);
    // 0.04 s at 44.1 kHz in blocks of 16: the step closes 90 % of a change in 0.04 s.
    const float q = Distortion::SmoothingStep(44100.0f, 16, 0.04f);
    // 44.1 kHz in blocks of 16 is 2756.25 blocks per second, so 0.04 s is 110.25 blocks. (1 -
    // q)^110.25 = 0.1 puts q near 0.0207.
    EXPECT_NEAR(std::pow(1.0 - q, 44100.0 / 16 * 0.04), 0.1, 1e-4);
}

// Resets a state at 44.1 kHz with default seeds. Read runs one of its three shapers through the
// shaper's lookup on the shaper's own table.
class FrobiskShapers : public FrobiskCoefs
{
  protected:
    void SetUp() override
    {
        FrobiskCoefs::SetUp();
        mState = std::make_unique<Frobisk::SFrobiskState>();
        // The same rate is passed as both rate arguments, with empty seeds.
        Frobisk::ResetFrobiskState(*mState, 44100.0f, 44100.0f, {});
    }
    float Read(Frobisk::EShaper shaper, float x) const
    {
        return mState->mShaperLookup[shaper].Lookup(mState->mShaperTable[shaper], x);
    }
    std::unique_ptr<Frobisk::SFrobiskState> mState;
};

TEST_F(FrobiskShapers, NegativeDrivesReverseTheRangeAndStillReadTheStageGain)
{
    // The second and third stages' drives are negative: their lookups run over a reversed input range.
    EXPECT_GT(mState->mShaperLookup[Frobisk::kShaperQ2].mInputMinimum,
              mState->mShaperLookup[Frobisk::kShaperQ2].mInputMaximum);
    EXPECT_GT(mState->mShaperLookup[Frobisk::kShaperQ3].mInputMinimum,
              mState->mShaperLookup[Frobisk::kShaperQ3].mInputMaximum);
    // The value at the offset is removed, so silence reads (nearly) nothing.
    EXPECT_NEAR(Read(Frobisk::kShaperQ2, 0.0f), 0.0f, 1e-8f);
    EXPECT_NEAR(Read(Frobisk::kShaperQ3, 0.0f), 0.0f, 1e-8f);

    // The step for central differences around zero, which estimate each shaper's small-signal
    // slope.
    const float h = 1e-4f;
    // Small-signal gains -10^(16/20) and G3 = (1 - exp(-2 pi 1400 / 176400)) (-10^(23/20)).
    const double g3 = (1.0 - std::exp(-cTwoPi * 1400.0 / 176400.0)) * -std::pow(10.0, 23.0 / 20.0);
    EXPECT_NEAR((Read(Frobisk::kShaperQ2, h) - Read(Frobisk::kShaperQ2, -h)) / (2 * h),
                -std::pow(10.0, 16.0 / 20.0), 0.1);
    EXPECT_NEAR((Read(Frobisk::kShaperQ3, h) - Read(Frobisk::kShaperQ3, -h)) / (2 * h), g3, 0.05);
    EXPECT_NEAR((Read(Frobisk::kShaperQ1, h) - Read(Frobisk::kShaperQ1, -h)) / (2 * h), 1.0, 1e-3);

    // Far outside the range the position is clamped: the second stage saturates near -+0.16 (inverting).
    for (float x : {1.0f, 100.0f, 1e30f})
    {
        // Inputs from 1 to 1e30 all read about -0.16, and their negatives read about +0.16, so the
        // clamp holds even at extreme magnitudes.
        EXPECT_NEAR(Read(Frobisk::kShaperQ2, x), -0.16f, 0.01f) << x;
        EXPECT_NEAR(Read(Frobisk::kShaperQ2, -x), 0.16f, 0.01f) << x;
    }
    // Falling through the whole range.
    for (float x = -0.1f; x < 0.1f; x += 0.001f)
        EXPECT_GE(Read(Frobisk::kShaperQ2, x), Read(Frobisk::kShaperQ2, x + 0.001f)) << x;
}

TEST_F(FrobiskShapers, TheThirdLoopIsAOnePoleAt1400HzWithTheStageGain)
{
    const double p3 = std::exp(-cTwoPi * 1400.0 / 176400.0);
    // The inner cast rounds (1 - p3) to float before the decibel gain multiplies it, which
    // reproduces the rounding of the float g3 in FrobiskPlain's Model.
    EXPECT_FLOAT_EQ(mState->mG3,
                    static_cast<float>(static_cast<float>(1.0 - p3) * -std::pow(10.0, 23.0 / 20.0)));
    // The loop coefficient is -p3 / G3, so that multiplying the shaper's output by it gives the
    // pole's feedback.
    EXPECT_FLOAT_EQ(mState->mK3, -static_cast<float>(p3) / mState->mG3);
    // 44.1 kHz runs 4x oversampled.
    EXPECT_EQ(mState->mFrame.mOversampleFactor, 4);
}
} // namespace
