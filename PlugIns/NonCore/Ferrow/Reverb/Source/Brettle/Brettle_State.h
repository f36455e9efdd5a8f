#pragma once
/** Reverb::SBrettleState: the spring reverb's private state (field 5), its delay memory (field 6) and set-up.
 */
#include "Brettle_Coefs.h"
#include "Brettle_FilterSets.h"

#include "Reverb_Resampling.h"

#include <cstdint>

namespace Reverb
{
inline constexpr uint32_t cBrettleStateBytes = 8848;
inline constexpr uint32_t cBrettleDelayBlockBytes = 0x20040;
inline constexpr int32_t cBrettleFifoSamples = 0x8000;
inline constexpr uint32_t cBrettleFifoBytes = cBrettleFifoSamples * sizeof(float);
inline constexpr int cBrettleBurst = 16;
inline constexpr int cBrettleSmoothers = 18;

/** The smoothers, in order: wet, the gains of lines 0, 3, 8, 11, the pole, the twelve one-poles' b. */
enum EBrettleSmoother : int32_t
{
    eBrettleSmoothWet = 0,
    eBrettleSmoothGains = 1,
    eBrettleSmoothPole = 5,
    eBrettleSmoothOnePoleB = 6,
};

struct SBrettleSmoother
{
    float mCurrent;
    float mCoef;
};

/** Four biquads behind one gain: each section (B1, B2, A1, A2) with its b0 taken out into the gain. */
struct SBrettleCascade
{
    float mGain;
    float mSections[4][4];
};

/**
 * The state block. The dispersion chains' coefficients are not copied in: the state names the generated set
 * it runs with (they are constant tables). The space saved holds a second working copy of the lines, so the
 * output can hear this block's lines while the mixing still reads the last block's, and the open block of the
 * oversampled families. An all-zero block is a valid, silent state.
 */
struct SBrettleState
{
    float mCoreWet, mCoreDry;
    float mGains[4];                     ///< lines 0, 3, 8, 11
    float mOnePole[cBrettleOnePoles][2]; ///< (b, a), y = b x + a y1
    SBrettleSmoother mSmoothers[cBrettleSmoothers];
    SBrettleCascade mCascades[2]; ///< driver, then pickup
    float mCascadeState[2][4][2]; ///< per section (w1, w2)
    float mRotations[3][2];       ///< (cos, sin) of the three plane rotations
    int32_t mFilterSet;           ///< 1: the 48 kHz dispersion set, 0: the 44.1 kHz one
    float mDispersionState[cBrettleDispersionSections][2]
                          [cBrettleChains];          ///< per section (w1, w2) of each chain
    float mGather[2][cBrettleLines * cBrettleBurst]; ///< line k: samples 16k.., oldest first
    float mScatter[2][cBrettleLines * cBrettleBurst];
    int32_t mSelector;
    int32_t mWritePosition; ///< samples, rises by 16 a block
    float mOnePoleState[cBrettleOnePoles];
    float mWorking[2]
                  [cBrettleLines * cBrettleBurst]; ///< the lines' damped outputs: last block's and this one's
    int32_t mWorkingIndex;                         ///< which of the two is the last block's
    int32_t mGatherOffsets[cBrettleLines];         ///< bytes
    int32_t mScatterOffsets[cBrettleLines];        ///< bytes
    float mRamp, mBypassCurrent, mBypassCoef;
    SReverbResample2x<1> m2x;
    SReverbResample4x<1> m4x;
    // Where the process function stands in a block of N host samples (see the process function).
    int32_t mPosition; ///< host samples of the open block already processed
    float mRampStep;   ///< the bypass ramp's step in this block
    float mRampStart;  ///< the ramp at the block's first sample (the input fade starts there)
    float mInput[64];  ///< 88.2..192 kHz: the faded input of the open block
    float mOutput[64]; ///< 88.2..192 kHz: the springs' output of the block before, played during this one
};
static_assert(sizeof(SBrettleState) <= cBrettleStateBytes, "the state must fit the block the host registers");

/** What a new state starts from. */
struct SBrettleStateSeed
{
    int32_t mSampleRate = 48000; ///< the host rate
    float mFamilyRate = 48000.0f;
    float mDecay = 0.5f, mTone = 0.5f, mWet = 0.5f; ///< knob / 10
    int32_t mLengths[cBrettleLines] = {};
};

/**
 * Sets a state block up [main thread]: resamplers of the host rate's family, the filter set of the family
 * rate, the smoothers' coefficient (0.04 s at the core block rate) and their start at the seed's packet, the
 * lines placed in the FIFO, everything else cleared. Returns false when a line does not fit the FIFO (the
 * block is set up all the same).
 */
bool ResetBrettleState(SBrettleState& state, const SBrettleStateSeed& seed) noexcept;

/** The state's DMA tables (bytes) for lines of these lengths; false when a line does not fit the FIFO. */
bool SetBrettleLineOffsets(SBrettleState& state, const int32_t (&lengths)[cBrettleLines]) noexcept;
} // namespace Reverb
