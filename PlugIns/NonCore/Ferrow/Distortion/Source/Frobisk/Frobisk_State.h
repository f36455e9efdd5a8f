#pragma once
/**
 * The fuzz's private state (context field 8) and its set-up. The circuit's recursive elements:
 *   one-pole  m <- k x - p m                       (k = (1 - P) K, p = -P, P = exp(-2 pi f / R))
 *   high-pass y = b0 x + b1 x1 - a1 y1             (first order, corner f, b1 = -b0)
 *   tone      transposed direct form II biquad      (memories s1, s2)
 */
#include "Frobisk_Coefs.h"

#include "Distortion_AlgContext.h"
#include "Distortion_Sections.h"
#include "QVR_FastInterpolatedTableLookup.h"

#include <cstdint>

namespace Frobisk
{
inline constexpr int32_t cShaperPoints = 1024;
inline constexpr uint32_t cFrobiskStateBytes = 12756;

struct SOnePole
{
    float mK, mP, mM;
};

using Distortion::SHighPass;

using Distortion::SSmoothed;

struct SFrobiskTone
{
    SSmoothed mB0, mB1, mB2, mA1, mA2;
    float mWorkingB0, mWorkingB1, mWorkingB2, mWorkingA1, mWorkingA2;
    float mS2, mS1;
};

/** The three transistor shapers: first, second, third. */
enum EShaper : int32_t
{
    kShaperQ1 = 0,
    kShaperQ2,
    kShaperQ3,
    kNumShapers
};

struct SFrobiskState
{
    SOnePole mEnvelope;             ///< input envelope, 4 Hz at the host rate
    SOnePole mBiasLowPass;          ///< second stage's bias shift, 6 Hz
    SOnePole mThirdLowPass;         ///< third stage's low-passed path, 35 Hz
    SHighPass mBiasHighPass;        ///< 2 Hz
    SHighPass mFirstOutputHighPass; ///< 10 Hz
    SHighPass mThirdInputHighPass;  ///< 28 Hz
    SHighPass mOutputHighPass;      ///< 4 Hz at the host rate
    SFrobiskTone mTone;
    SHighPass mInputHighPass; ///< 5 Hz at the host rate
    SSmoothed mLevel, mInputGain, mOutputGain, mSustainGain;
    QVR_FastInterpolatedTableLookup<float, float> mShaperLookup[kNumShapers];
    float mShaperTable[kNumShapers][cShaperPoints];

    float mWorkingLevel;
    float mWorkingSustainGain;
    float mLoop1, mLoop2, mLoop3; ///< the stages' loop memories o, w, q
    float mBiasMemoryCopy;        ///< the bias low-pass memory as the last block left it
    float mK3;                    ///< third stage's loop coefficient
    float mG3;                    ///< third stage's forward gain
    Distortion::SFrameState mFrame;

    /** The drive packet as the open block took it over (its loop coefficients and bias are not smoothed). */
    float mBlockLoopCoef1, mBlockLoopCoef2, mBlockInputGain1, mBlockInputGain2, mBlockBias1;
    float mReserved[7];
};
static_assert(sizeof(SFrobiskState) == cFrobiskStateBytes, "the host allocates the state at this size");
static_assert(alignof(SFrobiskState) == 4, "the state holds floats and 32-bit integers only");

/** What a new state starts from: the copies of the last packets the parameter object made. */
struct SFrobiskSeeds
{
    int32_t mBypass = 0;
    float mDryWeight = 0.0f;
    SFrobiskVolumeCoefs mVolume{};
    SFrobiskToneCoefs mTone{};
    SFrobiskDriveCoefs mDrive{};
};

/**
 * Sets up a state block for host rate `sampleRate` (read now) in the family the parameter object's rate
 * `categoryRate` chose: filter designs, shapers, smoothing, and every smoothed and working value at the
 * seeds. Writes the whole block.
 */
void ResetFrobiskState(SFrobiskState& state, float sampleRate, float categoryRate,
                       const SFrobiskSeeds& seeds);
} // namespace Frobisk
