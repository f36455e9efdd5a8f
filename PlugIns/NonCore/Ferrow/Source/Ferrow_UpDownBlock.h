#pragma once
/**
 * The up/down-sampler block of the oversampling models (a private context field): the up-sampler's
 * coefficients and history, then the down-sampler's. 360 bytes for the 4x pair at 44.1/48 kHz (blocks of
 * 16), 200 bytes for the 2x pair at 88.2/96 kHz (blocks of 32); at 176.4/192 kHz nothing is oversampled.
 */
#include "QVR_Results.h"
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
 * Fills an up/down-sampler block for the rate: the 4x pair up to 51000 Hz, the 2x pair up to 102000 Hz;
 * above, the block is left as it is. -20004 for a null block; -20043, block untouched, when `size` is smaller
 * than the rate needs.
 */
inline int32_t InitUpDownBlock(void* block, uint32_t size, int32_t sampleRate) noexcept
{
    if (block == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    if (size < UpDownBlockBytes(sampleRate))
        return QVR_ERROR_INVALID_ARGUMENT;
    if (sampleRate < 51001)
        static_cast<SUpDownBlock<16, 4>*>(block)->Init(sampleRate);
    else if (sampleRate <= 102000)
        static_cast<SUpDownBlock<32, 2>*>(block)->Init(sampleRate);
    return QVR_SUCCESS;
}
} // namespace Ferrow
