#pragma once
/**
 * The fuzz's native process functions. [real-time thread]
 *
 * Signal flow per block (the category frame, Distortion_Frame.h, does the trims, crossfades, meters and
 * resampling):
 *   5 Hz high-pass -> input envelope (half-waves above 0.1 pull the signal down, recovering at 4 Hz) ->
 *   first stage's input gain -> up to 64 samples ->
 *   DoFrobiskDistortion: three inverting transistor stages, each a soft clipper inside a one-pole feedback
 *   low-pass (the first biased, its output high-passed at 10 Hz and scaled by Sustain; the second with a
 *   slowly shifting bias; the third with a parallel 35 Hz low-passed path) -> tone stack with the output
 *   stage's gain ->
 *   down to the block -> 4 Hz high-pass -> level.
 */
#include "Frobisk_AlgContext.h"

namespace Frobisk
{
/** Model hooks of the category frame for the component of block length B (16, 32, 64). */
template <int B> struct SFrobiskModel
{
    using Context = SFrobisk_Alg_Context;
    static constexpr int32_t cBlockLength = B;

    static bool HasPackets(const Context& c) noexcept
    {
        return c.mVolume != nullptr && c.mTone != nullptr && c.mDrive != nullptr;
    }
    /** Smoothing of the tone, level, trims and sustain gain; takes over the drive packet for the block. */
    static void BeginBlock(Context& c) noexcept;
    /** Input high-pass, envelope bias and the first stage's input gain. */
    static void InputStages(Context& c, const float* in, float* out, int32_t position,
                            int32_t count) noexcept;
    static void Circuit(Context& c, const float* in, float* out, int32_t offset, int32_t count) noexcept;
    /** Output high-pass and level. */
    static void OutputStages(Context& c, const float* in, float* out, int32_t position,
                             int32_t count) noexcept;
};

/** The circuit on `count` (up to 64) oversampled samples; out may be in (each sample is read before it is
    written). */
void DoFrobiskDistortion(SFrobiskState& state, const float* in, float* out, int32_t count) noexcept;

/** The native process function of the component with blocks of B samples. */
template <int B, int V>
void Frobisk_AlgorithmProcessFunction(SFrobisk_Alg_Context* const* first, const void* end) noexcept;

extern template void Frobisk_AlgorithmProcessFunction<16, 0>(SFrobisk_Alg_Context* const*,
                                                             const void*) noexcept;
extern template void Frobisk_AlgorithmProcessFunction<32, 0>(SFrobisk_Alg_Context* const*,
                                                             const void*) noexcept;
extern template void Frobisk_AlgorithmProcessFunction<64, 0>(SFrobisk_Alg_Context* const*,
                                                             const void*) noexcept;
} // namespace Frobisk
