#pragma once
/**
 * The op-amp distortion's private state (context field 7) and its set-up. A section (k, b0, b1) computes
 * y = b0 x + b1 x1 - k y1 and keeps its last output y1 and last input x1.
 */
#include "Grix_Coefs.h"

#include "Distortion_AlgContext.h"
#include "Distortion_ModelType.h"
#include "QVR_FastInterpolatedTableLookup.h"

#include <cstdint>

namespace Grix
{
inline constexpr uint32_t cGrixStateBytes = 10784;
inline constexpr int32_t cGainArrayLength = 64;

/** A value smoothed toward its target by `step`: v <- v + (target - v) step. */
struct SSmoothed
{
    float mValue, mStep;
};

/** A section whose three coefficients glide once per block toward the packet's. */
struct SSmoothedSection
{
    SSmoothed mB0, mB1, mK;
    float mActiveB0, mActiveB1, mActiveA0, mActiveK;
    float mY1, mX1;
};

/** A section with fixed coefficients and its memories. */
struct SFixedSection
{
    float mK, mB0, mB1, mY1, mX1;
};

struct SGrixState
{
    float mOutputGain[cGainArrayLength];   ///< per base-rate sample of the block
    float mFeedToGround[cGainArrayLength]; ///< per base-rate sample
    float mEnvelope[cGainArrayLength];     ///< per base-rate sample
    float mCompensation[cGainArrayLength]; ///< compensation-capacitor gain times the ratio, per base-rate
                                           ///< sample
    SFixedSection mHighPass75;             ///< 7.5 Hz at the host rate
    float mInputHighPassY1, mInputHighPassX1;
    SSmoothedSection mShelf;       ///< feedback shelf; input F, output S
    SSmoothedSection mCompensator; ///< compensation section; input L (delayed), output F
    SFixedSection mInnerLowPass;   ///< 2.5 Hz at the oversampled rate; input U, output L
    SFixedSection mHighPass85;     ///< 8.5 Hz designed at the oversampled rate, run at the host rate
    SSmoothedSection mTone;        ///< tone low-pass
    float mOutputLowPassY1, mOutputLowPassX1;
    float mEnvelopeIn, mEnvelopeFeedback, mEnvelopeValue; ///< e <- in |t| - feedback e
    SSmoothed mLevel, mFeedToGroundGain, mCompensationGain, mOutputGainSmoother, mRatio, mDrive, mInputGain,
        mStability;
    QVR_FastInterpolatedTableLookup<float, float> mClipperLookup, mOpAmpLookup, mGainIndexLookup,
        mInputIndexLookup;
    float mClipperTable[1024];
    float mOpAmpTable[1024];
    float mInputIndexTable[256];
    float mDriveCopy, mLevelCopy, mInnerLast, mStabilityCopy, mRatioCopy, mInputGainCopy;
    float mLastEnvelope; ///< the envelope's last value (of the previous block, or of the open block so far)
    int32_t mStartupBlocks;            ///< blocks still at half the stability gain
    SSmoothed mInputTrim, mOutputTrim; ///< the frame's trims glide here (their working values are in mFrame)
    Distortion::SFrameState mFrame;
    float mReserved[3];
};
static_assert(sizeof(SGrixState) == cGrixStateBytes, "the host allocates the state at this size");
static_assert(alignof(SGrixState) == 4, "the state holds floats and 32-bit integers only");

/** What a new state starts from: the copies of the last packets the parameter object made. */
struct SGrixSeeds
{
    int32_t mBypass = 0;
    float mDryWeight = 0.0f;
    SGrixCoefs mCoefs{};
};

/**
 * Sets up a state block for model type `type` at host rate `sampleRate` (read now), in blocks of the family
 * the parameter object's rate `categoryRate` chose: fixed sections, envelope, smoothing, start-up count,
 * shaper tables, and every smoothed value at the seeds. Writes the whole block.
 */
void ResetGrixState(Distortion::EDistortionModelType type, SGrixState& state, float sampleRate,
                    float categoryRate, const SGrixSeeds& seeds);
} // namespace Grix
