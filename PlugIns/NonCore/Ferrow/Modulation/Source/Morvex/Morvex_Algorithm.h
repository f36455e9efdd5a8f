#pragma once
/**
 * The four-stage phaser's native process functions. [real-time thread]
 *
 * Per channel: four first-order all-pass stages, (k + z^-1) / (1 + k z^-1), with the coefficients k = c - 1
 * and 0.8 c - 1 in turn, the last stage's output fed back to the first, summed equally with the dry signal.
 * Once per block the oscillator phase advances and the sweep exp(e - (2 o^2 - o^4) f) sets the coefficients'
 * targets, which they reach linearly by the block's last sample.
 */
#include "Morvex_Coefs.h"

namespace Morvex
{
/**
 * Processes every context from begin up to end in blocks of N samples (16, 32, 64 by rate family); the
 * channel mode comes from each instance's state (mono renders the input as both channels and averages them).
 * A host buffer that ends inside a block leaves it open for the next call.
 */
template <int N, int Unused>
void Morvex_AlgorithmProcessFunction(SMorvexAlg_Context* const* begin, const void* end) noexcept;

/** The same, in the form the host registers (a typed range of contexts). */
template <int N>
void Morvex_Process(SMorvexAlg_Context* const* begin, SMorvexAlg_Context* const* end) noexcept
{
    Morvex_AlgorithmProcessFunction<N, 0>(begin, end);
}

extern template void Morvex_AlgorithmProcessFunction<16, 0>(SMorvexAlg_Context* const*, const void*) noexcept;
extern template void Morvex_AlgorithmProcessFunction<32, 0>(SMorvexAlg_Context* const*, const void*) noexcept;
extern template void Morvex_AlgorithmProcessFunction<64, 0>(SMorvexAlg_Context* const*, const void*) noexcept;
} // namespace Morvex
