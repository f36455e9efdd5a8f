// The multi-type reverb's process functions. Until the reverb network is in place they output silence.
#include "Lumbrane_Algorithm.h"

#include <algorithm>

namespace Reverb
{
template <int N>
void Lumbrane_AlgorithmProcessFunction(SLumbraneAlg_Context* const* first, SLumbraneAlg_Context* const* end) noexcept
{
    for (SLumbraneAlg_Context* const* it = first; it != end; ++it)
    {
        const SLumbraneAlg_Context& context = **it;
        const int32_t length = *context.mBufferLength;
        if (length <= 0)
            continue;
        const int channels = context.mState->mStemMode == eLumbraneMono ? 1 : 2;
        for (int c = 0; c < channels; ++c)
            std::fill(context.mOutputs[c], context.mOutputs[c] + length, 0.0f);
    }
}

template void Lumbrane_AlgorithmProcessFunction<16>(SLumbraneAlg_Context* const*,
                                                    SLumbraneAlg_Context* const*) noexcept;
template void Lumbrane_AlgorithmProcessFunction<32>(SLumbraneAlg_Context* const*,
                                                    SLumbraneAlg_Context* const*) noexcept;
template void Lumbrane_AlgorithmProcessFunction<64>(SLumbraneAlg_Context* const*,
                                                    SLumbraneAlg_Context* const*) noexcept;
} // namespace Reverb
