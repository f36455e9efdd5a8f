#pragma once
/**
 * The tape-loop echo's native process function. [real-time thread]
 *
 * Signal flow per block of B samples (16, 32 or 64 by rate family): trimmed input -> 13.5 kHz low-pass and
 * 8 Hz high-pass (the dry signals) -> mono sum at the record level -> 6 kHz pre-emphasis -> tape loop (delay
 * line with the fed-back playback added, read at a delay that drifts with four wow oscillators) ->
 * saturation on the tape curve at 176.4/192 kHz -> head EQ + hiss -> 35 Hz high-pass -> muffler, which
 * closes while a new delay settles. From there one copy through the wet filters becomes the echo, another
 * through a short comb and the feedback filters is fed back into the next block's recording.
 */
#include "Omdrel_AlgContext.h"

namespace Omdrel
{
// [real-time thread]
/**
 * Processes every context record from begin up to (not including) end: the host's native process
 * procedure for the component with context C and block length B. Host buffers of any length are
 * processed; a buffer that ends inside a block leaves it open for the next call, so the output does not
 * depend on how the host splits the audio.
 */
template <class C, int B> void Omdrel_AlgorithmProcessFunction(C* const* begin, C* const* end) noexcept;

extern template void
Omdrel_AlgorithmProcessFunction<SOmdrel_Alg_Context<1>, 16>(SOmdrel_Alg_Context<1>* const*,
                                                            SOmdrel_Alg_Context<1>* const*) noexcept;
extern template void
Omdrel_AlgorithmProcessFunction<SOmdrel_Alg_Context<2>, 32>(SOmdrel_Alg_Context<2>* const*,
                                                            SOmdrel_Alg_Context<2>* const*) noexcept;
extern template void
Omdrel_AlgorithmProcessFunction<SOmdrel_Alg_Context<4>, 64>(SOmdrel_Alg_Context<4>* const*,
                                                            SOmdrel_Alg_Context<4>* const*) noexcept;
} // namespace Omdrel
