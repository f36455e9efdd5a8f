#pragma once
/** The multi-type reverb's real-time process functions. [real-time thread] */
#include "Lumbrane_AlgContext.h"

namespace Reverb
{
/**
 * Processes every instance whose context pointer lies in [first, end). N host samples (16, 32 or 64 by rate
 * family) make one block of 16 core samples. Any host buffer length is taken: a block left open at the end of
 * a call is finished by the next one, so the output does not depend on how the host splits its buffers.
 */
template <int N>
void Lumbrane_AlgorithmProcessFunction(SLumbraneAlg_Context* const* first,
                                       SLumbraneAlg_Context* const* end) noexcept;

/**
 * The reverb core on samples [i0, i1) of the current block of 16 core samples: input all-passes, early taps,
 * tank and output taps, then output low-pass, EQ and the core's dry/wet mix. in and out point at the block's
 * first sample; the gathered taps and the scatter buffer are the state's current pair. Running the block in
 * pieces gives the same samples as running it whole.
 */
void DoAlgorithmRange(SLumbraneState& state, const SLumbraneCoefs& coefs, int i0, int i1, const float* inL,
                      const float* inR, float* outL, float* outR) noexcept;

/** One whole block of 16 core samples: in[0], in[1] the left and right inputs, out[0], out[1] the outputs. */
void DoAlgorithm(SLumbraneState* state, const SLumbraneCoefs* coefs, float** in, float** out) noexcept;

extern template void Lumbrane_AlgorithmProcessFunction<16>(SLumbraneAlg_Context* const*,
                                                           SLumbraneAlg_Context* const*) noexcept;
extern template void Lumbrane_AlgorithmProcessFunction<32>(SLumbraneAlg_Context* const*,
                                                           SLumbraneAlg_Context* const*) noexcept;
extern template void Lumbrane_AlgorithmProcessFunction<64>(SLumbraneAlg_Context* const*,
                                                           SLumbraneAlg_Context* const*) noexcept;
} // namespace Reverb
