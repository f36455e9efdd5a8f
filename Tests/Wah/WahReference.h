#pragma once
// The wah's process function written plainly, one step after the other in the model's own step order:
// the reference the optimised process function is compared with. Whole blocks of 16 samples only. It runs
// on a state and sampler block set up from the numbers in WahNumbers.h, with that header's shaper stage.
#include "Wah_AlgContext.h"
#include "WahNumbers.h"

#include "QVR_Finite.h"
#include "QVR_Flush.h"

#include <cstdint>

namespace WahReference
{
using QVR::Flush;

/** One block: trims, pedal model, mix, output trim and bypass, on the given state and up/down blocks. */
inline void ProcessBlock(const float* in, float* out, const Wah::SWahCoefs& c, const Wah::SWahMixGain& m,
                         int32_t bypass, Wah::SWahState& s, Wah::SWahUpDown& ud,
                         const WahNumbers::Shaper& shaper)
{
    constexpr int B = 16;
    // 1. Trims.
    s.mInputGain.mValue =
        Flush(s.mInputGain.mValue + (m.mInputGain - s.mInputGain.mValue) * s.mInputGain.mCoefficient);
    s.mInputGain.mWorking = s.mInputGain.mValue;
    s.mOutputGain.mValue =
        Flush(s.mOutputGain.mValue + (m.mOutputGain - s.mOutputGain.mValue) * s.mOutputGain.mCoefficient);
    s.mOutputGain.mWorking = s.mOutputGain.mValue;
    // 2. Trimmed input.
    float x[B], t[B];
    for (int i = 0; i < B; ++i)
    {
        x[i] = QVR::FiniteOrZero(in[i]);
        t[i] = x[i] * s.mInputGain.mValue;
    }

    // 3. The pedal model. State-variable filter, coefficients stepped per pair of samples.
    const float a = c.mSmoothing;
    float w[B];
    float b = s.mBand, l = s.mLow;
    for (int pair = 0; pair < B / 2; ++pair)
    {
        s.mFrequency1 = s.mFrequency1 + (c.mFrequency - s.mFrequency1) * a;
        s.mDamping1 = s.mDamping1 + (c.mDamping - s.mDamping1) * a;
        s.mLowPass1 = s.mLowPass1 + (c.mLowPass - s.mLowPass1) * a;
        s.mBandPass1 = s.mBandPass1 + (c.mBandPass - s.mBandPass1) * a;
        s.mHighPass1 = s.mHighPass1 + (c.mHighPass - s.mHighPass1) * a;
        s.mDamping2 = s.mDamping2 + (s.mDamping1 - s.mDamping2) * a;
        s.mLowPass2 = s.mLowPass2 + (s.mLowPass1 - s.mLowPass2) * a;
        s.mBandPass2 = s.mBandPass2 + (s.mBandPass1 - s.mBandPass2) * a;
        s.mHighPass2 = s.mHighPass2 + (s.mHighPass1 - s.mHighPass2) * a;
        s.mFrequency2 = s.mFrequency2 + (s.mFrequency1 - s.mFrequency2) * a;
        for (int j = 0; j < 2; ++j)
        {
            const int i = 2 * pair + j;
            const float hp = Flush(t[i] - l - s.mDamping2 * b);
            b = s.mFrequency2 * hp + b;
            l = s.mFrequency2 * b + l;
            w[i] = s.mLowPass2 * l + s.mBandPass2 * b + s.mHighPass2 * hp;
        }
    }
    s.mBand = b;
    s.mLow = l;

    // Up-sampling by 2: even then odd output per input, from the 8-sample history ring.
    float over[2 * B];
    for (int i = 0; i < B; ++i)
    {
        ud.mUpHistory[ud.mUpIndex] = w[i];
        const int newest = ud.mUpIndex;
        ud.mUpIndex = static_cast<int16_t>((ud.mUpIndex + 1) & 7);
        float even = 0.0f, odd = 0.0f;
        for (int k = 0; k < 8; ++k)
        {
            even += ud.mUpCoefs[k] * ud.mUpHistory[(newest - k) & 7];
            odd += ud.mUpCoefs[8 + k] * ud.mUpHistory[(newest - k) & 7];
        }
        over[2 * i] = even;
        over[2 * i + 1] = odd;
    }
    // Shaper.
    for (float& v : over)
        v = shaper(v);
    // Down-sampling by 2.
    float z[B];
    for (int i = 0; i < B; ++i)
    {
        ud.mDownEven[ud.mDownIndex] = over[2 * i];
        ud.mDownOdd[ud.mDownIndex] = over[2 * i + 1];
        const int newest = ud.mDownIndex;
        ud.mDownIndex = static_cast<int16_t>((ud.mDownIndex + 1) & 7);
        float acc = ud.mDownCoefs[0] * ud.mDownEven[newest] + ud.mDownCoefs[8] * ud.mDownOdd[newest];
        for (int k = 1; k < 8; ++k)
            acc += ud.mDownCoefs[k] * ud.mDownEven[(newest - k) & 7] +
                   ud.mDownCoefs[8 + k] * ud.mDownOdd[(newest - k) & 7];
        z[i] = acc;
    }
    // 25 Hz high-pass.
    for (int i = 0; i < B; ++i)
    {
        const float y =
            Flush(s.mHighPassB0 * z[i] + s.mHighPassB1 * s.mHighPassX1 - s.mHighPassK * s.mHighPassY1);
        s.mHighPassX1 = z[i];
        s.mHighPassY1 = y;
        z[i] = y;
    }
    // Output gain, two stages per pair.
    for (int pair = 0; pair < B / 2; ++pair)
    {
        s.mGain1 = s.mGain1 + (c.mGain - s.mGain1) * a;
        s.mGain2 = s.mGain2 + (s.mGain1 - s.mGain2) * a;
        out[2 * pair] = z[2 * pair] * s.mGain2;
        out[2 * pair + 1] = z[2 * pair + 1] * s.mGain2;
    }

    // 4. Mix against the trimmed input.
    s.mDry.mValue = Flush(s.mDry.mValue + (m.mDryWeight - s.mDry.mValue) * s.mDry.mCoefficient);
    const float dStep = (s.mDry.mValue - s.mDry.mRampEnd) / 17.0f;
    for (int i = 0; i < B; ++i)
    {
        const float wDry = s.mDry.mValue + static_cast<float>(i) * dStep;
        out[i] = (1.0f - wDry) * out[i] + wDry * t[i];
    }
    s.mDry.mRampEnd = s.mDry.mValue + 16.0f * dStep;
    // 5. Output trim.
    for (int i = 0; i < B; ++i)
        out[i] *= s.mOutputGain.mValue;
    // 6. Bypass against the untrimmed input.
    s.mBypass.mValue =
        Flush(s.mBypass.mValue + (static_cast<float>(bypass) - s.mBypass.mValue) * s.mBypass.mCoefficient);
    const float bStep = (s.mBypass.mValue - s.mBypass.mRampEnd) / 17.0f;
    for (int i = 0; i < B; ++i)
    {
        const float wBypass = s.mBypass.mValue + static_cast<float>(i) * bStep;
        out[i] = (1.0f - wBypass) * out[i] + wBypass * x[i];
    }
    s.mBypass.mRampEnd = s.mBypass.mValue + 16.0f * bStep;
}
} // namespace WahReference
