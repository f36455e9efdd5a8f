/*
 * Turns the tape-loop echo's real parameter values into the two coefficient records the process
 * function reads. ComputeCoefsMisc sends the trims, mix, feedback, record level, wow and hiss
 * through pot tapers and fixed gains, designs the settle-detector low-pass and stamps both serial
 * numbers from the caller's counters. ComputeCoefsHeadTilt maps the "Tilt" value through its
 * tapers to eleven peaking sections, four first-order sections, one one-pole section and the comb
 * amount. CopyMiscSeed keeps the part of a misc record that a new state block starts from. The
 * tapers must be filled before any of these run.
 */
#include "Omdrel_CoefsCompute.h"

#include "Omdrel_Design.h"
#include "Omdrel_Tapers.h"

#include "QVR_2ndOrderEQCoefs.h"

#include <cmath>

namespace Omdrel
{
namespace
{
constexpr double cPi = 3.14159265358979323846;
constexpr double cInstrumentToLine = 0.31622776601683794; // -10 dB in
constexpr double cLineToInstrument = 3.1622776601683795;  // +10 dB out
constexpr float cWowSamplesPerUnit = 42460.0f;

/** A peaking section through the family's designer (output scale 1, no quantisation). */
SOmdrelEQCoefs Peaking(double sampleRate, double frequency, float gainDB, double q)
{
    // Only the five coefficients are kept; the design's other outputs are dropped.
    QVR_2ndOrderEQCoefs<float> design{};
    design.SetCoefficients(sampleRate, frequency, static_cast<double>(gainDB), q,
                           QVR_2ndOrderEQCoefs<float>::ePeaking, 1.0, 0.0, false, 1, 1);
    return {design.mA1, design.mA2, design.mB0, design.mB1, design.mB2};
}
} // namespace

SOmdrelCoefsMisc ComputeCoefsMisc(const SOmdrelMiscValues& v, float sampleRate, int32_t blockLength,
                                  SOmdrelSerials& serials)
{
    SOmdrelCoefsMisc r{};
    // With line level on, a trim of 1 gives 0.3162 going in and 3.1623 coming out, so the two
    // trims cancel across the effect; with it off, the trims pass unchanged.
    r.mInputGain = v.mLineLevel ? static_cast<float>(v.mInputTrim * cInstrumentToLine) : v.mInputTrim;
    r.mOutputGain = v.mLineLevel ? static_cast<float>(v.mOutputTrim * cLineToInstrument) : v.mOutputTrim;

    // Mix: the pot's resistance as a fraction of its 100k travel sets an equal-power angle.
    const double p = gOmdrelMixTaper.Lookup(v.mMix * 0.1f);
    // Rounding p * 1e-5 to float before scaling fixes the angle to float precision. For example, a
    // taper value of 50000 gives phi = pi/4, so dry = 0.7071 and wet = 0.7071 * 2.1 = 1.4849.
    const double phi = static_cast<double>(static_cast<float>(p * static_cast<double>(1e-5f))) * (cPi / 2.0);
    r.mWetGain = static_cast<float>(std::sin(phi)) * 2.1f;
    r.mDryGain = static_cast<float>(std::cos(phi));

    // The feedback taper is read like the mix one: its value times 1e-5 is the fraction of the
    // 100k travel.
    r.mFeedback = static_cast<float>(gOmdrelFeedbackTaper.Lookup(v.mFeedback * 0.1f)) * 1e-5f;
    r.mRecordLevel = static_cast<float>(gOmdrelRecLevel.Lookup(v.mRecordLevel * 0.1f) * 0.5);
    // Default wow 0.0035 gives 0.0035 * 42460 * 2 = 297.22 samples of depth.
    r.mWowDepth = v.mWowFlutter * cWowSamplesPerUnit * 2.0f;
    // The hiss falls as the tilt rises: tilt 0 gives 1.3, the default 7 gives 0.74 and 10 gives
    // 0.5.
    r.mHissGain = (v.mTapeHiss && !v.mMasterBypass) ? v.mHeadTilt * -0.1f * 0.8f + 1.3f : 0.0f;

    // The settle detector follows the delay about five times more slowly while the delay is expanded.
    const double settleCutoff = v.mExpanded ? 3.84 : 19.2;
    const double a1 = BilinearA1(settleCutoff, sampleRate);
    r.mSettleA1 = static_cast<float>(a1);
    // b0 = b1 = (1 + a1)/2 makes the DC gain (b0 + b1)/(1 + a1) exactly 1, so the detector settles
    // on the delay value itself.
    r.mSettleB0 = r.mSettleB1 = static_cast<float>((1.0 + a1) / 2.0);

    // The counter is raised before it is stored, so the first record carries 1.
    r.mSerialA = ++serials.mMiscCount;
    r.mExpanded = v.mExpanded ? 1 : 0;
    r.mSampleRate = sampleRate;
    r.mDelaySamples = v.mDelay * sampleRate;
    // The delay is truncated to whole samples first. For example, 0.375 s at 48 kHz is 18000
    // samples, and with a 16-sample block that leaves 17984.
    r.mDelayLessBlock = static_cast<int32_t>(r.mDelaySamples) - blockLength;
    r.mSerialB = ++serials.mDelayCount;
    return r;
}

SOmdrelCoefsHeadTilt ComputeCoefsHeadTilt(float headTilt, float sampleRate)
{
    // The knob's 0..10 becomes a 0..1 key, which every taper in this function is read with.
    const float m = headTilt * 0.1f;
    const double key = m;
    const float h = static_cast<float>(gOmdrelHeadTilt.Lookup(key));
    const float V = 1.0f - h;
    const double fs = sampleRate;
    // From tilt 5 up, the 890 Hz and 1310 Hz sections are given 0 dB gain.
    const bool upperHalf = m >= 0.5f;

    SOmdrelCoefsHeadTilt r{};
    r.mEQ[kEQ70] = Peaking(fs, 70.0, 1.8f + V, 1.2);
    r.mEQ[kEQ270] = Peaking(fs, 270.0, 1.11f * V + 0.8f, 1.8);
    r.mEQ[kEQ490] = Peaking(fs, 490.0, static_cast<float>(gOmdrelAzim2BellDB.Lookup(key)), 2.2);
    r.mEQ[kEQ180] = Peaking(fs, 180.0, -0.55f * V - 2.5f, 1.6);
    r.mEQ[kEQ410] = Peaking(fs, 410.0, -1.555f * V - 1.0f, 2.5);
    r.mEQ[kEQ590] = Peaking(fs, 590.0, -0.555f * V - 0.5f, 2.5);
    r.mEQ[kEQ890] = Peaking(fs, 890.0, upperHalf ? 0.0f : -0.45f * V, 2.2);
    r.mEQ[kEQ1310] = Peaking(fs, 1310.0, upperHalf ? 0.0f : -0.6f * V, 2.2);
    r.mEQ[kEQ714] = Peaking(fs, 714.0, V, 2.2);
    r.mEQ[kEQTapeTreble] = Peaking(fs, gOmdrelTapeTrebleFreq.Lookup(key), 3.4f * h - 0.15f, 0.6);
    r.mEQ[kEQPreEmphasis] = Peaking(fs, 6000.0, static_cast<float>(gOmdrelVqPreDB.Lookup(key)), 1.0);

    r.mOutputLowPass1 = FirstOrderLowPass(gOmdrelFeedLPCutoff.Lookup(key), fs);
    r.mOutputOnePole = ExponentialOnePole(gOmdrelOutCutoff.Lookup(key), fs);
    r.mFeedbackLowPass = FirstOrderLowPass(gOmdrelVqFeedCutoff.Lookup(key), fs);
    r.mOutputLowPass2 = FirstOrderLowPass(gOmdrelVqOutCutoff.Lookup(key), fs);
    // An h of 0 puts the feedback high-pass at 101 Hz, and each 0.5 of h lowers it by 30 Hz.
    r.mFeedbackHighPass = FirstOrderHighPass(101.0f - 60.0f * h, fs);
    r.mCombAmount = static_cast<float>(gOmdrelCombAmt.Lookup(key));
    return r;
}

void CopyMiscSeed(const SOmdrelCoefsMisc& record, SOmdrelCoefsMisc& seed)
{
    seed.mInputGain = record.mInputGain;
    seed.mOutputGain = record.mOutputGain;
    seed.mWetGain = record.mWetGain;
    seed.mDryGain = record.mDryGain;
    seed.mFeedback = record.mFeedback;
    seed.mRecordLevel = record.mRecordLevel;
    seed.mSettleA1 = record.mSettleA1;
    seed.mSettleB0 = record.mSettleB0;
    seed.mSettleB1 = record.mSettleB1;
}
} // namespace Omdrel
