#include "Sarnoc_Algorithm.h"

#include <cstring>

namespace Sarnoc
{
template <int B>
void Sarnoc_AlgorithmProcessFunction(SSarnoc_Alg_Context* const* begin, SSarnoc_Alg_Context* const* end) noexcept
{
    if (begin == nullptr || end == nullptr)
        return;
    for (SSarnoc_Alg_Context* const* it = begin; it < end; ++it)
    {
        const SSarnoc_Alg_Context* c = *it;
        if (c == nullptr || c->mInputs == nullptr || c->mOutputs == nullptr || c->mBufferLength == nullptr ||
            c->mState == nullptr)
            continue;
        const int32_t n = *c->mBufferLength;
        const int channels = c->mState->mChannelMode == 0 ? 2 : 1;
        for (int ch = 0; ch < channels && n > 0; ++ch)
            if (c->mInputs[ch] != nullptr && c->mOutputs[ch] != nullptr && c->mInputs[ch] != c->mOutputs[ch])
                std::memmove(c->mOutputs[ch], c->mInputs[ch], sizeof(float) * static_cast<std::size_t>(n));
    }
}

template void Sarnoc_AlgorithmProcessFunction<16>(SSarnoc_Alg_Context* const*, SSarnoc_Alg_Context* const*) noexcept;
template void Sarnoc_AlgorithmProcessFunction<32>(SSarnoc_Alg_Context* const*, SSarnoc_Alg_Context* const*) noexcept;
template void Sarnoc_AlgorithmProcessFunction<64>(SSarnoc_Alg_Context* const*, SSarnoc_Alg_Context* const*) noexcept;
} // namespace Sarnoc
