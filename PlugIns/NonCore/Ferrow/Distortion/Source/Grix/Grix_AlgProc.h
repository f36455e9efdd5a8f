#pragma once
/**
 * The op-amp distortion's native process functions (both model types). [real-time thread]
 *
 * Per block (the category frame, Distortion_Frame.h, does the trims, crossfades, meters and resampling):
 *   SmoothParameters: the tone, shelf and compensation sections, level, ratio, drive, input gain, stability
 *     gain (at half its value for the first blocks after a reset) and the trims glide once per block.
 *   Per base-rate sample (InputStages): envelope of |t|; its gain-table column (input-index curve); the
 *     feed-to-ground, compensation and output gains, each gliding per sample; input gain; input high-pass;
 *     the envelope's slope added.
 *   DoGrix at the oversampled rate: the input minus two feedbacks of the inner state L (L itself times the
 *     compensation gain, and L through the compensation section and the feedback shelf times the
 *     feed-to-ground gain) drives L, a 2.5 Hz low-pass; the op-amp curve of (stability gain x L); the
 * clipper; the tone low-pass. The gains of oversampled sample n are those of base-rate sample n / 4. Per
 * base-rate sample (OutputStages): output gain, 7.5 and 8.5 Hz high-passes, output low-pass, level.
 */
#include "Grix_AlgContext.h"

namespace Grix
{
/** Model hooks of the category frame for the component of block length B (16, 32, 64). */
template <int B> struct SGrixModel
{
    using Context = SGrix_Alg_Context;
    static constexpr int32_t cBlockLength = B;

    static bool HasPackets(const Context& c) noexcept
    {
        return c.mCoefs != nullptr && c.mGainTable != nullptr;
    }
    static void BeginBlock(Context& c) noexcept;
    static void InputStages(Context& c, const float* in, float* out, int32_t position,
                            int32_t count) noexcept;
    static void Circuit(Context& c, const float* in, float* out, int32_t offset, int32_t count) noexcept;
    static void OutputStages(Context& c, const float* in, float* out, int32_t position,
                             int32_t count) noexcept;
};

/** One smoothing step of every per-block value. */
void SmoothParameters(SGrixState& state, const SGrixCoefs& coefs) noexcept;

/** The circuit on `count` oversampled samples from sample `offset` of the 64-sample block; out may be in. */
void DoGrix(SGrixState& state, const float* in, float* out, int32_t offset, int32_t count) noexcept;

/** The native process function of the component with blocks of B samples. */
template <int B, int V>
void Grix_AlgorithmProcessFunction(SGrix_Alg_Context* const* first, const void* end) noexcept;

extern template void Grix_AlgorithmProcessFunction<16, 0>(SGrix_Alg_Context* const*, const void*) noexcept;
extern template void Grix_AlgorithmProcessFunction<32, 0>(SGrix_Alg_Context* const*, const void*) noexcept;
extern template void Grix_AlgorithmProcessFunction<64, 0>(SGrix_Alg_Context* const*, const void*) noexcept;
} // namespace Grix
