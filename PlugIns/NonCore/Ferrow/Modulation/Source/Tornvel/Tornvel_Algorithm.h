#pragma once
/**
 * The rotary speaker's native process functions. [real-time thread]
 *
 * Signal flow per sample: input x gain -> crossover (two one-poles at 800 Hz): the low part feeds the drum,
 * the rest the horn through its resonance (three one-poles in a negative feedback loop) and a 3500 Hz
 * low-pass. Each rotor's signal runs into a 128-sample line read by two doppler taps that the rotor's phase
 * moves through the sine table; the horn turns one way, the drum the other, each speeding up and slowing
 * down towards its target with its own times. Two microphones hear the same taps with the amplitude
 * modulation at two different angles. Balance weighs horn against drum once per block.
 */
#include "Tornvel_Coefs.h"

namespace Tornvel
{
/**
 * Processes every context from begin up to end: `Inputs` and `Outputs` are 1 and 1 (mono: mic 1 + half of
 * mic 2), 2 and 2 (stereo: the averaged input, left mic 1, right mic 2) or 1 and 2 (mono to stereo).
 * `Block` is 16 at every rate. Host buffers of any length are processed; a buffer that ends inside a block
 * leaves it open for the next call.
 */
template <int Inputs, int Outputs, int Block>
void Tornvel_AlgorithmProcessFunction(STornvelAlg_Context* const* begin, const void* end) noexcept;

/** The same, in the form the host registers (a typed range of contexts). */
template <int Inputs, int Outputs, int Block>
void Tornvel_Process(STornvelAlg_Context* const* begin, STornvelAlg_Context* const* end) noexcept
{
    Tornvel_AlgorithmProcessFunction<Inputs, Outputs, Block>(begin, end);
}

extern template void Tornvel_AlgorithmProcessFunction<1, 1, 16>(STornvelAlg_Context* const*,
                                                                const void*) noexcept;
extern template void Tornvel_AlgorithmProcessFunction<2, 2, 16>(STornvelAlg_Context* const*,
                                                                const void*) noexcept;
extern template void Tornvel_AlgorithmProcessFunction<1, 2, 16>(STornvelAlg_Context* const*,
                                                                const void*) noexcept;
} // namespace Tornvel
