#pragma once
/**
 * The tape-loop echo's private state block (context field 7): every filter memory, smoothed coefficient,
 * oscillator and ring the process function carries from one block to the next. The host allocates the
 * same number of bytes for every rate family; ResetOmdrelState fills the block once, before processing
 * starts, and from then on only the process function writes it.
 */
#include "Omdrel_Coefs.h"
#include "Omdrel_Sections.h"

#include "QVR_FastInterpolatedTableLookup.h"

#include <cstdint>
#include <type_traits>

namespace Omdrel
{
/** Bytes the host allocates for the state block, whatever the rate. */
inline constexpr uint32_t cOmdrelStateBytes = 7496;
/** Points of the tape transfer table. */
inline constexpr int32_t cOmdrelTapePoints = 1024;
/** Length of the comb ring; the comb taps the sample written 239 samples before. */
inline constexpr int32_t cOmdrelCombLength = 240;
/** The saturation always runs on this many samples per block (at 176.4/192 kHz). */
inline constexpr int32_t cOmdrelOversampledBlock = 64;

/** Settle detector: a first-order low-pass run once per block on the delay in samples. */
struct SOmdrelSettleFilter
{
    float mB0, mB1, mA1;
    float mX1, mY1;
};

/** Muffler: a smoothed one-pole whose target pair switches between 500 Hz and 25 kHz. */
struct SOmdrelMuffler
{
    SOmdrelOnePoleCoefs mTarget;
    SOmdrelSmoothedOnePole mFilter;
};

/** Wow oscillator (magic circle, advanced once per block): x -= e*y; y += e*x. */
struct SOmdrelWowOscillator
{
    double mE, mX, mY;
};

/** Master-bypass cross-fade: smoothed value, its factor, and the gain the last block's ramp ended on. */
struct SOmdrelBypass
{
    float mValue;
    float mFactor;
    float mRampEnd;
};

/** Input or output trim: smoothed once per block toward the misc record's gain. */
struct SOmdrelTrim
{
    float mCurrent;
    float mFactor;
    float mWorking;
};

/**
 * Where the process function stands inside a block. A host buffer that ends inside a block leaves the
 * block open; the next call finishes it before starting a new one, so per-block updates (smoothing, wow
 * oscillators, settle detector, bypass ramp) keep the same timing whatever the host's buffer length.
 */
struct SOmdrelBlockCursor
{
    int32_t mPosition; ///< samples of the current block already processed, 0 .. B - 1
    float mWowLin;     ///< the wow sum interpolated up to the last processed sample
    float mWowStep;    ///< per-sample step of that interpolation in this block
    float mBypassGain; ///< cross-fade gain for the next sample
    float mBypassStep; ///< per-sample step of the cross-fade in this block
};

/** The state block, members in layout order. */
struct SOmdrelState
{
    SOmdrelFirstOrder mInputHighPass[2];         ///< 8 Hz, left and right
    SOmdrelOnePole mInputLowPass[2];             ///< 13.5 kHz, left and right
    SOmdrelFirstOrder mPostEQHighPass;           ///< 35 Hz
    SOmdrelSmoothedFirstOrder mOutputLowPass1;   ///< head-tilt words 55-57
    SOmdrelSmoothedFirstOrder mFeedbackHighPass; ///< words 66-68
    SOmdrelFirstOrder mOutputHighPass;           ///< 35 Hz
    SOmdrelSmoothedOnePole mOutputOnePole;       ///< words 58-59
    SOmdrelSmoothedFirstOrder mOutputLowPass2;   ///< words 63-65
    SOmdrelSmoothedFirstOrder mFeedbackLowPass;  ///< words 60-62
    SOmdrelFollower mDelaySmoother[2];           ///< delay in samples, two cascaded followers
    SOmdrelSettleFilter mSettle;
    SOmdrelFollower mWowSmoother[2];  ///< wow offset in samples, two cascaded followers
    SOmdrelFirstOrder mHissShelfHigh; ///< gain 1 at 0 Hz, 0.5 at fs/2
    SOmdrelFirstOrder mHissShelfLow;  ///< gain 12 at 0 Hz, 1 at fs/2
    SOmdrelMuffler mMuffler;
    SOmdrelSmoothedEQ mEQ[kNumEQ]; ///< in head-tilt record order
    SOmdrelSmoothedGain mFeedback, mWetGain, mDryGain, mRecordLevel;
    SOmdrelWowOscillator mWow[4];             ///< 2.5, 5.2, 7.45, 9.7 Hz
    float mPlayback[cOmdrelOversampledBlock]; ///< feedback signal of the last block, by position in the block
    float mCombRing[cOmdrelCombLength];
    float mTapeTable[cOmdrelTapePoints];
    QVR_FastInterpolatedTableLookup<float, float> mTapeLookup;
    int32_t mSerialASeen, mSerialBSeen;
    int32_t mWriteIndex;       ///< delay line, next sample to write
    int32_t mOversampleFactor; ///< 4, 2 or 1
    int32_t mChannelMode;      ///< 0 stereo, 2 mono
    uint32_t mNoise;           ///< hiss generator
    int32_t mCombIndex;
    int32_t mDelayLineLength; ///< samples
    float mWorkingFeedback, mWorkingRecordLevel, mWorkingWet, mWorkingDry;
    float mPrevWowSum;
    float mWowOut[4];
    SOmdrelOnePoleCoefs mMuffle500, mMuffle25k;
    SOmdrelBypass mBypass;
    SOmdrelTrim mInputGain, mOutputGain;
    SOmdrelBlockCursor mCursor;
};

static_assert(std::is_trivially_copyable_v<SOmdrelState> && std::is_standard_layout_v<SOmdrelState>,
              "the state block is plain memory the host allocates and we fill");
static_assert(sizeof(SOmdrelState) <= cOmdrelStateBytes, "the state must fit the block the host allocates");
static_assert(alignof(SOmdrelState) <= 16, "the host's allocator aligns private blocks to 16 bytes");

// [main thread]
/**
 * Fills a state block (zeroing it first) for an instance at `sampleRate` with block length `blockLength`
 * (16, 32 or 64), oversampling factor 4, 2 or 1 and channel mode 0 (stereo) or 2 (mono). The smoothed
 * coefficients start at the last records the parameter object computed (`lastMisc`: words 0-5 and 8-10;
 * `lastHeadTilt`: all), so a new instance starts on target; zero records are valid and glide in.
 */
void ResetOmdrelState(SOmdrelState& state, float sampleRate, int32_t blockLength, int32_t oversampleFactor,
                      int32_t channelMode, const SOmdrelCoefsMisc& lastMisc,
                      const SOmdrelCoefsHeadTilt& lastHeadTilt) noexcept;
} // namespace Omdrel
