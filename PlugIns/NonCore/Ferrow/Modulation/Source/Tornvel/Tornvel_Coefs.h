#pragma once
/**
 * The rotary speaker's records: the coefficient packet (port 5), the private state (port 6), the algorithm
 * context, and the cabinet values the parameter object keeps between packets. Layouts are fixed: the host
 * allocates the registered sizes and the packet travels as bytes.
 */
#include "Modulation_Frame.h"
#include "Modulation_SineLFO.h"

#include "QVR_FastInterpolatedTableLookup.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace Tornvel
{
/** Samples per block at every rate. */
inline constexpr int32_t cBlockLength = 16;
/** Length of the horn and drum delay lines (a power of two: indices wrap with a mask). */
inline constexpr int32_t cLineLength = 128;
/** Offset of the second doppler tap behind the first, a fraction of a turn. */
inline constexpr float cSecondTapOffset = 0.66796875f;

/** The port-5 packet, 4192 bytes. Speeds in revolutions per second; phase offsets in turns. */
struct STornvelCoefs
{
    float mBalance;                 ///< 0: -100 drum only .. 100 horn only
    int32_t mFast;                  ///< 4: 1 while horn and drum run towards their fast speeds
    float mInputGain;               ///< 8
    float mCrossover;               ///< 12: one-pole at 800 Hz
    float mHornFeedback;            ///< 16: the horn resonance's three one-poles
    float mHornLowPass;             ///< 20: one-pole at 3500 Hz
    float mHornFast;                ///< 24
    float mHornAccel;               ///< 28
    float mDrumFast;                ///< 32
    float mDrumAccel;               ///< 36
    double mSamplePeriod;           ///< 40: 1 / fs
    float mSecondTap;               ///< 48: cSecondTapOffset
    float mHornMic2;                ///< 52: phase of the second microphone on the horn
    float mDrumMic2;                ///< 56
    float mHornAM;                  ///< 60: amplitude-modulation depth x 2^-24
    float mDrumAM;                  ///< 64
    float mDrumDecel;               ///< 68
    float mHornDecel;               ///< 72
    int32_t mHornDepth;             ///< 76: doppler depth in samples
    int32_t mDrumDepth;             ///< 80
    float mSine[LUT::cSineLFOSize]; ///< 84: copy of LUT::gSineLFO
    float mHornSlow;                ///< 4180: 0 while braking
    float mDrumSlow;                ///< 4184: 0 while braking
    int32_t mReserved;              ///< 4188: not written
};
static_assert(sizeof(STornvelCoefs) == 4192 && offsetof(STornvelCoefs, mSamplePeriod) == 40 &&
                  offsetof(STornvelCoefs, mSine) == 84 && offsetof(STornvelCoefs, mHornSlow) == 4180,
              "the packet layout is the host's contract");

/** The port-6 private state, 1192 bytes. */
struct STornvelState
{
    float mBalance;                                            ///< smoothed balance
    float mBalanceCoef;                                        ///< its per-block coefficient
    QVR_FastInterpolatedTableLookup<float, float> mHornLookup; ///< phase -1 .. 0 onto the sine table
    QVR_FastInterpolatedTableLookup<float, float> mDrumLookup; ///< phase 0 .. 1
    float mHornLine[cLineLength];
    float mDrumLine[cLineLength];
    float mHornGain, mDrumGain;   ///< from the balance, per block
    float mHornPhase, mDrumPhase; ///< turns; the horn runs down through -1 .. 0, the drum up through 0 .. 1
    float mCross1, mCross2;       ///< crossover one-poles
    float mResonance, mResonance1, mResonance2; ///< horn feedback filter: output, first and second stage
    float mHornLow;                             ///< horn low-pass
    double mHornSpeed, mDrumSpeed;              ///< revolutions per second
    int32_t mWriteIndex;                        ///< delay lines, last sample written
    Modulation::SFrameValues mFrame;
    /** Where the open block stands (0 .. 15) and the speed law chosen at its start (1 fast, 0 slow): a host
        buffer that ends inside a block leaves both for the next call. */
    int16_t mBlockPosition;
    int16_t mBlockFast;
};
static_assert(sizeof(STornvelState) == 1192 && std::is_trivially_copyable_v<STornvelState> &&
                  std::is_standard_layout_v<STornvelState>,
              "the state is the plain 1192-byte block the host allocates");

/** The context record: fields 0-4 the frame's, 5 the packet, 6 the state. */
struct STornvelAlg_Context
{
    Modulation::SFrameContext mFrame;
    const STornvelCoefs* mCoefs;
    STornvelState* mState;
};

/** Field numbers of the context record. */
enum ETornvelField : int32_t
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
static_assert(std::is_standard_layout_v<STornvelAlg_Context> &&
                  sizeof(STornvelAlg_Context) == kNumFields * sizeof(void*),
              "the host sees the record as an array of pointer-sized fields");

/** The cabinet values the parameter object keeps between packets (the last type loaded and the speed). */
struct STornvelMembers
{
    int32_t mFast = 0;  ///< the Speed switch asks for the fast speeds
    int32_t mBrake = 0; ///< the Speed switch is on Brake
    float mHornDoppler = 0.0f, mDrumDoppler = 0.0f;
    float mHornFast = 0.0f, mHornSlow = 0.0f, mHornAccelTime = 0.0f, mHornDecelTime = 0.0f;
    float mDrumFast = 0.0f, mDrumSlow = 0.0f, mDrumAccelTime = 0.0f, mDrumDecelTime = 0.0f;
};

/** Speed switch values. */
enum ETornvelSpeed : int32_t
{
    kSpeedSlow = 0,
    kSpeedBrake = 1,
    kSpeedFast = 2,
};
/** Number of cabinet types. */
inline constexpr int32_t cNumTypes = 8;
} // namespace Tornvel
