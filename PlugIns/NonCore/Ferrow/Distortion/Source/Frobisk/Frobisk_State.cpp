/*
 * Builds the fuzz's state block for a new stream. The whole block is zeroed first, so filter
 * memories, loop memories and reserved words start at zero, and later steps set only non-zero
 * values. It then designs the one-pole and high-pass sections, some at the host rate and some at
 * the oversampled rate of the rate family, fills the three shaper tables from soft-clipper curves,
 * and starts every smoothed value and its working copy at the seeds.
 */
#include "Frobisk_State.h"

#include "Distortion_FirstOrder.h"
#include "Distortion_Rates.h"
#include "Ferrow_WaveShaper.h"
#include "LUT_SoftClippers.h"

#include <cmath>
#include <cstring>

namespace Frobisk
{
namespace
{
constexpr double cPi = 3.14159265358979323846;

// Returns m <- k x - p m with P = exp(-2 pi corner / rate), k = (1 - P) gain and p = -P, so the DC
// gain is k / (1 - P) = gain. For example, 4 Hz at 48 kHz gives P ≈ 0.99948 and k ≈ 0.00073 for
// gain 1.4.
SOnePole DesignOnePole(double corner, double rate, double gain)
{
    // At or above half the rate the section becomes a plain gain with no feedback.
    if (rate / 2.0 <= corner)
        return {static_cast<float>(gain), 0.0f, 0.0f};
    const double pole = std::exp(-2.0 * cPi * corner / rate);
    return {static_cast<float>((1.0 - pole) * gain), static_cast<float>(-pole), 0.0f};
}

/** A shaper computes gain (C(drive x + offset) - C(offset)) from the curve C over minimum .. maximum. */
void SetShaper(SFrobiskState& s, EShaper shaper, const float* curve, float minimum, float maximum,
               float offset, float drive, float gain)
{
    Ferrow::SetWaveShaperTable(&s.mShaperLookup[shaper], s.mShaperTable[shaper], curve, minimum, maximum,
                               offset, true, drive, gain, cShaperPoints);
}
} // namespace

void ResetFrobiskState(SFrobiskState& s, float sampleRate, float categoryRate, const SFrobiskSeeds& seeds)
{
    std::memset(&s, 0, sizeof(s));
    const Distortion::SRateFamily family = Distortion::RateFamily(sampleRate);
    const double fs = sampleRate;
    // Sections used inside the oversampled circuit are designed at this rate, while the input,
    // output and envelope sections use fs.
    const double rate = fs * family.mOversampleFactor;
    s.mFrame.mOversampleFactor = family.mOversampleFactor;

    s.mInputHighPass = Distortion::MakeHighPass(5.0, fs);
    s.mOutputHighPass = Distortion::MakeHighPass(4.0, fs);
    s.mEnvelope = DesignOnePole(4.0, fs, 1.4);
    s.mBiasLowPass = DesignOnePole(6.0, rate, cQ2DynamicBiasAmount);
    s.mBiasHighPass = Distortion::MakeHighPass(2.0, rate);
    s.mThirdLowPass = DesignOnePole(35.0, rate, cQ3DiodeCapGain);
    s.mFirstOutputHighPass = Distortion::MakeHighPass(10.0, rate);
    s.mThirdInputHighPass = Distortion::MakeHighPass(28.0, rate);

    // The third stage's loop: a one-pole low-pass at 1400 Hz with the stage's gain, its shaper inside.
    const double p3 = std::exp(-2.0 * cPi * 1400.0 / rate);
    float g3 = 1.0f;
    // Below half the rate, the loop keeps forward gain (1 - P) times the stage gain and stores the
    // feedback divided by that gain. For example, at 96 kHz P ≈ 0.9124, so g3 ≈ 0.0876. Otherwise
    // the loop has unit forward gain and no feedback.
    if (1400.0 < rate / 2.0)
    {
        g3 = static_cast<float>(1.0 - p3);
        s.mG3 = static_cast<float>(g3 * cQ3Gain);
        s.mK3 = -static_cast<float>(p3) / s.mG3;
    }
    else
    {
        s.mG3 = static_cast<float>(g3 * cQ3Gain);
        s.mK3 = 0.0f;
    }

    // Each shaper's small-signal gain is its stage's gain; the second and third saturate near +-0.16.
    // A negative drive turns the lookup's input range around; the lookup clamps the position either way.
    SetShaper(s, kShaperQ1, LUT::gSoftClipper16p0.data(), LUT::cSoftClipper16p0MinInput,
              LUT::cSoftClipper16p0MaxInput, 0.0f, 1.0f, 1.0f);
    // The offset term subtracts C(offset), so zero input still gives zero output even though the
    // curve is read around 0.02.
    SetShaper(s, kShaperQ2, LUT::gSoftClipper2p0.data(), LUT::cSoftClipper2p0MinInput,
              LUT::cSoftClipper2p0MaxInput, 0.02f, static_cast<float>(cQ2Gain / 0.16), 0.16f);
    // This reads mG3, so it has to come after the loop set-up above.
    SetShaper(s, kShaperQ3, LUT::gSoftClipper2p0.data(), LUT::cSoftClipper2p0MinInput,
              LUT::cSoftClipper2p0MaxInput, 0.1f, static_cast<float>(s.mG3 / 0.16), 0.16f);

    // The step depends on the host rate and on the block length of the family that the category
    // rate picks, not the host rate's family.
    const float r =
        Distortion::SmoothingStep(sampleRate, Distortion::RateFamily(categoryRate).mBlockLength, 0.04f);
    const float toneRate = Distortion::ClampedSmoothingStep(r);
    SFrobiskTone& tone = s.mTone;
    tone.mB0 = {seeds.mTone.mB0, toneRate};
    tone.mB1 = {seeds.mTone.mB1, toneRate};
    tone.mB2 = {seeds.mTone.mB2, toneRate};
    tone.mA1 = {seeds.mTone.mA1, toneRate};
    tone.mA2 = {seeds.mTone.mA2, toneRate};
    // The working coefficients start at the seeds so that the first blocks do not glide up from
    // zero.
    tone.mWorkingB0 = seeds.mTone.mB0;
    tone.mWorkingB1 = seeds.mTone.mB1;
    tone.mWorkingB2 = seeds.mTone.mB2;
    tone.mWorkingA1 = seeds.mTone.mA1;
    tone.mWorkingA2 = seeds.mTone.mA2;

    s.mLevel = {seeds.mVolume.mLevel, r};
    s.mInputGain = {seeds.mVolume.mInputGain, r};
    s.mOutputGain = {seeds.mVolume.mOutputGain, r};
    s.mSustainGain = {seeds.mDrive.mSustainGain, r};
    s.mWorkingLevel = seeds.mVolume.mLevel;
    s.mFrame.mInputTrim = seeds.mVolume.mInputGain;
    s.mFrame.mOutputTrim = seeds.mVolume.mOutputGain;
    s.mWorkingSustainGain = seeds.mDrive.mSustainGain;

    const float bypass = static_cast<float>(seeds.mBypass);
    // Current and target values both start at the seed, so no crossfade runs at start-up; these
    // two glide at twice the step of the other values.
    s.mFrame.mBypass = {bypass, 2.0f * r, bypass};
    s.mFrame.mDry = {seeds.mDryWeight, 2.0f * r, seeds.mDryWeight};
}
} // namespace Frobisk
