#pragma once
// What every distortion model's test instance shares: the rate family, the up/down-sampler block set up for
// the rate, the meter slots, the common fields, and Render(), which feeds a signal through the process
// function in host buffers of a chosen length, each call on exactly-sized copies so AddressSanitizer sees any
// access past them. A model's rig adds its packets, state and context record.
#include "Distortion_AlgContext.h"
#include "Distortion_Rates.h"
#include "Ferrow_UpDownBlock.h"
#include "QVR_FastInterpolatedTableLookup.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace DistortionTest
{
class RigBase
{
  public:
    virtual ~RigBase() = default;

    /** One process call of n samples (in and out may be the same buffer). */
    virtual void Process(float* in, float* out, int32_t n) = 0;

    /** The whole signal in host buffers of `hostBuffer` samples. */
    std::vector<float> Render(const std::vector<float>& in, std::size_t hostBuffer = 512)
    {
        std::vector<float> out;
        out.reserve(in.size());
        for (std::size_t start = 0; start < in.size(); start += hostBuffer)
        {
            const std::size_t n = std::min(hostBuffer, in.size() - start);
            std::vector<float> part(in.begin() + static_cast<std::ptrdiff_t>(start),
                                    in.begin() + static_cast<std::ptrdiff_t>(start + n));
            std::vector<float> result(n);
            Process(part.data(), result.data(), static_cast<int32_t>(n));
            out.insert(out.end(), result.begin(), result.end());
        }
        return out;
    }

    float Rate() const { return mRate; }
    int32_t BlockLength() const { return mFamily.mBlockLength; }

    /** Meter slots: output, input. */
    float mMeters[2] = {};

  protected:
    explicit RigBase(float rate)
        : mRate(rate), mFamily(Distortion::RateFamily(rate)), mUpDown(mFamily.mUpDownBytes, 0)
    {
        Ferrow::InitUpDownBlock(mUpDown.data(), static_cast<int32_t>(rate));
        mMeterSlots[0] = &mMeters[0];
        mMeterSlots[1] = &mMeters[1];
    }

    /** Fields 0 to 4 for one call. */
    Distortion::SCommonFields Common(float** inputs, float** outputs, int32_t n)
    {
        mLength = n;
        return {inputs, outputs, &mLength, &mBypass, &mDryWeight};
    }

    /** Calls the process function of the component of this rate family with one context record. */
    template <class Context, class P16, class P32, class P64>
    void Run(Context& context, P16 process16, P32 process32, P64 process64)
    {
        Context* instances[1] = {&context};
        if (mFamily.mBlockLength == 16)
            process16(instances, instances + 1);
        else if (mFamily.mBlockLength == 32)
            process32(instances, instances + 1);
        else
            process64(instances, instances + 1);
    }

    float mRate;
    Distortion::SRateFamily mFamily;
    std::vector<uint8_t> mUpDown;
    float mDryWeight = 0.0f;
    int32_t mBypass = 0;
    int32_t mLength = 0;
    float* mMeterSlots[2] = {};
};

/** The flush rule as the plain reference circuits write it: a value within +-3e-20 becomes 0. */
inline float PlainFlush(float v)
{
    return (v >= -3e-20f && v <= 3e-20f) ? 0.0f : v;
}

/** A table read as the plain reference circuits write it: the position held to the table, then
    (1 - f) T[i] + f T[i + 1] (the last entry at the last position). */
inline float PlainRead(const QVR_FastInterpolatedTableLookup<float, float>& l, const float* table, float v)
{
    float p = (v - l.mInputMinimum) * l.mIndexScale;
    p = p > 0.0f ? p : 0.0f;
    p = p < l.mLastIndex ? p : l.mLastIndex;
    int i = static_cast<int>(p);
    i = i < l.mLastIndexInt ? i : l.mLastIndexInt - 1;
    const float f = p - static_cast<float>(i);
    return f * table[i + 1] + (1.0f - f) * table[i];
}
} // namespace DistortionTest
