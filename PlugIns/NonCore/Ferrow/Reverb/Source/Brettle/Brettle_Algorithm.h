#pragma once
/** The spring reverb's real-time process functions. [real-time thread] */
#include "Brettle_AlgContext.h"

namespace Reverb
{
/**
 * Processes every instance whose context pointer lies in [first, end): one mono channel, N host samples (16,
 * 32 or 64 by rate family) a block of 16 core samples. Any host buffer length is taken; the output does not
 * depend on how the host splits its buffers. At 88.2..192 kHz the springs' output comes one block late; the
 * dry and bypass paths never do.
 */
template <int N>
void Brettle_AlgorithmProcessFunction(SSpringAlg_Context* const* first,
                                      SSpringAlg_Context* const* end) noexcept;

/**
 * One group of eight lines mixed from their outputs d into their new inputs q: a Householder reflection of
 * d4..d7 and three plane rotations with the (cos, sin) pairs r. Orthogonal, so it keeps the group's energy.
 */
void MixBrettleGroup(const float (&r)[3][2], const float* d, float* q) noexcept;

extern template void Brettle_AlgorithmProcessFunction<16>(SSpringAlg_Context* const*,
                                                          SSpringAlg_Context* const*) noexcept;
extern template void Brettle_AlgorithmProcessFunction<32>(SSpringAlg_Context* const*,
                                                          SSpringAlg_Context* const*) noexcept;
extern template void Brettle_AlgorithmProcessFunction<64>(SSpringAlg_Context* const*,
                                                          SSpringAlg_Context* const*) noexcept;
} // namespace Reverb
