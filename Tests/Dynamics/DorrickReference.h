#pragma once
// The compressor written plainly, one block of 16 samples at a time and one stage after another in the order
// of the signal path, for comparison with the process function (which interleaves the stages of consecutive
// blocks). It keeps its own running ramps in the state block it is given. Model runs it on packets, state and
// OTA stage set up from the numbers in DorrickNumbers.h.
#include "DorrickNumbers.h"
#include "DorrickRig.h"
#include "Dorrick_AlgContext.h"

#include "QVR_Finite.h"
#include "QVR_Flush.h"

#include <cmath>

namespace DorrickTest::Reference
{
using namespace Dorrick;

inline float Smooth(float v, float target, float c)
{
    return QVR::Flush(v + (target - v) * c);
}

/** y = b0 x + b1 x1 - k y1 over n samples in place. */
inline void FirstOrder(float* x, int n, const SDorrickFirstOrder& f, float& y1, float& x1)
{
    for (int k = 0; k < n; ++k)
    {
        const float y = QVR::Flush(f.mB0 * x[k] + f.mB1 * x1 - f.mK * y1);
        x1 = x[k];
        y1 = y;
        x[k] = y;
    }
}

/** Shelf and OTA curve over n samples in place (exact silence stays exact). */
inline void ShelfAndCurve(float* x, int n, SDorrickState& s, const SDorrickFilters& f,
                          const DorrickNumbers::OtaStage& ota)
{
    FirstOrder(x, n, f.mShelf, s.mShelfY1, s.mShelfX1);
    for (int k = 0; k < n; ++k)
        x[k] = x[k] == 0.0f ? 0.0f : ota(x[k]);
}

/** One block of 16 samples; meters in the order 'mtLO', 'mtLI', 'mtRO', 'mtRI', 'Cmp0'. */
inline void ProcessBlock(const SDorrickSustain& sustain, const SDorrickFilters& f, const SDorrickGain& gain,
                         int32_t bypass, SDorrickUpDownState& ud, SDorrickState& s,
                         const DorrickNumbers::OtaStage& ota, const float* in, float* out, float* meters)
{
    constexpr int B = cBlockLength;
    const float c = s.mLevel.mCoef;
    // a. per-block smoothing
    s.mLevel.mValue = Smooth(s.mLevel.mValue, gain.mLevel, c);
    s.mInputGain.mValue = Smooth(s.mInputGain.mValue, gain.mInputGain, c);
    s.mOutputGain.mValue = Smooth(s.mOutputGain.mValue, gain.mOutputGain, c);
    s.mOTAGain.mValue = Smooth(s.mOTAGain.mValue, sustain.mOTAGain, c);

    // b, c. trim and input meter (non-finite samples are silence)
    float dry[B], t[B];
    for (int k = 0; k < B; ++k)
    {
        dry[k] = QVR::FiniteOrZero(in[k]);
        t[k] = dry[k] * s.mInputGain.mValue;
        meters[kMeterInputLeft] = std::fmax(meters[kMeterInputLeft], std::fabs(t[k]));
    }
    // d. 40 Hz high-pass
    FirstOrder(t, B, f.mHighPass40, s.mHighPass40Y1, s.mHighPass40X1);
    // e. oversampled OTA stage
    float o[B];
    float over[4 * B];
    if (f.mOversampling == 4)
    {
        ud.m4x.mUpState.ProcessUp(t, over, &ud.m4x.mUpCoefs);
        ShelfAndCurve(over, 4 * B, s, f, ota);
        ud.m4x.mDownState.ProcessDown(over, o, &ud.m4x.mDownCoefs);
    }
    else if (f.mOversampling == 2)
    {
        ud.m2x.mUpState.ProcessUp(t, over, &ud.m2x.mUpCoefs);
        ShelfAndCurve(over, 2 * B, s, f, ota);
        ud.m2x.mDownState.ProcessDown(over, o, &ud.m2x.mDownCoefs);
    }
    else
    {
        for (int k = 0; k < B; ++k)
            o[k] = t[k];
        ShelfAndCurve(o, B, s, f, ota);
    }
    // f. gain cell and detector
    float minGain = 1.0f;
    for (int k = 0; k < B; ++k)
    {
        const float x = o[k] * s.mOTAGain.mValue;
        const float m = std::exp2(-s.mReduction);
        const float y = QVR::Flush(f.mLowPassA * (x * m) - f.mLowPassB * s.mLowPassY1);
        s.mLowPassY1 = y;
        o[k] = y;
        const float j = 8.0f * (std::fabs(y + sustain.mHalfThreshold) - sustain.mThreshold);
        const float knee = j > 0.5f ? j - 0.25f : (j < 0.0f ? 0.0f : j * j);
        const float e = s.mEnvelope;
        s.mEnvelope =
            QVR::Flush(knee > e ? knee + (e - knee) * sustain.mAttack : knee + (e - knee) * sustain.mRelease);
        s.mReduction = 250.0f * s.mEnvelope;
        minGain = std::fmin(minGain, m);
    }
    // g. gain-reduction meter
    meters[kMeterGainReduction] = 1.0f - minGain;
    // h. 50 Hz high-pass, level and output trim, held within +-24 dBFS
    FirstOrder(o, B, f.mHighPass50, s.mHighPass50Y1, s.mHighPass50X1);
    // i. mix ramp from the newly smoothed dry weight, 1/17 of the way from the last ramp's end per sample
    s.mDry = Smooth(s.mDry, 1.0f - gain.mMix, s.mDryCoef);
    const float r = (s.mDry - s.mDryRampEnd) / 17.0f;
    // j. bypass ramp from where the last one ended to the smoothed bypass weight
    s.mBypassValue = Smooth(s.mBypassValue, bypass != 0 ? 1.0f : 0.0f, s.mBypassCoef);
    const float d = (s.mBypassValue - s.mBypassRamp) / 16.0f;
    for (int k = 0; k < B; ++k)
    {
        const float wet =
            std::fmin(std::fmax(o[k] * s.mLevel.mValue * s.mOutputGain.mValue, -15.84893f), 15.84893f);
        const float weight = s.mDry + static_cast<float>(k) * r;
        const float mixed = (1.0f - weight) * wet + weight * dry[k];
        out[k] = (1.0f - s.mBypassRamp) * mixed + s.mBypassRamp * dry[k];
        s.mBypassRamp += d;
        // k. output meter
        meters[kMeterOutputLeft] = std::fmax(meters[kMeterOutputLeft], std::fabs(out[k]));
    }
    s.mDryRampEnd = s.mDry + 16.0f * r;
}

/** The reference with its own packets, state, samplers and OTA stage, all from the written-out numbers. */
class Model
{
  public:
    Model(float fs, const DorrickTest::Settings& settings) : mRate(fs)
    {
        Set(settings);
        mFilters = DorrickNumbers::Filters(fs);
        DorrickNumbers::ResetState(mState, fs, mSustain.mOTAGain, mGain);
        DorrickNumbers::ResetUpDown(mUpDown, fs);
    }
    void Set(const DorrickTest::Settings& settings)
    {
        mSustain = DorrickNumbers::Sustain(settings.sustain, mRate);
        const auto& g = settings.gain;
        mGain = DorrickNumbers::Gain(g.mLevel, g.mInputTrim, g.mOutputTrim, g.mMix, g.mLine);
        mBypass = settings.bypass ? 1 : 0;
    }
    void Block(const float* in, float* out, float* meters)
    {
        ProcessBlock(mSustain, mFilters, mGain, mBypass, mUpDown, mState, mOta, in, out, meters);
    }

  private:
    float mRate;
    SDorrickSustain mSustain{};
    SDorrickGain mGain{};
    SDorrickFilters mFilters{};
    int32_t mBypass = 0;
    SDorrickState mState{};
    SDorrickUpDownState mUpDown{};
    DorrickNumbers::OtaStage mOta;
};
} // namespace DorrickTest::Reference
