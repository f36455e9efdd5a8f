#pragma once
/** The bucket-brigade delay's native process function. [real-time thread] */
#include "Sarnoc_AlgContext.h"

namespace Sarnoc
{
/**
 * Processes every context record from `begin` up to, not including, `end`, each through its whole host
 * buffer in blocks of B samples (16, 32 or 64 by sample-rate family).
 */
template <int B>
void Sarnoc_AlgorithmProcessFunction(SSarnoc_Alg_Context* const* begin,
                                     SSarnoc_Alg_Context* const* end) noexcept;

extern template void Sarnoc_AlgorithmProcessFunction<16>(SSarnoc_Alg_Context* const*,
                                                         SSarnoc_Alg_Context* const*) noexcept;
extern template void Sarnoc_AlgorithmProcessFunction<32>(SSarnoc_Alg_Context* const*,
                                                         SSarnoc_Alg_Context* const*) noexcept;
extern template void Sarnoc_AlgorithmProcessFunction<64>(SSarnoc_Alg_Context* const*,
                                                         SSarnoc_Alg_Context* const*) noexcept;
} // namespace Sarnoc
