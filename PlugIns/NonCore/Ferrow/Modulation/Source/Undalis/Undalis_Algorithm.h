#pragma once
/**
 * The photocell phaser's native process functions. [real-time thread]
 *
 * The render runs at the base rate fs' (44.1 or 48 kHz) in blocks of 16 base-rate samples; the 88.2/96 and
 * 176.4/192 kHz instances bring their 32 or 64 host samples down to 16 and back up. Once per block a
 * triangle-like LFO drives the lamp through a lag; the lamp's voltage picks a row of the phase-filter table,
 * whose four values the all-pass sections ramp to over the block and follow through the photocells' lag.
 * Mono input runs through three input filters and renders the two upper sections at twice the base rate;
 * stereo renders all four sections per channel at the base rate. Dry (in Chorus mode) and shifted signal are
 * mixed at the output volume, then the frame's mix and bypass crossfades follow.
 *
 * At the higher families a base-rate sample needs all of its 2 or 4 host samples, so the rendered signal
 * reaches the output 1 or 3 host samples after its input: that is what lets a host buffer end anywhere
 * inside a block and the output stay the same whatever the buffer lengths.
 */
#include "Undalis_State.h"

namespace Undalis
{
/** Processes every context from begin up to end; N = 16, 32 or 64 host samples per block (44.1/48,
    88.2/96 and 176.4/192 kHz). */
template <int N>
void Undalis_AlgorithmProcessFunction(SUndalisAlg_Context* const* begin, const void* end) noexcept;

/** The same, in the form the host registers. */
template <int N>
void Undalis_Process(SUndalisAlg_Context* const* begin, SUndalisAlg_Context* const* end) noexcept
{
    Undalis_AlgorithmProcessFunction<N>(begin, end);
}

extern template void Undalis_AlgorithmProcessFunction<16>(SUndalisAlg_Context* const*, const void*) noexcept;
extern template void Undalis_AlgorithmProcessFunction<32>(SUndalisAlg_Context* const*, const void*) noexcept;
extern template void Undalis_AlgorithmProcessFunction<64>(SUndalisAlg_Context* const*, const void*) noexcept;
} // namespace Undalis
