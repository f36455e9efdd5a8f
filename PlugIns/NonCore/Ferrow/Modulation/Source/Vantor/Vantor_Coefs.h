#pragma once
/**
 * The chorus/vibrato's records: the sync/rate packet (port 5), the output-matrix packet (port 6), the private
 * state (port 7) and the algorithm context. Layouts are fixed: the packets travel as bytes and the host
 * allocates the registered state size.
 */
#include "Modulation_Frame.h"
#include "Modulation_SineLFO.h"

#include "QVR_FastInterpolatedTableLookup.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace Vantor
{
/** Entries of the delay line: the longest line (0.012 s at 192 kHz, 2304 samples) and its three guard cells.
 */
inline constexpr int32_t cLineEntries = 2308;
/** Oscillator table size (a period over entries 0 .. 1022, entry 1023 the repeated end). */
inline constexpr int32_t cLFOSize = LUT::cSineLFOSize;
/** The longest block (176.4/192 kHz). */
inline constexpr int32_t cMaxBlock = 64;

/** Mode values of the sync/rate packet. */
enum EVantorMode : int32_t
{
    kModeChorus = 0,
    kModeVibrato = 1,
};

/** Port 5, 64 bytes: mode, sweep depth and rate, and the lookup of the oscillator tables over phase 0..1. */
struct SVantorSyncRateCoefs
{
    int32_t mMode;                                         ///< 0 chorus, 1 vibrato
    float mDepth;                                          ///< 4: sweep depth in samples
    double mSampleRate;                                    ///< 8
    double mPhaseStep;                                     ///< 16: sweep rate / sample rate, per sample
    QVR_FastInterpolatedTableLookup<float, float> mLookup; ///< 24: 1023 points over 0..1
    int32_t mPadding;                                      ///< 60: 0
};
static_assert(sizeof(SVantorSyncRateCoefs) == 64 && offsetof(SVantorSyncRateCoefs, mLookup) == 24,
              "the packet layout is the host's contract");

/** Port 6, 20 bytes: the output matrix. */
struct SVantorMixMatrix
{
    float mDryLeft, mDryRight, mWetLeft, mWetRight;
    float mTap; ///< gain of the fixed tap on the left output
};
static_assert(sizeof(SVantorMixMatrix) == 20, "the packet layout is the host's contract");

/** Ramped values of the render, in the order of their per-block steps. */
enum EVantorRamp : int32_t
{
    kRampDryLeft = 0,
    kRampDryRight,
    kRampWetLeft,
    kRampWetRight,
    kRampTap,
    kRampFeedback,
    kRampDepth,
    kNumRamps
};

/**
 * Port 7: the private state. The first 17552 bytes are the model's state; the open block follows: where a
 * block that a host buffer ended inside stands, the steps of its ramps and its oscillator values, so the next
 * call finishes it exactly as one call would have.
 */
struct SVantorState
{
    int32_t mChannelMode;            ///< 0 stereo, 1 mono to stereo, 2 mono
    int32_t mLineLength;             ///< 4: L = 0.012 s of samples
    int32_t mWrite;                  ///< 8: last position written
    int32_t mReserved;               ///< 12: 100, not read
    int32_t mTapDistance;            ///< 16: 0.005 s of samples
    float mFilter1;                  ///< 20: input filter, first one-pole
    float mFilter2;                  ///< 24: second one-pole
    float mFilter3;                  ///< 28: integrator section, first state
    float mFilter4;                  ///< 32: its output, the value last written into the line
    float mFilterCoef;               ///< 36: C
    float mLFOCoef;                  ///< 40: 200 / rate
    float mLFOValue;                 ///< 44: smoothed oscillator value
    float mLastFraction;             ///< 48: fraction of the last read (written, not read)
    float mBaseDelay;                ///< 52: samples
    float mFeedbackTarget;           ///< 56: 0
    float mGains[4];                 ///< 60: dry left, dry right, wet left, wet right
    float mTap;                      ///< 76
    float mFeedback;                 ///< 80
    float mDepth;                    ///< 84: samples
    float mRampFactor;               ///< 88: 2 / (rate / N)
    float mLine[cLineEntries];       ///< 92
    float mChorusTable[cLFOSize];    ///< 9324: copy of LUT::gVantorTriLFO
    float mVibratoTable[cLFOSize];   ///< 13420: copy of LUT::gSineLFO
    int32_t mPadding;                ///< 17516
    double mPhase;                   ///< 17520: oscillator phase 0..1
    Modulation::SFrameValues mFrame; ///< 17528
    // The open block.
    int32_t mBlockPosition;       ///< 17552: samples of the open block done, 0 .. N - 1
    float mSteps[kNumRamps];      ///< per-sample steps of the block's ramps
    float mOscillator[cMaxBlock]; ///< the block's smoothed oscillator values
};
static_assert(offsetof(SVantorState, mLine) == 92 && offsetof(SVantorState, mChorusTable) == 9324 &&
                  offsetof(SVantorState, mVibratoTable) == 13420 && offsetof(SVantorState, mPhase) == 17520 &&
                  offsetof(SVantorState, mFrame) == 17528 && offsetof(SVantorState, mBlockPosition) == 17552,
              "the state layout");
static_assert(sizeof(SVantorState) == 17840 && std::is_trivially_copyable_v<SVantorState> &&
                  std::is_standard_layout_v<SVantorState>,
              "the state is the plain block the host allocates");

/** The context record: fields 0-4 the frame's, 5 and 6 the packets, 7 the state. */
struct SVantor_Alg_Context
{
    Modulation::SFrameContext mFrame;
    const SVantorSyncRateCoefs* mCoefs;
    const SVantorMixMatrix* mMatrix;
    SVantorState* mState;
};

/** Field numbers of the context record. */
enum EVantorField : int32_t
{
    kFieldInputs = 0,
    kFieldOutputs,
    kFieldBufferLength,
    kFieldMasterBypass,
    kFieldMix,
    kFieldSyncRate,
    kFieldMatrix,
    kFieldState,
    kNumFields
};
static_assert(std::is_standard_layout_v<SVantor_Alg_Context> &&
                  sizeof(SVantor_Alg_Context) == kNumFields * sizeof(void*),
              "the host sees the record as an array of pointer-sized fields");
} // namespace Vantor
