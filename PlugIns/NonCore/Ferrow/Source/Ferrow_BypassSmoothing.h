#pragma once

#include <cstdint>

#include "QVR_Flush.h"

namespace Ferrow
{
/** Bypass cross-fade state: smoothed bypass value, its smoothing coefficient, the last ramp's end. */
struct SSmoothBypassState
{
    float mSmoothed;
    float mCoefficient;
    float mRampEnd;
};
static_assert(sizeof(SSmoothBypassState) == 12, "the bypass state is embedded in model state blocks");

/**
 * Adds the dry input, weighted by the bypass value, onto outputs that already hold the processed signal,
 * for one block of Block samples. The smoothed value moves toward bypass (0 or 1) by the coefficient and is
 * flushed; the gain then ramps linearly from it by (smoothed - previous ramp end) / Block per sample.
 * channelMode 0: in0 -> out0, in1 -> out1; 1: in0 -> out0 and out1; 2: in0 -> out0; other modes add
 * nothing and end the ramp at the smoothed value.
 */
template <int Block>
void ProcessBypassSmoothingPreserveTailEnd(const float* const* inputs, float* const* outputs,
                                           SSmoothBypassState& state, int32_t bypass,
                                           int32_t channelMode) noexcept
{
    static_assert(Block > 0, "a block has samples");
    const float s =
        QVR::Flush(state.mSmoothed + (static_cast<float>(bypass) - state.mSmoothed) * state.mCoefficient);
    state.mSmoothed = s;
    const float d = (s - state.mRampEnd) * (1.0f / static_cast<float>(Block));

    const float* in0 = inputs[0];
    float* out0 = outputs[0];
    float g = s;
    switch (channelMode)
    {
    case 0:
    {
        const float* in1 = inputs[1];
        float* out1 = outputs[1];
        for (int i = 0; i < Block; ++i)
        {
            out0[i] += in0[i] * g;
            out1[i] += in1[i] * g;
            g += d;
        }
        break;
    }
    case 1:
    {
        float* out1 = outputs[1];
        for (int i = 0; i < Block; ++i)
        {
            out0[i] += in0[i] * g;
            out1[i] += in0[i] * g;
            g += d;
        }
        break;
    }
    case 2:
        for (int i = 0; i < Block; ++i)
        {
            out0[i] += in0[i] * g;
            g += d;
        }
        break;
    default:
        break;
    }
    state.mRampEnd = g;
}

extern template void ProcessBypassSmoothingPreserveTailEnd<16>(const float* const*, float* const*,
                                                               SSmoothBypassState&, int32_t,
                                                               int32_t) noexcept;
} // namespace Ferrow
