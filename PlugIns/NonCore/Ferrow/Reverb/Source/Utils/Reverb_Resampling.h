#pragma once
/**
 * The reverbs' rate converters around their 48 kHz core: 2x with 12 taps a phase (88.2/96 kHz family) and 4x
 * with the frame's 6-tap polyphase filters (176.4/192 kHz family), one set per channel, and the DMA request
 * both reverbs post once a block.
 */
#include "QVR_IDma.h"
#include "QVR_UpDown.h"

#include <cstdint>

namespace Reverb
{
/** Half-band filter between the 96 and 48 kHz rates: 12 taps for the even and 12 for the odd samples. */
extern const float c48kTo96kCoefs[24];
/** Quarter-band filter between the 192 and 48 kHz rates: four phases of six taps. */
extern const float c48kTo192kCoefs[24];

/** Halving the input to the core rate and doubling the core's output, for C channels. */
template <int C> struct SReverbResample2x
{
    using Up = QVR_UpDown<16, 2, 12, true>;
    using Down = QVR_UpDown<16, 2, 12, false>;
    Up::Coefs mInterpolationCoefs[C];
    Down::Coefs mDecimationCoefs[C];
    Up::State mInterpolation[C]; ///< the last 16 core samples
    Down::State mDecimation[C];  ///< the last 16 (even, odd) pairs of host samples

    /** Loads the coefficients (interpolation: 2 h12..h23, then 2 h0..h11) and clears the histories. */
    void Reset() noexcept
    {
        for (int c = 0; c < C; ++c)
        {
            mDecimationCoefs[c].Init(c48kTo96kCoefs);
            mInterpolationCoefs[c].Init(c48kTo96kCoefs);
            mInterpolation[c].Reset();
            mDecimation[c].Reset();
        }
    }
};

/** Quartering the input (the frame's down-sampler) and quadrupling the output, for C channels. */
template <int C> struct SReverbResample4x
{
    using Up = QVR_UpDown<16, 4, 6, true>;
    using Down = QVR_UpDown<16, 4, 6, false>;
    Up::Coefs mInterpolationCoefs[C];
    Down::Coefs mDecimationCoefs[C];
    Up::State mInterpolation[C]; ///< the last 8 core samples
    Down::State mDecimation[C];  ///< the last 8 groups of 4 host samples

    /** Loads the coefficients (interpolation entry 6j + a is 4 c(6(3 - j) + a)) and clears the histories. */
    void Reset() noexcept
    {
        for (int c = 0; c < C; ++c)
        {
            mDecimationCoefs[c].Init(c48kTo192kCoefs);
            mInterpolationCoefs[c].Init(c48kTo192kCoefs);
            mInterpolation[c].Reset();
            mDecimation[c].Reset();
        }
    }
};

static_assert(sizeof(SReverbResample2x<1>) == 392 && sizeof(SReverbResample4x<1>) == 360);

/**
 * One DMA request of `count` bursts of 16 samples between a linear buffer and the FIFO, at `base` bytes, as
 * the reverbs post it every block. [real-time thread]
 */
inline void PostReverbDma(QVR_IDma& dma, float* fifo, uint32_t fifoBytes, float* linear, const int32_t* table,
                          uint32_t count, uint32_t base) noexcept
{
    dma.SetFifoBuffer(fifo);
    dma.SetFifoSize(fifoBytes);
    dma.SetLinearBuffer(linear);
    dma.SetOffsetTable(table);
    dma.SetBaseOffset(base);
    dma.SetOffsetCount(count);
    dma.SetBurstLength(16 * sizeof(float));
    dma.Post();
}
} // namespace Reverb
