/*
 * Turns the parameters' real values into the three coefficient records the process function reads,
 * with one function per record. Knob positions from 0 to 1 index the pot tapers, and the results
 * feed the designer's sections and the first-order sections built from SarnocE. Each compute
 * function also writes its own fields of `last`. Between them the three cover every field of
 * SSarnocLastCoefs, so `last` is complete only after each has run once.
 */
#include "Sarnoc_CoefsCompute.h"

#include "Sarnoc_Tapers.h"

#include "QVR_1PoleFilterCoefs.h"

#include <algorithm>
#include <cmath>

namespace Sarnoc
{
namespace
{
constexpr double cPi = 3.14159265358979323846;

/** A knob position: the parameter's value x 0.1 in single precision. */
double Knob(float value)
{
    return static_cast<double>(value * 0.1f);
}

/** The designer's second-order section (no quantisation, output scale 1). */
SSarnocBiquadCoefs Section(int32_t type, double frequency, double gainDB, double q, float sampleRate)
{
    SSarnocBiquadCoefs section{};
    section.SetCoefficients(sampleRate, frequency, gainDB, q, type, 1.0, 0.0, false, 1, 1);
    return section;
}

/** First-order low-pass at f: a1 = E(f), b0 = b1 = (1 + E)/2. */
SSarnocFirstOrderCoefs LowPass(double frequency, float sampleRate)
{
    const double e = SarnocE(frequency, sampleRate);
    const auto b = static_cast<float>((1.0 + e) / 2.0);
    // With y = b0 x + b1 x1 - a1 y1, the DC gain is (b0 + b1)/(1 + a1) = 1 for every e. At f =
    // fs/4, e = 0 and b0 = b1 = 0.5.
    return {static_cast<float>(e), b, b};
}

/** The delay on the normal scale (a quarter of it while expanded) and its knob position. */
struct SDelayKnob
{
    float mNormalDelay;
    double mKnob;
};
SDelayKnob DelayKnob(const SSarnocValues& values)
{
    // While expanded, the taper sees a quarter of the delay, so 1.04 s expanded reads the same
    // knob position as 0.26 s normal.
    const float normal = values.mExpanded ? values.mDelay * 0.25f : values.mDelay;
    return {normal, gSrnDelayToKnobSetting.Lookup(normal)};
}
} // namespace

double SarnocE(double frequency, double sampleRate)
{
    // Clamping f to fs/2 keeps w in 0..pi/2. The result then runs from -1 at f = 0, through 0 at f
    // = fs/4, to +1 at Nyquist.
    const double w = cPi * std::min(frequency, sampleRate / 2.0) / sampleRate;
    return -std::sin(cPi / 4.0 - w) / std::sin(cPi / 4.0 + w);
}

SSarnocCoefsMixGain ComputeCoefsMixGain(const SSarnocValues& v, float sampleRate, SSarnocLastCoefs& last)
{
    SSarnocCoefsMixGain r{};
    // The mix taper scaled by 0.0001 is a crossfade angle. Its sine and cosine give an equal-power
    // pair with wet² + dry² = 1, so an angle of 0.5 gives about 0.707 each.
    const auto angle = static_cast<float>(gSrnMixTaper.Lookup(Knob(v.mMix)) * 0.0001);
    r.mWetGain = static_cast<float>(std::sin(cPi / 2.0 * angle));
    r.mDryGain = static_cast<float>(std::cos(cPi / 2.0 * angle));
    // Line mode cuts the input trim by 1/sqrt(10) (about -10 dB) and raises the output trim by
    // sqrt(10) (about +10 dB). Instrument mode passes both trims unchanged.
    r.mInputGain = v.mLineLevel ? static_cast<float>(v.mInputTrim * 0.31622776601683794) : v.mInputTrim;
    r.mOutputGain = v.mLineLevel ? static_cast<float>(v.mOutputTrim * 3.1622776601683795) : v.mOutputTrim;

    const double level = Knob(v.mInputLevel);
    const double ohms = gSrnInLevelTaper.Lookup(level);
    r.mDivider = static_cast<float>((ohms + 21700.0) / 129000.0);
    // The input pot and a 27 pF capacitance make a one-pole low-pass.
    const double cutoff = std::min(24000.0, 1.0 / (2.0 * cPi * (ohms + 21700.0) * 2.7e-11));
    // The 24 kHz cap applies while ohms + 21700 is below about 245.6 kΩ. At ohms = 0 the RC
    // formula gives about 271.6 kHz, so 24 kHz is used.
    QVR_1PoleFilterCoefs<float> inputLowPass{};
    inputLowPass.SetCoefficients(sampleRate, 0, cutoff, 1.0, true, 0);
    r.mInputLowPassA1 = inputLowPass.mA1;
    r.mInputLowPassGain = inputLowPass.mB0;

    const auto leak = static_cast<float>(gSrnHPFGain.Lookup(level));
    r.mHighPassLeak = ((leak * leak) * leak) * leak;
    r.mDrive = static_cast<float>(gSrnDistortGain.Lookup(level));
    r.mInverseDrive = 1.0f / r.mDrive;
    r.mDelayOutputGain =
        static_cast<float>(gSrnDlyOutGain.Lookup(level) * gSrnDlyOutScaler.Lookup(DelayKnob(v).mKnob));

    last.mDivider = r.mDivider;
    last.mDrive = r.mDrive;
    last.mInverseDrive = r.mInverseDrive;
    last.mInputGain = r.mInputGain;
    last.mOutputGain = r.mOutputGain;
    last.mHighPassLeak = r.mHighPassLeak;
    last.mDelayOutputGain = r.mDelayOutputGain;
    last.mWetGain = r.mWetGain;
    last.mDryGain = r.mDryGain;
    return r;
}

SSarnocCoefsChorusNoise ComputeCoefsChorusNoise(const SSarnocValues& v, float sampleRate, int32_t blockLength,
                                                int32_t& packetCount, SSarnocLastCoefs& last)
{
    SSarnocCoefsChorusNoise r{};
    const double feedback = Knob(v.mFeedback);
    r.mFeedbackGain = static_cast<float>(gSrnFeedbackTaper.Lookup(feedback) * 0.0001);
    r.mFeedbackBell =
        Section(SSarnocBiquadCoefs::ePeaking, 600.0, gSrnFeedbackDip.Lookup(feedback), 0.6f, sampleRate);
    last.mFeedbackBell = r.mFeedbackBell;
    last.mFeedbackGain = r.mFeedbackGain;

    r.mSerial = ++packetCount;
    r.mLfoDepth = static_cast<float>(gSrnLFOTaper.Lookup(Knob(v.mDepth)) * 0.00001);
    // Blocks per second: 48000 Hz in blocks of 16 gives 3000, so the 0.7272 chorus rate advances
    // the phase by about 2.42e-4 per block.
    const float blockRate = (1.0f / static_cast<float>(blockLength)) * sampleRate;
    r.mBlockRate = blockRate;
    r.mLfoPhaseStep = (v.mVibrato ? 3.35 : 0.7272) / static_cast<double>(blockRate);
    r.mLfo.Set(0.0f, 1.0f, 255);

    // A low shelf: 15 w below 100 Hz, w at the top.
    const float level = v.mNoise && !v.mMasterBypass ? 5.62e-5f : 0.0f;
    const auto e = static_cast<float>(SarnocE(100.0, sampleRate));
    // The DC gain (b0 + b1)/(1 + a1) works out to 15·level, and the Nyquist gain (b0 - b1)/(1 -
    // a1) to level. With noise off or the master bypass on, level is 0, so both numerator
    // coefficients are zero.
    r.mNoiseFilter = {e, (14.0f * e + 16.0f) * 0.5f * level, (16.0f * e + 14.0f) * 0.5f * level};
    return r;
}

SSarnocCoefsDelayTime ComputeCoefsDelayTime(const SSarnocValues& v, float sampleRate, int32_t blockLength,
                                            SSarnocLastCoefs& last)
{
    SSarnocCoefsDelayTime r{};
    const float d = v.mDelay;
    const int32_t stages = v.mExpanded ? cSarnocExpandedStages : cSarnocStages;
    r.mStages = stages;
    const double k = DelayKnob(v).mKnob;
    const auto n = static_cast<float>(stages);
    // The clock is n/d stages per second plus the taper offset. 4096 stages over 0.26 s gives
    // about 15754, and the expanded 16384 over 1.04 s gives the same.
    const auto clock = static_cast<float>(static_cast<double>(n / d) + gSrnLFOOffset.Lookup(k));
    const float samples = d * sampleRate;
    const float period = sampleRate * n / clock;
    r.mLfoSpread = static_cast<float>(gSrnLFOSpread.Lookup(k));
    // Stages per sample are n over the delay in samples less one block. For example, 0.26 s at 48
    // kHz is 12480 samples, so 4096/(12480 - 16) ≈ 0.3286.
    r.mBaseClock = 1.0f / ((samples - static_cast<float>(blockLength)) / n);
    // Because n/period equals clock/fs, the depth is the offset clock per sample minus the base
    // clock.
    r.mClockDepth = n / period - r.mBaseClock;

    const auto cutoff = static_cast<float>(gSrnLPFCutoff.Lookup(k));
    const auto q = static_cast<float>(gSrnLPFQ.Lookup(k));
    const auto dip = static_cast<float>(gSrnBellDipGain.Lookup(k));
    const auto outCutoff = static_cast<float>(gSrnOutCutoff.Lookup(k));
    r.mLeakGain = static_cast<float>(gSrnLPFLeakGain.Lookup(k));
    r.mLowPass1 = Section(SSarnocBiquadCoefs::eLowPass, cutoff, 0.0, q, sampleRate);
    r.mLowPass2 = r.mLowPass1;
    r.mLowPass3 = Section(SSarnocBiquadCoefs::eLowPass, cutoff + 140.0, 0.0, q, sampleRate);
    r.mBell1500 = Section(SSarnocBiquadCoefs::ePeaking, 1500.0, dip, 0.7f, sampleRate);
    r.mOnePole = LowPass(cutoff, sampleRate);
    r.mOutputLowPass = LowPass(outCutoff, sampleRate);

    last.mLowPass1 = r.mLowPass1;
    last.mOnePole = r.mOnePole;
    last.mLowPass2 = r.mLowPass2;
    last.mLowPass3 = r.mLowPass3;
    last.mBell1500 = r.mBell1500;
    last.mOutputLowPass = r.mOutputLowPass;
    return r;
}
} // namespace Sarnoc
