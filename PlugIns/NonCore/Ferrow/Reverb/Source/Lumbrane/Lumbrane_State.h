#pragma once
/** Reverb::SLumbraneState and the delay memory: the multi-type reverb's private blocks (fields 6 and 5). */
#include "Lumbrane_Coefs.h"

#include "Ferrow_BypassSmoothing.h"
#include "Reverb_Resampling.h"

#include <cstdint>

namespace Reverb
{
inline constexpr uint32_t cLumbraneDelayBlockBytes = 0x200040;
inline constexpr uint32_t cLumbraneFifoBytes = cLumbraneFifoSamples * sizeof(float);
inline constexpr uint32_t cLumbraneStateBytes = 13472;

/**
 * Where the process function stands inside a block of N host samples. A host buffer that ends inside a block
 * leaves the block open; the next call finishes it, so the per-block steps keep their timing whatever the
 * host's buffer length. At 88.2/96 and 176.4/192 kHz the faded input of the open block is collected and the
 * core's output of the block before is played out during it (N host samples of latency on the core path).
 */
struct SLumbraneBlockCursor
{
    int32_t mPosition; ///< host samples of the open block already processed, 0 .. N - 1
    float mFade;       ///< input gain of the open block
    float mBypassGain; ///< dry-bypass gain of the next sample
    float mBypassStep; ///< its per-sample step in this block
    float mInput[2][64];
    float mOutput[2][64];
};

/**
 * The delay memory the host allocates: the FIFO of the 24 delay lines, then the block cursor (it does not fit
 * the state block, whose size is fixed) and space left unused.
 */
struct SLumbraneDelayLineBlock
{
    float mFifo[cLumbraneFifoSamples];
    SLumbraneBlockCursor mCursor;
    uint8_t mUnused[cLumbraneDelayBlockBytes - cLumbraneFifoBytes - sizeof(SLumbraneBlockCursor)];
};
static_assert(sizeof(SLumbraneDelayLineBlock) == cLumbraneDelayBlockBytes);

/** Channel routing of an instance, from its stem formats. */
enum ELumbraneStemMode : int32_t
{
    eLumbraneStereo = 0,       ///< two inputs, two outputs
    eLumbraneMonoToStereo = 1, ///< one input into both halves, two outputs
    eLumbraneMono = 2,         ///< one input, the two halves averaged into one output
};

/** Filter memories: one-poles (y1, x1), biquads (y1, y2, x1, x2). */
struct SLumbraneFilterState
{
    float mTankLowpass[2][2];
    float mDamping[2][4];
    float mDampingTap[2][4];
    float mCrossFeed[2][4];
    float mOutputLowpass[2][2];
    float mEq[4]; ///< one state over the interleaved left and right samples
};
static_assert(sizeof(SLumbraneFilterState) == 36 * sizeof(float));

/** A one-pole smoother: current value and coefficient. */
struct SLumbraneSmoother
{
    float mCurrent;
    float mCoef;
};

/** 88.2/96 kHz family: halving the input to the core rate and doubling the core's output, left and right. */
using SLumbraneResample2x = SReverbResample2x<2>;
static_assert(sizeof(SLumbraneResample2x) == 784);

/** 176.4/192 kHz family: quartering the input and quadrupling the output, left and right. */
using SLumbraneResample4x = SReverbResample4x<2>;
static_assert(sizeof(SLumbraneResample4x) == 720);

/** The private state of one instance (field 6). An all-zero state is a valid, silent state. */
struct SLumbraneState
{
    float mCoreWet, mCoreDry;                            ///< levels the core applies
    float mGather[2][cLumbraneGathers * cLumbraneBurst]; ///< entry k: samples 16k..16k+15
    float mScatter[2][cLumbraneLines * cLumbraneBurst];  ///< entry k (line k): samples 16k..
    int32_t mSelector;                                   ///< buffer pair of this block
    int32_t mWritePosition;                              ///< samples, runs down by 16 a block
    Ferrow::SSmoothBypassState mBypass;
    int32_t mStemMode; ///< ELumbraneStemMode
    SLumbraneFilterState mFilters;
    SLumbraneSmoother mWet, mDry;
    SLumbraneResample2x m2x;
    SLumbraneResample4x m4x;
};
static_assert(sizeof(SLumbraneState) == cLumbraneStateBytes, "the host allocates the registered size");
} // namespace Reverb

namespace Reverb
{
/** What a new state starts from. */
struct SLumbraneStateSeed
{
    float mLastWet = 1.0f, mLastDry = 1.0f; ///< levels of the last packet
    float mLevelCoef = 1.0f;                ///< smoothing coefficient of the wet and dry levels
    int32_t mStemMode = eLumbraneStereo;
    int32_t mSampleRate = 48000;
};

/** Channel routing from the stem formats (their low 16 bits): mono in and out 2, mono in 1, else 0. */
int32_t LumbraneStemMode(int32_t inputStem, int32_t outputStem) noexcept;

/**
 * Sets a state block up for a new run [main thread]: empty buffers and filters, levels at the last packet's,
 * the resamplers of the seed's rate family, and the bypass smoother at 0 stepping twice per block.
 */
void ResetLumbraneState(SLumbraneState& state, const SLumbraneStateSeed& seed) noexcept;
} // namespace Reverb
