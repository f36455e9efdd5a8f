#pragma once
/**
 * The real-time frame every distortion model runs in. [real-time thread]
 *
 * Per block of B samples (16, 32 or 64 by rate family):
 *   raw input (the family's input rule: a non-finite sample is silence) -> input trim (the value the
 *   previous block's smoothing left) -> input meter -> the model's base-rate input stages -> up-sampling by
 *   64 / B -> the model's circuit on 64 samples -> down-sampling -> the model's base-rate output stages ->
 *   dry/wet crossfade with the trimmed input -> output trim -> bypass crossfade with the raw input -> output
 *   meter.
 * Both crossfade weights are smoothed once per block and ramped across it from the new smoothed value with
 * the slope (value - last ramp end) / (B + 1).
 *
 * A host buffer that ends inside a block leaves the block open; the next call finishes it. The per-block
 * work runs when a block begins, and a part of a block runs through the one-sample forms of the
 * resamplers, so the output does not depend on how the host splits the audio.
 *
 * A model M supplies:
 *   M::Context, a record whose fields are mCommon (fields 0 to 4), mState (its private state, holding the
 *     frame's block as mFrame), mUpDown (the up/down-sampler field) and mMeters (the meter slots);
 *   M::cBlockLength (B);
 *   bool M::HasPackets(const Context&): every packet field is there;
 *   void M::BeginBlock(Context&): the per-block smoothing, which moves mFrame's two trims;
 *   void M::InputStages(Context&, const float* in, float* out, int32_t position, int32_t count): count
 *     samples at the base rate, the first being sample `position` of the block;
 *   void M::Circuit(Context&, const float* in, float* out, int32_t offset, int32_t count): count samples
 *     at the oversampled rate, the first being sample `offset` of the 64-sample block; in and out may be
 *     the same buffer;
 *   void M::OutputStages(Context&, const float* in, float* out, int32_t position, int32_t count): the same.
 */
#include "Distortion_AlgContext.h"

#include "Ferrow_UpDownBlock.h"
#include "QVR_Finite.h"
#include "QVR_Flush.h"

#include <cmath>
#include <cstring>

namespace Distortion
{
namespace FrameDetail
{
/** Raises a host meter slot to the larger of its value and a peak. */
inline void RaiseMeter(float* const* meters, int32_t slot, float peak) noexcept
{
    if (meters != nullptr && meters[slot] != nullptr && peak > *meters[slot])
        *meters[slot] = peak;
}

/** The once-per-block smoothing step of a crossfade weight. */
inline void StepCrossfade(SCrossfade& fade, float target) noexcept
{
    fade.mValue = QVR::Flush(fade.mValue + (target - fade.mValue) * fade.mStep);
}

/** Slope of the block's ramp: it starts at the smoothed value and keeps the direction from the last end. */
template <int B> inline float RampSlope(const SCrossfade& fade) noexcept
{
    return (fade.mValue - fade.mRampEnd) / static_cast<float>(B + 1);
}

/** Up-sampling, the circuit and down-sampling of `count` base-rate samples from `position` in the block. */
template <class M>
void Shell(typename M::Context& c, const float* in, float* out, int32_t position, int32_t count) noexcept
{
    constexpr int32_t B = M::cBlockLength;
    constexpr int F = cOversampledBlock / B;
    if constexpr (F == 1)
    {
        M::Circuit(c, in, out, position, count);
    }
    else
    {
        auto& ud = *static_cast<Ferrow::SUpDownBlock<B, F>*>(c.mUpDown);
        Ferrow::ProcessOversampled(ud, in, out, count,
                                   [&c, position](float* x, int32_t n)
                                   { M::Circuit(c, x, x, F * position, n); });
    }
}

/** Work done once when a block begins, before its first sample. */
template <class M> void BeginBlock(typename M::Context& c) noexcept
{
    SFrameState& f = c.mState->mFrame;
    f.mBlockInputTrim = f.mInputTrim; // the trim this block applies is the one the previous block left
    M::BeginBlock(c);
    StepCrossfade(f.mDry, *c.mCommon.mDryWeight);
    StepCrossfade(f.mBypass, *c.mCommon.mMasterBypass != 0 ? 1.0f : 0.0f);
}

/** `count` samples of the open block, from `position` in it. in and out may be the same buffer. */
template <class M>
void ProcessPart(typename M::Context& c, const float* in, float* out, int32_t position,
                 int32_t count) noexcept
{
    constexpr int32_t B = M::cBlockLength;
    // An empty part does nothing: the model is never handed buffers that no stage has written.
    if (count <= 0)
        return;
    SFrameState& f = c.mState->mFrame;

    float raw[B], trimmed[B], wet[B];
    const float inputTrim = f.mBlockInputTrim;
    float peakIn = 0.0f;
    for (int32_t k = 0; k < count; ++k)
    {
        raw[k] = QVR::FiniteOrZero(in[k]); // silence for a non-finite sample, absurd ones held at the limit
        trimmed[k] = raw[k] * inputTrim;
        peakIn = std::fmax(peakIn, std::fabs(trimmed[k]));
    }
    RaiseMeter(c.mMeters, kMeterInput, peakIn);

    float prepared[B], processed[B];
    M::InputStages(c, trimmed, prepared, position, count);
    Shell<M>(c, prepared, processed, position, count);
    M::OutputStages(c, processed, wet, position, count);

    const float dry = f.mDry.mValue, drySlope = RampSlope<B>(f.mDry);
    const float bypass = f.mBypass.mValue, bypassSlope = RampSlope<B>(f.mBypass);
    const float outputTrim = f.mOutputTrim;
    float peakOut = 0.0f;
    for (int32_t k = 0; k < count; ++k)
    {
        const auto index = static_cast<float>(position + k);
        const float g = dry + index * drySlope;
        float y = ((1.0f - g) * wet[k] + g * trimmed[k]) * outputTrim;
        const float h = bypass + index * bypassSlope;
        y = (1.0f - h) * y + h * raw[k];
        out[k] = y;
        peakOut = std::fmax(peakOut, std::fabs(y));
    }
    RaiseMeter(c.mMeters, kMeterOutput, peakOut);
}

/** Work done when a block is complete: each ramp's end is where the ramp would reach at sample B. */
template <class M> void EndBlock(typename M::Context& c) noexcept
{
    constexpr int32_t B = M::cBlockLength;
    SFrameState& f = c.mState->mFrame;
    f.mDry.mRampEnd = f.mDry.mValue + static_cast<float>(B) * RampSlope<B>(f.mDry);
    f.mBypass.mRampEnd = f.mBypass.mValue + static_cast<float>(B) * RampSlope<B>(f.mBypass);
}

template <class M> bool IsComplete(const typename M::Context& c) noexcept
{
    constexpr int32_t B = M::cBlockLength;
    const SCommonFields& io = c.mCommon;
    return io.mInputs != nullptr && io.mOutputs != nullptr && io.mBufferLength != nullptr &&
           io.mMasterBypass != nullptr && io.mDryWeight != nullptr && io.mInputs[0] != nullptr &&
           io.mOutputs[0] != nullptr && c.mState != nullptr &&
           (B == cOversampledBlock || c.mUpDown != nullptr) && M::HasPackets(c);
}

template <class M> void ProcessInstance(typename M::Context& c) noexcept
{
    constexpr int32_t B = M::cBlockLength;
    static_assert(B == 16 || B == 32 || B == 64, "the rate families have blocks of 16, 32 and 64 samples");
    if (!IsComplete<M>(c))
        return;
    const int32_t n = *c.mCommon.mBufferLength;
    const float* in = c.mCommon.mInputs[0];
    float* out = c.mCommon.mOutputs[0];
    SFrameState& f = c.mState->mFrame;

    // A state set up for another rate family would run the resamplers past this component's blocks: the
    // input passes unchanged and nothing else is touched.
    if (f.mOversampleFactor != cOversampledBlock / B)
    {
        for (int32_t i = 0; i < n; ++i)
            out[i] = QVR::FiniteOrZero(in[i]);
        return;
    }

    int32_t position = f.mPosition >= 0 && f.mPosition < B ? f.mPosition : 0;
    for (int32_t offset = 0; offset < n;)
    {
        if (position == 0)
            BeginBlock<M>(c);
        const int32_t count = B - position < n - offset ? B - position : n - offset;
        ProcessPart<M>(c, in + offset, out + offset, position, count);
        offset += count;
        position += count;
        if (position == B)
        {
            EndBlock<M>(c);
            position = 0;
        }
    }
    f.mPosition = position;
}
} // namespace FrameDetail

/**
 * The native process function of model M's component: processes every context record from `first` up to
 * `end`, in order.
 */
template <class M> void ProcessFunction(typename M::Context* const* first, const void* end) noexcept
{
    if (first == nullptr || end == nullptr)
        return;
    for (typename M::Context* const* it = first; static_cast<const void*>(it) < end; ++it)
        if (*it != nullptr)
            FrameDetail::ProcessInstance<M>(**it);
}
} // namespace Distortion
