#pragma once
/**
 * The compressor's algorithm context record, its three coefficient packets and its two private blocks.
 * The field order is the contract with the host (field i is port i of the component); the packet and block
 * layouts are the contract between the parameter object and the process function.
 */
#include "Ferrow_UpDownBlock.h"
#include "QVRDescriptionTypes.h"
#include "QVR_FastInterpolatedTableLookup.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace Dorrick
{
/** Field numbers of the context record. */
enum EDorrickField : int32_t
{
    kFieldMasterBypass = 0,
    kFieldInputs,
    kFieldOutputs,
    kFieldBufferLength,
    kFieldSustain,
    kFieldFilters,
    kFieldGain,
    kFieldUpDown,
    kFieldState,
    kFieldMeters,
    kNumFields
};

/** Meter slots of field 9, in registration order. */
enum EDorrickMeter : int32_t
{
    kMeterOutputLeft = 0, ///< 'mtLO': output peak
    kMeterInputLeft,      ///< 'mtLI': peak of the trimmed input
    kMeterOutputRight,    ///< 'mtRO': never written (mono)
    kMeterInputRight,     ///< 'mtRI': never written (mono)
    kMeterGainReduction,  ///< 'Cmp0': 0 none .. 1 full
    kNumMeters
};

/** The meter identifiers in slot order. */
inline constexpr uint32_t cMeterIDs[kNumMeters] = {QVR_FourCC("mtLO"), QVR_FourCC("mtLI"), QVR_FourCC("mtRO"),
                                                   QVR_FourCC("mtRI"), QVR_FourCC("Cmp0")};

/** Base-rate block: every rate family works in blocks of 16 host samples. */
inline constexpr int32_t cBlockLength = 16;

/** Sustain packet (port 4): what the Sustain knob sets. */
struct SDorrickSustain
{
    float mKnob;          ///< knob position 0..1
    float mOTAGain;       ///< linear gain into the gain cell
    float mThreshold;     ///< T, linear
    float mHalfThreshold; ///< T / 2
    double mSampleRate;   ///< Hz
    float mAttack;        ///< detector coefficient while the level rises (0: instant)
    float mRelease;       ///< detector coefficient while it falls (0: instant)
};

/** Gain packet (port 6). */
struct SDorrickGain
{
    float mLevel;      ///< 0..1
    float mInputGain;  ///< trim and line/instrument pad
    float mOutputGain; ///< trim and line/instrument make-up
    float mMix;        ///< wet share 0..1
};

/** First-order section y = b0 x + b1 x1 - k y1, its three coefficients in packet order. */
struct SDorrickFirstOrder
{
    float mK, mB0, mB1;
};

/** Filters packet (port 5): built once per object for the rate it opened at. */
struct SDorrickFilters
{
    SDorrickFirstOrder mShelf;      ///< 9 kHz pre-emphasis shelf at the oversampled rate
    float mLowPassA;                ///< 1250 Hz de-emphasis: input weight 1 - h
    float mLowPassB;                ///< and feedback weight -h
    SDorrickFirstOrder mHighPass40; ///< at the base rate
    SDorrickFirstOrder mHighPass10; ///< at the oversampled rate (carried, not processed)
    SDorrickFirstOrder mHighPass50; ///< at the base rate
    int32_t mOversampling;          ///< M: 4, 2 or 1
};

static_assert(sizeof(SDorrickSustain) == 32 && offsetof(SDorrickSustain, mSampleRate) == 16 &&
                  offsetof(SDorrickSustain, mRelease) == 28,
              "the Sustain packet is 32 bytes");
static_assert(sizeof(SDorrickGain) == 16, "the Gain packet is 16 bytes");
static_assert(sizeof(SDorrickFilters) == 60 && offsetof(SDorrickFilters, mLowPassA) == 12 &&
                  offsetof(SDorrickFilters, mHighPass40) == 20 &&
                  offsetof(SDorrickFilters, mHighPass50) == 44 &&
                  offsetof(SDorrickFilters, mOversampling) == 56,
              "the Filters packet is 60 bytes");

/** The up/down-sampler block (field 7): the 4x pair for 44.1/48 kHz, then the 2x pair for 88.2/96 kHz, each
    working on 16 host samples per call. */
struct SDorrickUpDownState
{
    Ferrow::SUpDownBlock<cBlockLength, 4> m4x;
    Ferrow::SUpDownBlock<cBlockLength, 2> m2x;
};
inline constexpr uint32_t cUpDownBytes = 560;
static_assert(sizeof(SDorrickUpDownState) == cUpDownBytes, "the host allocates 560 bytes for the samplers");

/** Points of the OTA transfer table, and the room the state block gives it. */
inline constexpr int32_t cOTAPoints = 1024;
inline constexpr int32_t cOTATableRoom = 1033;

/**
 * Where the process function stands inside a 16-sample block. It lives in the spare room after the OTA
 * table. A host buffer that ends inside a block leaves the block open and the next call finishes it, so the
 * per-block steps (smoothing, ramps, gain-reduction meter) keep their timing whatever the host's buffer
 * length.
 */
struct SDorrickBlockCursor
{
    int32_t mPosition; ///< samples of the current block already processed, 0 .. 15
    float mMinGain;    ///< smallest cell gain 2^-g in the block so far
    float mBypassStep; ///< per-sample step of the bypass ramp in this block
    float mDryStep;    ///< per-sample step of the mix ramp in this block
    float mSpare[cOTATableRoom - cOTAPoints - 4];
};

/** A value smoothed once per block: current value and coefficient. */
struct SDorrickSmoother
{
    float mValue;
    float mCoef;
};

/** A smoothed gain and the copy the block's samples use. */
struct SDorrickSmoothedGain
{
    float mValue;
    float mCoef;
    float mWorking;
};

/** The state block (field 8), members in layout order. */
struct SDorrickState
{
    // Filter memories: previous output (y1) and input (x1).
    float mShelfY1, mShelfX1;
    float mLowPassY1;
    float mEnvelope;
    float mHighPass40Y1, mHighPass40X1;
    float mUnused[2];
    float mHighPass50Y1, mHighPass50X1;

    float mOTATable[cOTAPoints];
    SDorrickBlockCursor mCursor;
    QVR_FastInterpolatedTableLookup<float, float> mOTALookup;

    SDorrickSmoother mLevel;
    SDorrickSmoother mOTAGain;
    float mLevelWorking;
    SDorrickSmoothedGain mInputGain;
    SDorrickSmoothedGain mOutputGain;
    float mOTAGainWorking;
    float mReduction; ///< gain-reduction exponent g: the cell's gain is 2^-g
    float mDry;       ///< dry weight, smoothed toward 1 - mix
    float mDryCoef;
    float mDryRampEnd;  ///< where the current block's mix ramp ends
    float mBypassRamp;  ///< bypass weight q where the current block's ramp starts
    float mBypassValue; ///< smoothed bypass weight v
    float mBypassCoef;
};
inline constexpr uint32_t cStateBytes = 4284;
static_assert(sizeof(SDorrickBlockCursor) == (cOTATableRoom - cOTAPoints) * sizeof(float),
              "the cursor fills the spare room after the table");
static_assert(sizeof(SDorrickState) == cStateBytes && offsetof(SDorrickState, mOTATable) == 40 &&
                  offsetof(SDorrickState, mOTALookup) == 40 + cOTATableRoom * sizeof(float),
              "the host allocates 4284 bytes for the state");
static_assert(std::is_standard_layout_v<SDorrickState> && std::is_trivially_copyable_v<SDorrickState>);

/** The context record: ten pointer fields, filled by the host before every process call. */
struct SDorrick_Alg_Context
{
    const int32_t* mMasterBypass;    ///< 0: 0 or 1
    float** mInputs;                 ///< 1: one channel
    float** mOutputs;                ///< 2: one channel
    const int32_t* mBufferLength;    ///< 3: samples in this call
    const SDorrickSustain* mSustain; ///< 4
    const SDorrickFilters* mFilters; ///< 5
    const SDorrickGain* mGain;       ///< 6
    SDorrickUpDownState* mUpDown;    ///< 7
    SDorrickState* mState;           ///< 8
    float** mMeters;                 ///< 9: kNumMeters slots
};
static_assert(std::is_standard_layout_v<SDorrick_Alg_Context> &&
                  sizeof(SDorrick_Alg_Context) == kNumFields * sizeof(void*),
              "the host sees the record as an array of pointer-sized fields");
} // namespace Dorrick
