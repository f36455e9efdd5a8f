#pragma once
/**
 * The up/down-sampler block of the oversampling models (a private context field): the up-sampler's
 * coefficients and history, then the down-sampler's. 360 bytes for the 4x pair at 44.1/48 kHz (blocks of
 * 16), 200 bytes for the 2x pair at 88.2/96 kHz (blocks of 32); at 176.4/192 kHz nothing is oversampled.
 */
#include "QVR_UpDown.h"

#include <cstdint>
#include <cstring>

namespace Ferrow
{
template <int Block, int Factor> struct SUpDownBlock
{
    using Up = QVR_UpDown<Block, Factor, 6, true>;
    using Down = QVR_UpDown<Block, Factor, 6, false>;

    typename Up::Coefs mUpCoefs;
    typename Up::State mUpState;
    typename Down::Coefs mDownCoefs;
    typename Down::State mDownState;

    /** Loads the coefficients for the rate and clears both histories. */
    void Init(int32_t sampleRate) noexcept
    {
        mUpCoefs.Init(sampleRate);
        std::memset(&mUpState, 0, sizeof mUpState);
        mDownCoefs.Init(sampleRate);
        std::memset(&mDownState, 0, sizeof mDownState);
    }
};
static_assert(sizeof(SUpDownBlock<16, 4>) == 360, "4x block: 96 + 36 + 96 + 132 bytes");
static_assert(sizeof(SUpDownBlock<32, 2>) == 200, "2x block: 48 + 36 + 48 + 68 bytes");

/**
 * Lifts `count` samples (a whole block of Block, or a part of one) by Factor, runs `process(x, n)` in place
 * on the n = count * Factor oversampled samples, and brings them back down into `out` (which may be `in`).
 * A part of a block runs through the one-sample forms of the resamplers, which share the block forms'
 * coefficients and history layout and give the same samples, so the result does not depend on how a block
 * is split. [real-time thread]
 */
template <int Block, int Factor, class Process>
void ProcessOversampled(SUpDownBlock<Block, Factor>& ud, const float* in, float* out, int32_t count,
                        Process&& process) noexcept
{
    float over[Block * Factor] = {}; // (a part of a block fills only its own samples)
    if (count == Block)
    {
        ud.mUpState.ProcessUp(in, over, &ud.mUpCoefs);
        process(over, Block * Factor);
        ud.mDownState.ProcessDown(over, out, &ud.mDownCoefs);
        return;
    }
    using UpOne = typename QVR_UpDown<1, Factor, 6, true>::State;
    using DownOne = typename QVR_UpDown<1, Factor, 6, false>::State;
    static_assert(sizeof(UpOne) == sizeof(ud.mUpState) && sizeof(DownOne) == sizeof(ud.mDownState),
                  "the resampler history does not depend on the block length");
    UpOne up;
    DownOne down;
    std::memcpy(&up, &ud.mUpState, sizeof(up));
    std::memcpy(&down, &ud.mDownState, sizeof(down));
    for (int32_t i = 0; i < count; ++i)
        up.ProcessUp(in + i, over + Factor * i, &ud.mUpCoefs);
    process(over, count * Factor);
    for (int32_t i = 0; i < count; ++i)
        down.ProcessDown(over + Factor * i, out + i, &ud.mDownCoefs);
    std::memcpy(&ud.mUpState, &up, sizeof(up));
    std::memcpy(&ud.mDownState, &down, sizeof(down));
}

/** Bytes the up/down-sampler block holds at this (truncated) rate: 360, 200, or 0 above 102000 Hz. */
inline uint32_t UpDownBlockBytes(int32_t sampleRate) noexcept
{
    if (sampleRate < 51001)
        return sizeof(SUpDownBlock<16, 4>);
    if (sampleRate <= 102000)
        return sizeof(SUpDownBlock<32, 2>);
    return 0;
}

/**
 * Fills an up/down-sampler block of UpDownBlockBytes(sampleRate) bytes for the rate: the 4x pair up to
 * 51000 Hz, the 2x pair up to 102000 Hz; above, the block is left as it is.
 */
inline void InitUpDownBlock(void* block, int32_t sampleRate) noexcept
{
    if (sampleRate < 51001)
        static_cast<SUpDownBlock<16, 4>*>(block)->Init(sampleRate);
    else if (sampleRate <= 102000)
        static_cast<SUpDownBlock<32, 2>*>(block)->Init(sampleRate);
}
} // namespace Ferrow
