#pragma once
/**
 * The processing frame the modulation models share: the walk over instances and blocks, the per-block
 * render, the crossfade towards the dry signal by mix and then by master bypass, and the channel modes.
 *
 * A model plugs in through a small class (see SFrameModel below for the members it provides); the frame
 * does everything else:
 *  - reads the buffer length and the mix and bypass targets once per call;
 *  - copies each stretch of input before the render (host buffers may be shared between input and
 *    output), taking a non-finite sample as silence;
 *  - walks the host buffer in the model's blocks of N samples. A host buffer that ends inside a block leaves
 *    the block open and the next call finishes it: per-block work runs only at a block's first sample and
 *    the crossfade ramps are computed from the stored frame values, so the output is the same, bit for
 *    bit, whatever the host's buffer lengths;
 *  - after the render, fades each output sample towards its dry input by the mix ramp, then by the
 *    bypass ramp.
 *
 * Crossfade of one block (s smoothed value, k coefficient, e the last ramp's end, t the target):
 * s <- s + (t - s) k, flushed (and set to t once within 1e-6 of it); d = (s - e) / (N + 1); sample i uses g =
 * s + i d in y <- (1 - g) y + g x; at the block's end e <- s + N d. A target of 0 leaves the render, 1 gives
 * the dry input.
 *
 * [real-time thread] everything here except the set-up helpers marked [main thread].
 */
#include "QVR_Finite.h"
#include "QVR_Flush.h"

#include <cstdint>
#include <type_traits>

namespace Modulation
{
/** Channel modes (the rule that maps stem formats to them is Delay::ChannelModeForStems). */
enum EChannelMode : int32_t
{
    kChannelModeStereo = 0,       ///< two inputs, two outputs
    kChannelModeMonoToStereo = 1, ///< one input, two outputs
    kChannelModeMono = 2,         ///< one input, one output
};

/** The six frame values each model keeps, in this order, in its private state. */
struct SFrameValues
{
    float mBypassValue;   ///< smoothed bypass
    float mBypassCoef;    ///< its per-block coefficient k
    float mBypassRampEnd; ///< where the last block's bypass ramp ended
    float mMixValue;      ///< smoothed 1 - Mix
    float mMixCoef;
    float mMixRampEnd;
};
static_assert(sizeof(SFrameValues) == 24 && std::is_standard_layout_v<SFrameValues>,
              "the frame values are six consecutive floats of a model's state");

/** The fields every modulation context record starts with (field index = host port); a model's record
    holds them as its first member, mFrame, followed by its own packets and state. */
struct SFrameContext
{
    float** mInputs;        ///< 0: one buffer per input channel
    float** mOutputs;       ///< 1: one buffer per output channel
    int32_t* mBufferLength; ///< 2: samples in this call
    int32_t* mMasterBypass; ///< 3: 0 off, 1 on
    float* mMix;            ///< 4: 1 - Mix
};

// [main thread]
/** The crossfade coefficient k = 2 (1 - c), c = 0.1^(1 / (0.04 blockRate)): a 0.04 s smoothing at
    `blockRate` blocks per second. */
float CrossfadeCoefficient(float blockRate) noexcept;

// [main thread]
/** Starts both crossfades settled on the given bypass (0 or 1) and 1 - Mix, so processing starts at the
    current settings without a fade. */
void ResetFrameValues(SFrameValues& frame, int32_t bypass, float oneMinusMix, float blockRate) noexcept;

/** Magnitude a render input is limited to: far above any audio level, low enough that no model's gains
    can carry a finite input past the float range. The dry path is not limited. */
inline constexpr float cRenderInputLimit = 1.0e12f;

/** One block's linear ramp of a crossfade: gain s + i d at sample i of the block. */
struct SRamp
{
    float mStart;
    float mStep;
};

/** A smoothed value this close to its target takes the target. */
inline constexpr float cSettledDistance = 1.0e-6f;

/**
 * Per-block step of one crossfade: smooths towards the target and returns the block's ramp. A value within
 * cSettledDistance of its target takes it: the one-pole alone stalls a few units in the last place short of
 * 1 in float, and a settled bypass or Mix of 0 % must give the dry input exactly.
 */
template <int N> inline SRamp BeginRamp(float& value, float coef, float rampEnd, float target) noexcept
{
    float s = value + (target - value) * coef;
    if (s - target < cSettledDistance && target - s < cSettledDistance)
        s = target;
    value = QVR::Flush(s);
    return {value, (value - rampEnd) * (1.0f / static_cast<float>(N + 1))};
}

/** The ramp of a block already begun (its smoothed value stored, its ramp end not yet moved). */
template <int N> inline SRamp OpenRamp(float value, float rampEnd) noexcept
{
    return {value, (value - rampEnd) * (1.0f / static_cast<float>(N + 1))};
}

/** Where a ramp ends after a whole block of N samples; an end within cSettledDistance of the ramp's start
    is the start (rounding would otherwise keep the end stepping around a settled value for ever). */
template <int N> inline float RampEnd(const SRamp& ramp) noexcept
{
    const float end = ramp.mStart + static_cast<float>(N) * ramp.mStep;
    return end - ramp.mStart < cSettledDistance && ramp.mStart - end < cSettledDistance ? ramp.mStart : end;
}

/** y <- (1 - g) y + g x for samples [from, from + count) of a block, g = s + (from + i) d. */
inline void CrossfadeStretch(float* __restrict y, const float* __restrict x, SRamp ramp, int32_t from,
                             int32_t count) noexcept
{
    for (int32_t i = 0; i < count; ++i)
    {
        const float g = ramp.mStart + static_cast<float>(from + i) * ramp.mStep;
        y[i] = (1.0f - g) * y[i] + g * x[i];
    }
}

/**
 * What a model hands the frame (a sketch; the frame uses these members by name):
 *
 *   static constexpr int32_t cBlock;           // N: 16, 32 or 64 samples
 *   static constexpr bool cStereoRenderInMono; // renders a stereo pair even in mode 2 (the frame
 *                                              // writes their average to the single output)
 *   int32_t Mode() const;                      // channel mode of this instance in this call
 *   SFrameValues& Frame();
 *   Integer& BlockPosition();                  // samples of the open block already done, 0 .. N - 1
 *                                              // (any integer type kept in the state)
 *   void BeginBlock();                         // per-block work, before the block's first sample
 *   void Render(const float* in0, const float* in1, float* out0, float* out1,
 *               int32_t from, int32_t count);  // wet samples [from, from + count) of the block;
 *                                              // in1 = in0 unless stereo, out1 null in mono
 *   void EndBlock();                           // after the block's last sample
 */
struct SFrameModel;

/** The finite, limited render input of a stretch; the dry copy takes non-finite samples as silence only. */
inline void CopyInput(const float* in, float* dry, float* render, int32_t count) noexcept
{
    for (int32_t i = 0; i < count; ++i)
    {
        const float x = QVR::FiniteOrZero(in[i]);
        dry[i] = x;
        render[i] =
            x > cRenderInputLimit ? cRenderInputLimit : (x < -cRenderInputLimit ? -cRenderInputLimit : x);
    }
}

/** Whether a context's common fields can be processed in the given mode. */
inline bool IsComplete(const SFrameContext& c, int32_t mode) noexcept
{
    if (c.mInputs == nullptr || c.mOutputs == nullptr || c.mBufferLength == nullptr ||
        c.mMasterBypass == nullptr || c.mMix == nullptr || c.mInputs[0] == nullptr ||
        c.mOutputs[0] == nullptr)
        return false;
    if (mode == kChannelModeStereo && c.mInputs[1] == nullptr)
        return false;
    if (mode != kChannelModeMono && c.mOutputs[1] == nullptr)
        return false;
    return true;
}

/**
 * Runs one instance through one host call: the frame around the model's render. `c` is the context's
 * common part; the model reads its own packets and state.
 */
template <class Model> void ProcessFrame(const SFrameContext& c, Model& model) noexcept
{
    constexpr int32_t N = Model::cBlock;
    const int32_t mode = model.Mode();
    if (!IsComplete(c, mode))
        return;
    const int32_t length = *c.mBufferLength;
    if (length <= 0)
        return;

    const float mixTarget = *c.mMix;
    const float bypassTarget = *c.mMasterBypass != 0 ? 1.0f : 0.0f;
    SFrameValues& f = model.Frame();
    auto& position = model.BlockPosition();
    if (position < 0 || position >= N)
        position = 0;

    const bool stereoIn = mode == kChannelModeStereo;
    const bool stereoOut = mode != kChannelModeMono;
    SRamp mix = OpenRamp<N>(f.mMixValue, f.mMixRampEnd);
    SRamp bypass = OpenRamp<N>(f.mBypassValue, f.mBypassRampEnd);

    for (int32_t offset = 0; offset < length;)
    {
        if (position == 0)
        {
            model.BeginBlock();
            mix = BeginRamp<N>(f.mMixValue, f.mMixCoef, f.mMixRampEnd, mixTarget);
            bypass = BeginRamp<N>(f.mBypassValue, f.mBypassCoef, f.mBypassRampEnd, bypassTarget);
        }
        const int32_t from = position;
        const int32_t count = N - from < length - offset ? N - from : length - offset;

        float dry0[N], dry1[N], in0[N], in1[N];
        CopyInput(c.mInputs[0] + offset, dry0, in0, count);
        if (stereoIn)
            CopyInput(c.mInputs[1] + offset, dry1, in1, count);
        const float* x1 = stereoIn ? dry1 : dry0; // the dry signal of the second output

        float* out0 = c.mOutputs[0] + offset;
        float* out1 = stereoOut ? c.mOutputs[1] + offset : nullptr;
        if constexpr (Model::cStereoRenderInMono)
        {
            if (!stereoOut)
            {
                float left[N], right[N];
                model.Render(in0, in0, left, right, from, count);
                for (int32_t i = 0; i < count; ++i)
                    out0[i] = 0.5f * (left[i] + right[i]);
            }
            else
                model.Render(in0, stereoIn ? in1 : in0, out0, out1, from, count);
        }
        else
            model.Render(in0, stereoIn ? in1 : in0, out0, out1, from, count);

        CrossfadeStretch(out0, dry0, mix, from, count);
        CrossfadeStretch(out0, dry0, bypass, from, count);
        if (stereoOut)
        {
            CrossfadeStretch(out1, x1, mix, from, count);
            CrossfadeStretch(out1, x1, bypass, from, count);
        }

        offset += count;
        position = static_cast<std::remove_reference_t<decltype(position)>>(from + count);
        if (from + count == N)
        {
            f.mMixRampEnd = RampEnd<N>(mix);
            f.mBypassRampEnd = RampEnd<N>(bypass);
            model.EndBlock();
            position = 0;
        }
    }
}

/** Runs every context from begin up to end through ProcessFrame, with a model made by makeModel(context)
    (contexts without their packet or state are passed over). */
template <class Context, class MakeModel>
void ProcessInstances(Context* const* begin, const void* end, MakeModel makeModel) noexcept
{
    if (begin == nullptr || end == nullptr)
        return;
    for (Context* const* it = begin; it < static_cast<Context* const*>(end); ++it)
    {
        if (*it == nullptr)
            continue;
        Context& context = **it;
        if (context.mState == nullptr || context.mCoefs == nullptr)
            continue;
        auto model = makeModel(context);
        ProcessFrame(context.mFrame, model);
    }
}
} // namespace Modulation
