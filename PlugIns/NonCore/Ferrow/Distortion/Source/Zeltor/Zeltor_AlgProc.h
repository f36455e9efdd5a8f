#pragma once
/**
 * The overdrive/boost's native process functions. [real-time thread]
 *
 * Signal flow per block (the category frame, Distortion_Frame.h, does the trims, crossfades, meters and
 * resampling):
 *   SmoothParameters -> input high-pass (InputStages) -> up to 64 samples ->
 *   DoZeltorDistortion: input shaper -> 10 Hz DC blocker -> gain stage (820 Hz shelf times G) -> feedback
 *   loop (u = v - m, J = S3(u), m <- kJ J - kG m) summed with the branch shelf's shaped copy (S2) -> tone
 *   section (treble and bass shelves in the boost, the tone-stack biquad in the overdrive) ->
 *   down to the block -> 8 Hz high-pass and level, held within the output stage's swing (OutputStages).
 * Both deliverables run this code; the model type kept in the state picks the tone section.
 */
#include "Zeltor_AlgContext.h"

namespace Zeltor
{
/** Moves every smoothed coefficient toward the packet once per block (the tone section of the state's
    model type only) and updates the working values, the frame's trims included. */
void SmoothParameters(SZeltor_Alg_Context* context) noexcept;

/** The circuit on `count` (up to 64) samples at the circuit's rate; out may be in (each sample is read
    before it is written). */
void DoZeltorDistortion(SZeltorState& state, const float* in, float* out, int32_t count) noexcept;

/** Model hooks of the category frame for the component of block length B (16, 32, 64). */
template <int B> struct SZeltorModel
{
    using Context = SZeltor_Alg_Context;
    static constexpr int32_t cBlockLength = B;

    static bool HasPackets(const Context& c) noexcept { return c.mCoefs != nullptr; }
    static void BeginBlock(Context& c) noexcept { SmoothParameters(&c); }
    /** The input high-pass. */
    static void InputStages(Context& c, const float* in, float* out, int32_t position,
                            int32_t count) noexcept;
    static void Circuit(Context& c, const float* in, float* out, int32_t offset, int32_t count) noexcept;
    /** The output high-pass and level, held so that the output trim leaves it below +24 dBFS. */
    static void OutputStages(Context& c, const float* in, float* out, int32_t position,
                             int32_t count) noexcept;
};

/** The native process function of the component with blocks of B samples. */
template <int B, int V>
void Zeltor_AlgorithmProcessFunction(SZeltor_Alg_Context* const* first, const void* end) noexcept;

extern template void Zeltor_AlgorithmProcessFunction<16, 0>(SZeltor_Alg_Context* const*,
                                                            const void*) noexcept;
extern template void Zeltor_AlgorithmProcessFunction<32, 0>(SZeltor_Alg_Context* const*,
                                                            const void*) noexcept;
extern template void Zeltor_AlgorithmProcessFunction<64, 0>(SZeltor_Alg_Context* const*,
                                                            const void*) noexcept;
} // namespace Zeltor
