#pragma once
/** How a sample rate fixes a distortion model's block length, oversampling and smoothing. [any thread] */
#include "Ferrow_Smoothing.h"

#include <cstdint>

namespace Distortion
{
/** Block length, oversampling factor and up/down-sampler field size of a sample rate's family. */
struct SRateFamily
{
    int32_t mBlockLength;      ///< 16, 32, 64
    int32_t mOversampleFactor; ///< 4, 2, 1: every block is lifted to 64 samples
    uint32_t mUpDownBytes;     ///< 360, 200, 120
};

/** The rate truncated to an integer; 0 for a rate that is not a positive number. */
inline int32_t TruncatedRate(float sampleRate) noexcept
{
    if (!(sampleRate > 0.0f)) // also NaN
        return 0;
    return sampleRate >= 2.0e9f ? INT32_MAX : static_cast<int32_t>(sampleRate);
}

/** By the truncated rate r: up to 51000, 51001 .. 102000, above. */
inline SRateFamily RateFamily(float sampleRate) noexcept
{
    const int32_t r = TruncatedRate(sampleRate);
    if (r <= 51000)
        return {16, 4, 360};
    if (r <= 102000)
        return {32, 2, 200};
    return {64, 1, 120};
}

/** The block-rate smoothing step q = 1 - c, c from Ferrow::SetSmoothingCoeffs(rate / block, time). */
inline float SmoothingStep(float sampleRate, int32_t blockLength, float time) noexcept
{
    float c = 0.0f, oneMinusC = 0.0f;
    Ferrow::SetSmoothingCoeffs(c, oneMinusC, sampleRate / static_cast<float>(blockLength), time);
    return oneMinusC;
}

/** q held to (0, 1]: min(q, 1) when q > 0, else 1. */
inline float ClampedSmoothingStep(float q) noexcept
{
    return q > 0.0f ? (q < 1.0f ? q : 1.0f) : 1.0f;
}
} // namespace Distortion
