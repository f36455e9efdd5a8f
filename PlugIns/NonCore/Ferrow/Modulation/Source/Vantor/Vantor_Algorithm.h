#pragma once
/**
 * The chorus/vibrato's native process functions. [real-time thread]
 *
 * Per sample: an oscillator (a table over its phase, rounded triangle for chorus, sine for vibrato, then a
 * one-pole at 200 / rate) sweeps the read of a short delay line between the base delay and the base delay
 * plus the depth; the read is a four-point cubic, its level following the oscillator a little. The line is
 * fed the filtered sum of the inputs (two one-poles and an integrator pair) and written at falling positions,
 * with three guard cells after its end. A four-gain matrix mixes the dry inputs and the wet read onto the
 * outputs; gains and depth glide to their packets once per block.
 */
#include "Vantor_Coefs.h"

namespace Vantor
{
/**
 * Processes every context from begin up to end in blocks of N samples (16, 32, 64 by rate family); the
 * channel mode comes from each instance's state. Host buffers of any length are processed: a buffer that
 * ends inside a block leaves it open for the next call.
 */
template <int N, int Unused>
void Vantor_AlgorithmProcessFunction(SVantor_Alg_Context* const* begin, const void* end) noexcept;

/** The same, in the form the host registers (a typed range of contexts). */
template <int N>
void Vantor_Process(SVantor_Alg_Context* const* begin, SVantor_Alg_Context* const* end) noexcept
{
    Vantor_AlgorithmProcessFunction<N, 0>(begin, end);
}

extern template void Vantor_AlgorithmProcessFunction<16, 0>(SVantor_Alg_Context* const*,
                                                            const void*) noexcept;
extern template void Vantor_AlgorithmProcessFunction<32, 0>(SVantor_Alg_Context* const*,
                                                            const void*) noexcept;
extern template void Vantor_AlgorithmProcessFunction<64, 0>(SVantor_Alg_Context* const*,
                                                            const void*) noexcept;
} // namespace Vantor
