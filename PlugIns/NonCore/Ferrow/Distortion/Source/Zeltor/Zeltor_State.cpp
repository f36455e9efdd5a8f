/*
 * Builds a fresh overdrive/boost state block. It zeroes the whole block, picks the oversampling
 * factor from the host rate, designs the fixed high-passes and branch shelf, and starts every
 * smoothed coefficient, gain and working copy at the seed packet. It then fills the three shaper
 * tables with the model type's curve settings and derives the loop shaper's linear stretch around
 * 0 from the finished loop table, so that step must come after the tables. Fields the type does
 * not use stay zero.
 */
#include "Zeltor_State.h"

#include "LUT_ZeltorDiodes.h"

#include "Distortion_FirstOrder.h"
#include "Distortion_Rates.h"
#include "Ferrow_WaveShaper.h"
#include "LUT_SoftClippers.h"

#include <cmath>
#include <cstring>

namespace Zeltor
{
namespace
{
/** The branch shelf of the overdrive: -4.5 dB below 820 Hz. */
constexpr double cBranchShelfGain = 0.5956621435290104;

// Only b0, b1 and a1 of the design are used; a0 is stored as 1 and both memories start at 0.
SFixedSection MakeLowShelf(double frequency, double rate, double gain)
{
    const Distortion::SFirstOrderDesign d = Distortion::LowShelfDesign(frequency, rate, gain);
    return {static_cast<float>(d.b0), static_cast<float>(d.b1), 1.0f, static_cast<float>(d.a1), 0.0f, 0.0f};
}

SSmoothedSection MakeSmoothedSection(float b0, float b1, float a1, float rate)
{
    return {{b0, rate}, {b1, rate}, {a1, rate}, b0, b1, 1.0f, a1, 0.0f, 0.0f};
}

/** A shaper: curve C over -2 .. 2, reading gain (C(drive x + offset) - C(offset)). */
struct SShaperSetting
{
    const float* curve;
    float offset, drive, gain;
};

void SetShaper(SZeltorState& s, EShaper shaper, const SShaperSetting& setting)
{
    Ferrow::SetWaveShaperTable(&s.mShaperLookup[shaper], s.mShaperTable[shaper], setting.curve, -2.0f, 2.0f,
                               setting.offset, true, setting.drive, setting.gain, cShaperPoints);
    // Reading the finished table at 0 gives the residue that every later read subtracts.
    s.mShaperZero[shaper] = s.mShaperLookup[shaper].Lookup(s.mShaperTable[shaper], 0.0f);
}
/** The loop shaper's interval around 0 and the slope of its line (Zeltor_State.h). */
void SetLoopLinearPart(SZeltorState& s)
{
    const QVR_FastInterpolatedTableLookup<float, float>& lookup = s.mShaperLookup[kShaperLoop];
    const float* table = s.mShaperTable[kShaperLoop];
    // Example: if the scale were 255.75 with origin -2, zero is 511.5, index is 511, and the
    // interval runs from about -0.00196 to 0.00196.
    const double scale = lookup.mIndexScale, origin = lookup.mInputMinimum;
    const double zero = -origin * scale; // table position of the input 0
    const double index = std::floor(zero);
    // The negated test also rejects NaN; on return the three values stay at the zero the reset
    // wrote.
    if (!(index >= 0.0 && index < cShaperPoints - 1))
        return; // 0 lies outside the table: no line, every read goes through the table
    const auto i = static_cast<int32_t>(index);
    s.mLoopLinearLow = static_cast<float>(index / scale + origin);
    s.mLoopLinearHigh = static_cast<float>((index + 1.0) / scale + origin);
    // Scale times one table step is the output change per unit of input across that interval.
    s.mLoopLinearSlope = static_cast<float>(scale * (static_cast<double>(table[i + 1]) - table[i]));
}
} // namespace

void ResetZeltorState(Distortion::EDistortionModelType type, SZeltorState& s, float sampleRate,
                      float categoryRate, const SZeltorSeeds& seeds)
{
    static_assert(LUT::cSoftClipper16p0MinInput == -2.0f && LUT::cSoftClipper2p0MaxInput == 2.0f &&
                      LUT::cZeltorDiodesMinInput == -2.0f && LUT::cZeltorDiodesMaxInput == 2.0f,
                  "every shaper curve spans -2 .. 2");
    const bool boost = type == Distortion::eDistortionModelType_Lumtane;
    // Everything not written below, including every filter memory, the loop memory and the other
    // type's sections, stays zero.
    std::memset(&s, 0, sizeof(s));
    s.mModelType = type;

    const Distortion::SRateFamily family = Distortion::RateFamily(sampleRate);
    const double fs = sampleRate;
    // The DC blocker and the branch shelf run at this oversampled rate; the input and output
    // high-passes run at the host rate.
    const double rate = fs * family.mOversampleFactor;
    s.mFrame.mOversampleFactor = family.mOversampleFactor;

    // The step comes from the host rate and the block length of the family the category rate
    // chose; the clamped step smooths the coefficients, and twice the raw step sets the bypass and
    // dry glides.
    const float r =
        Distortion::SmoothingStep(sampleRate, Distortion::RateFamily(categoryRate).mBlockLength, 0.04f);
    const float rho = Distortion::ClampedSmoothingStep(r);

    s.mDCBlocker = Distortion::MakeHighPass(10.0, rate);
    s.mOutputHighPass = Distortion::MakeHighPass(8.0, fs);

    const SZeltorCoefs& c = seeds.mCoefs;
    SToneFilter& tone = s.mTone;
    tone.mB0 = {c.mToneB0, rho};
    tone.mB1 = {c.mToneB1, rho};
    tone.mB2 = {c.mToneB2, rho};
    tone.mA1 = {c.mToneA1, rho};
    tone.mA2 = {c.mToneA2, rho};
    // The working copies equal the targets, so the filter starts at the seed coefficients.
    tone.mWorkingB0 = c.mToneB0;
    tone.mWorkingB1 = c.mToneB1;
    tone.mWorkingB2 = c.mToneB2;
    tone.mWorkingA1 = c.mToneA1;
    tone.mWorkingA2 = c.mToneA2;

    s.mLoopInputCoef = {c.mLoopInputCoef, rho};
    s.mLoopMemoryCoef = {c.mLoopMemoryCoef, rho};
    s.mWorkingLoopInputCoef = c.mLoopInputCoef;
    s.mWorkingLoopMemoryCoef = c.mLoopMemoryCoef;

    s.mGainStage = MakeSmoothedSection(c.mGainStageB0, c.mGainStageB1, c.mGainStageA1, rho);

    s.mLevel = {c.mLevel, rho};
    s.mInputGain = {c.mInputGain, rho};
    s.mOutputGain = {c.mOutputGain, rho};
    s.mWorkingLevel = c.mLevel;
    s.mFrame.mInputTrim = c.mInputGain;
    s.mFrame.mOutputTrim = c.mOutputGain;

    s.mInputHighPass = Distortion::MakeHighPass(boost ? 12.0 : 18.0, fs);
    // The boost's branch passes the signal unchanged; the overdrive's is 4.5 dB down below 820 Hz.
    s.mBranchShelf = boost ? MakeLowShelf(8.0, rate, 1.0) : MakeLowShelf(820.0, rate, cBranchShelfGain);

    // Only the boost has treble and bass shelves; for the overdrive they stay zero.
    if (boost)
    {
        s.mTrebleShelf = MakeSmoothedSection(c.mTrebleB0, c.mTrebleB1, c.mTrebleA1, rho);
        s.mBassShelf = MakeSmoothedSection(c.mBassB0, c.mBassB1, c.mBassA1, rho);
    }

    // The offsets make each stage clip asymmetrically; the value at the offset is removed so 0 reads 0.
    const SShaperSetting boostShapers[kNumShapers] = {{LUT::gSoftClipper16p0.data(), 0.1f, 1.0f, 1.0f},
                                                      {LUT::gSoftClipper2p0.data(), 0.2f, 5.0f, 0.2f},
                                                      {LUT::gSoftClipper2p0.data(), 0.1f, 2.7777777f, 0.36f}};
    const SShaperSetting overdriveShapers[kNumShapers] = {{LUT::gSoftClipper16p0.data(), -0.7f, 1.0f, 1.0f},
                                                          {LUT::gSoftClipper16p0.data(), -0.1f, 2.5f, 0.4f},
                                                          {LUT::gZeltorDiodes.data(), -0.07f, 12.5f, 0.08f}};
    // The settings arrays are indexed in EShaper order: input, direct, loop.
    for (int32_t shaper = 0; shaper < kNumShapers; ++shaper)
        SetShaper(s, static_cast<EShaper>(shaper), (boost ? boostShapers : overdriveShapers)[shaper]);
    SetLoopLinearPart(s);

    const float bypass = static_cast<float>(seeds.mBypass);
    s.mFrame.mBypass = {bypass, 2.0f * r, bypass};
    s.mFrame.mDry = {seeds.mDryWeight, 2.0f * r, seeds.mDryWeight};
}
} // namespace Zeltor
