#pragma once
/**
 * The wah's native process function. [real-time thread]
 *
 * Per block of 16 samples: input trim -> state-variable filter, its frequency, damping and output weights
 * gliding toward the pedal through two cascaded smoothers (stepped once per pair of samples), output
 * L*lp + (1 - L)*bp + H*hp -> 2x up-sampling -> shaper 0.95*T(1.09x) -> 2x down-sampling -> 25 Hz
 * high-pass -> the pedal's output gain (two cascaded smoothers) -> dry/wet mix against the trimmed input
 * -> output trim -> bypass cross-fade against the untrimmed input. The filter coefficients are the same
 * numbers at every rate.
 */
#include "Wah_AlgContext.h"

namespace Wah
{
/**
 * Processes every context record from begin up to (not including) end. Host buffers of any length are
 * processed; a buffer that ends inside a block (or between the two samples of a filter step) leaves it open
 * for the next call, so the output does not depend on how the host splits the audio. A non-finite input
 * sample is taken as silence.
 */
template <int B> void Wah_AlgorithmProcessFunction(SWah_Alg_Context* const* begin, const void* end) noexcept;

/**
 * The pedal model on one whole block of trimmed input: writes the wet block to out. upDownState is the
 * instance's SWahUpDown; work (B floats) and oversampled (2B floats) are scratch.
 */
template <int B>
void ProcessLoop(const float* trimmedIn, float* out, const SWahCoefs* coefs, SWahState* state,
                 void* upDownState, float* work, float* oversampled) noexcept;

extern template void Wah_AlgorithmProcessFunction<16>(SWah_Alg_Context* const*, const void*) noexcept;
extern template void ProcessLoop<16>(const float*, float*, const SWahCoefs*, SWahState*, void*, float*,
                                     float*) noexcept;
} // namespace Wah
