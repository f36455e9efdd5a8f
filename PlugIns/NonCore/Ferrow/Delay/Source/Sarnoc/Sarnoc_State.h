#pragma once
/**
 * The bucket-brigade delay's private state block (context field 8): every filter memory, smoothed value,
 * table, envelope, clock and per-block buffer the process function carries from one block to the next. The
 * host allocates 13672 bytes; ResetSarnocState fills the block once, before processing starts, and from then
 * on only the process function writes it.
 */
#include "Sarnoc_Coefs.h"

#include "QVR_FastInterpolatedTableLookup.h"

#include <cstdint>
#include <type_traits>

namespace Sarnoc
{
/** Bytes the host allocates for the state block. */
inline constexpr uint32_t cSarnocStateBytes = 13672;
/** Cells of the delay ring (field 7), for both the normal and the expanded line. */
inline constexpr int32_t cSarnocRingCells = 16384;
inline constexpr uint32_t cSarnocRingBytes = cSarnocRingCells * sizeof(float);
/** The input stage always runs on this many samples per block (at 176.4/192 kHz). */
inline constexpr int32_t cSarnocOversampledBlock = 64;

/** First-order section with fixed coefficients: y = b0 x + b1 x1 - a1 y1. */
struct SSarnocFirstOrder
{
    float mA1, mB0, mB1, mY1, mX1;
};

/** A value gliding toward a target once per block: current += (target - current) x coefficient. */
struct SSarnocSmoothed
{
    float mCurrent, mCoef;
};

/** Second-order section (transposed direct form II) whose coefficients glide toward a record's. */
struct SSarnocSmoothedBiquad
{
    SSarnocSmoothed mPairs[5]; ///< b0, b1, b2, a1, a2
    float mWorking[5];         ///< b0, b1, b2, a1, a2
    float mS1, mS2;
};

/** First-order section whose coefficients glide toward a record's. */
struct SSarnocSmoothedFirstOrder
{
    SSarnocSmoothed mPairs[3]; ///< b0, b1, a1
    float mWorking[4];         ///< b0, b1, 1.0, a1
    float mY1, mX1;
};

/** Second-order section with fixed (or wholly replaced) coefficients. */
struct SSarnocBiquad
{
    float mWorking[5]; ///< b0, b1, b2, a1, a2
    float mS1, mS2;
};

/** Envelope follower of the compander: attack and release coefficients and the envelope. */
struct SSarnocEnvelope
{
    float mAttack, mRelease, mEnvelope;
};

/** Where the process function stands inside a block (a host buffer may end inside one). */
struct SSarnocBlockCursor
{
    int32_t mPosition; ///< samples of the current block already processed, 0 .. B - 1
    float mBypassGain; ///< cross-fade gain for the next sample
    float mBypassStep; ///< per-sample step of the cross-fade in this block
    float mLfoStep;    ///< per-sample step of the clock LFO in this block
};

/** The state block, in layout order. */
struct SSarnocState
{
    SSarnocFirstOrder mLowShelf500;    ///< wet: 1.122 below 500 Hz, 1 above
    SSarnocFirstOrder mInputHighPass;  ///< 15 Hz, gain 0.825
    SSarnocFirstOrder mOutputHighPass; ///< wet: 8.5 Hz
    SSarnocSmoothedFirstOrder mOutputLowPass;
    float mNoiseY1, mNoiseX1;
    float mFeedbackLowPassGain, mFeedbackLowPassFeedback, mFeedbackLowPassY1; ///< 1920 Hz one-pole
    SSarnocFirstOrder mLowShelf65;              ///< feedback: 0.556 below 65 Hz, 1 above
    SSarnocFirstOrder mFeedbackHighPass;        ///< 15 Hz
    SSarnocSmoothedBiquad mLowPass1;            ///< anti-alias
    SSarnocSmoothedFirstOrder mOnePole;         ///< anti-alias
    SSarnocSmoothedBiquad mLowPass2, mLowPass3; ///< reconstruction
    SSarnocSmoothedBiquad mBell1500;            ///< wet
    SSarnocBiquad mFixedBell;                   ///< feedback: 1500 Hz, -2.5 dB
    SSarnocBiquad mFeedbackBell;                ///< feedback: 600 Hz, from the chorus/noise record
    SSarnocSmoothed mDivider, mFeedbackGain, mWetGain, mDryGain, mDrive, mInverseDrive, mHighPassLeak,
        mDelayOutputGain;
    SSarnocEnvelope mCompressor, mExpander;
    QVR_FastInterpolatedTableLookup<float, float> mSoftClipLookup, mDelayCurveLookup, mCompGainLookup,
        mExpGainLookup;
    float mSoftClip[1024];
    float mDelayCurve[1024];
    float mCompGain[256];
    float mExpGain[256];
    float mLfoTable[256];
    float mCompEnvelope[64], mExpEnvelope[64];
    float mDelayPath[64]; ///< the feedback signal of the last block, by position in the block
    float mLineInput[65]; ///< the last line input of the block before, then the block's
    double mLfoPhase;
    int32_t mLastSerial;
    int32_t mChannelMode; ///< 0 stereo, 2 mono
    uint32_t mNoise;
    int32_t mOversampleFactor;
    float mModeGainA; ///< dry gain of the clipped input stage (mono)
    float mModeGainB; ///< dry gain of the input (stereo)
    float mWorkingDivider, mWorkingDrive, mWorkingInverseDrive, mWorkingHighPassLeak, mWorkingDelayOutputGain,
        mWorkingFeedbackGain, mWorkingWet, mWorkingInputDry, mWorkingClippedDry;
    float mSoftClipOut; ///< the input stage's last output
    float mLfoValue;
    float mWritePosition; ///< stages, 0 <= p < N (up to 4 N for a few samples after the line shortens)
    float mCurveX1, mCurveY1, mCurveA1, mCurveB0, mCurveB1; ///< 400 Hz high-pass before the line's curve
    int32_t mSettled; ///< 0 until the first block has set the memories after the line's curve
    float mBypass, mBypassCoef, mRampEnd;
    float mInputGain, mInputGainCoef, mInputGainWorking;
    float mOutputGain, mOutputGainCoef, mOutputGainWorking;
    SSarnocBlockCursor mCursor;
};
static_assert(std::is_trivially_copyable_v<SSarnocState> && std::is_standard_layout_v<SSarnocState>,
              "the state block is plain memory the host allocates and we fill");
static_assert(sizeof(SSarnocState) <= cSarnocStateBytes, "the state must fit the block the host allocates");
static_assert(alignof(SSarnocState) <= 16, "the host's allocator aligns private blocks to 16 bytes");

// [main thread]
/**
 * Fills a state block (zeroing it first) for an instance at `sampleRate` with block length `blockLength`
 * (16, 32 or 64), oversampling factor 4, 2 or 1 and channel mode 0 (stereo) or 2 (mono). The smoothed values
 * start at `last`, the parameter object's copies of its last records (zero before the first: valid, they
 * glide in).
 */
void ResetSarnocState(SSarnocState& state, float sampleRate, int32_t blockLength, int32_t oversampleFactor,
                      int32_t channelMode, const SSarnocLastCoefs& last) noexcept;
} // namespace Sarnoc
