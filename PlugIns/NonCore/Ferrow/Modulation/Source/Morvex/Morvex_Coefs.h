#pragma once
/**
 * The four-stage phaser's records: the coefficient packet (port 5), the private state (port 6) and the
 * algorithm context. Layouts are fixed: the packet travels as bytes and the host allocates the registered
 * state size.
 */
#include "Modulation_Frame.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace Morvex
{
/** Port 5, 40 bytes. */
struct SMrvxPhaserCoefs
{
    uint8_t mIndependentLFO; ///< 0: the right channel follows the left oscillator
    uint8_t mPadding[3];
    float mSweepRest;      ///< 4: e, the exponent of the corner at rest
    float mSweepSpan;      ///< 8: f, how far the exponent falls at full sweep
    float mFeedback;       ///< 12: b
    float mPhaseStep;      ///< 16: oscillator phase step per block (the phase spans 2 per cycle)
    float mPhaseStepRight; ///< 20: an independent right oscillator's step (not read)
    float mOffset;         ///< 24: the right channel's phase offset, 2
    float mWetDry;         ///< 28: a, 0.5
    float mInverseBlock;   ///< 32: 1 / N
    int32_t mBlock;        ///< 36: N
};
static_assert(sizeof(SMrvxPhaserCoefs) == 40 && offsetof(SMrvxPhaserCoefs, mSweepRest) == 4 &&
                  offsetof(SMrvxPhaserCoefs, mBlock) == 36,
              "the packet layout is the host's contract");

/** Port 6, 156 bytes. */
struct SMrvxPhaserState
{
    float mWetGain;                  ///< 0
    float mDryGain;                  ///< 4
    int32_t mCounter;                ///< 8: samples to the next control update (1 at a block's start)
    float mFeedbackGain;             ///< 12
    int32_t mBlockPosition;          ///< 16: samples of the open block done, 0 .. N - 1
    float mPhase;                    ///< 20: oscillator phase in (-1, 1]
    float mPhaseRight;               ///< 24
    float mK3, mK3Step;              ///< 28
    float mOffset;                   ///< 36
    float mK1, mK1Step;              ///< 40
    float mK0, mK0Step;              ///< 48
    float mK2, mK2Step;              ///< 56
    float mLastLeft;                 ///< 64: the left fourth stage's last output
    float mLastRight;                ///< 68
    float mLeft[4];                  ///< 72: left stage states
    float mGainSteps[2];             ///< 88: per-sample steps of the open block's wet and dry gains
    float mRight[4];                 ///< 96: right stage states
    float mFeedbackStep;             ///< 112: per-sample step of the open block's feedback gain
    float mSpare;                    ///< 116
    float mRampFactor;               ///< 120: 2 / (rate / N)
    float mHalf;                     ///< 124: 0.5, not read
    int32_t mChannelMode;            ///< 128
    Modulation::SFrameValues mFrame; ///< 132
};
static_assert(sizeof(SMrvxPhaserState) == 156 && offsetof(SMrvxPhaserState, mLeft) == 72 &&
                  offsetof(SMrvxPhaserState, mRight) == 96 &&
                  offsetof(SMrvxPhaserState, mRampFactor) == 120 &&
                  offsetof(SMrvxPhaserState, mFrame) == 132 && std::is_trivially_copyable_v<SMrvxPhaserState>,
              "the state layout");

/** The context record: fields 0-4 the frame's, 5 the packet, 6 the state. */
struct SMorvexAlg_Context
{
    Modulation::SFrameContext mFrame;
    const SMrvxPhaserCoefs* mCoefs;
    SMrvxPhaserState* mState;
};

enum EMorvexField : int32_t
{
    kFieldInputs = 0,
    kFieldOutputs,
    kFieldBufferLength,
    kFieldMasterBypass,
    kFieldMix,
    kFieldCoefs,
    kFieldState,
    kNumFields
};
static_assert(std::is_standard_layout_v<SMorvexAlg_Context> &&
                  sizeof(SMorvexAlg_Context) == kNumFields * sizeof(void*),
              "the host sees the record as an array of pointer-sized fields");
} // namespace Morvex
