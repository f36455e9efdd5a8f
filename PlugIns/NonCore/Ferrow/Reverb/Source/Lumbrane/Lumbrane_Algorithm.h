#pragma once
/** The multi-type reverb's real-time process functions. [real-time thread] */
#include "Lumbrane_AlgContext.h"

namespace Reverb
{
/**
 * Processes every instance whose context pointer lies in [first, end). N host samples (16, 32 or 64 by rate
 * family) make one block of 16 core samples.
 */
template <int N>
void Lumbrane_AlgorithmProcessFunction(SLumbraneAlg_Context* const* first,
                                       SLumbraneAlg_Context* const* end) noexcept;

extern template void Lumbrane_AlgorithmProcessFunction<16>(SLumbraneAlg_Context* const*,
                                                           SLumbraneAlg_Context* const*) noexcept;
extern template void Lumbrane_AlgorithmProcessFunction<32>(SLumbraneAlg_Context* const*,
                                                           SLumbraneAlg_Context* const*) noexcept;
extern template void Lumbrane_AlgorithmProcessFunction<64>(SLumbraneAlg_Context* const*,
                                                           SLumbraneAlg_Context* const*) noexcept;
} // namespace Reverb
