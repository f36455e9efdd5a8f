#pragma once
/**
 * The compressor's native process function. [real-time thread]
 *
 * Signal path per sample, in blocks of 16: input trim -> input meter -> 40 Hz high-pass -> (up-sampled to
 * 176.4/192 kHz) 9 kHz pre-emphasis shelf -> OTA transfer curve -> (down to the host rate) -> gain cell:
 * OTA gain, gain 2^-g, 1250 Hz de-emphasis low-pass -> feedback detector (quadratic knee, attack and
 * release) that sets g for the next sample -> gain-reduction meter -> 50 Hz high-pass -> level and output
 * trim -> dry/wet mix ramp -> bypass ramp -> output meter.
 */
#include "Dorrick_AlgContext.h"

namespace Dorrick
{
// [real-time thread]
/**
 * Processes every context record from begin up to (not including) end: the native process procedure of the
 * rate family whose oversampled block is N samples (64 at 44.1/48 kHz, 32 at 88.2/96 kHz, 16 at 176.4/192
 * kHz); B is the base block of 16. Host buffers of any length are processed; a buffer that ends inside a
 * block leaves it open for the next call, so the output does not depend on how the host splits the audio.
 */
template <int B, int N>
void Dorrick_AlgorithmProcessFunction(SDorrick_Alg_Context* const* begin,
                                      SDorrick_Alg_Context* const* end) noexcept;

extern template void Dorrick_AlgorithmProcessFunction<16, 64>(SDorrick_Alg_Context* const*,
                                                              SDorrick_Alg_Context* const*) noexcept;
extern template void Dorrick_AlgorithmProcessFunction<16, 32>(SDorrick_Alg_Context* const*,
                                                              SDorrick_Alg_Context* const*) noexcept;
extern template void Dorrick_AlgorithmProcessFunction<16, 16>(SDorrick_Alg_Context* const*,
                                                              SDorrick_Alg_Context* const*) noexcept;
} // namespace Dorrick
