#pragma once
/**
 * The wah's algorithm context record, its coefficient records and its two private blocks. One component
 * serves every sample rate with blocks of 16 samples. The field order is the contract with the host: field
 * i is port i of the component.
 */
#include "QVR_FastInterpolatedTableLookup.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace Wah
{
/** Samples per processing block, at every rate. */
inline constexpr int32_t cBlockLength = 16;
/** The shaper runs at twice the host rate. */
inline constexpr int32_t cOversampleFactor = 2;
/** Points of the shaper curve. */
inline constexpr int32_t cShaperPoints = 1024;

/** Pedal record (port 5): the filter's targets and the glide factor. */
struct SWahCoefs
{
    float mGain;      ///< 0: output gain g
    float mLowPass;   ///< 4: low-pass weight L
    float mBandPass;  ///< 8: band-pass weight 1 - L
    float mHighPass;  ///< 12: high-pass weight H
    float mSmoothing; ///< 16: per-step glide factor s
    int32_t mVoicing; ///< 20: 1 "Yowl", 0 "Murrow"; written only when the voicing changes
    float mFrequency; ///< 24: filter frequency coefficient F
    float mDamping;   ///< 28: filter damping Q
};
static_assert(sizeof(SWahCoefs) == 32 && offsetof(SWahCoefs, mVoicing) == 20 &&
                  offsetof(SWahCoefs, mDamping) == 28,
              "the pedal record is 32 bytes in this order");

/** Mix/gain record (port 6). */
struct SWahMixGain
{
    float mInputGain;  ///< 0: input trim (times 0.316 at line level)
    float mOutputGain; ///< 4: output trim (times 3.16 at line level)
    float mDryWeight;  ///< 8: 1 - Mix
};
static_assert(sizeof(SWahMixGain) == 12, "the mix/gain record is 12 bytes");

/** A block smoother with a linear ramp: smoothed value, coefficient, and where the last ramp ended. */
struct SWahRamp
{
    float mValue;
    float mCoefficient;
    float mRampEnd;
};

/** A block smoother without a ramp: smoothed value, coefficient, and the value the block works with. */
struct SWahGain
{
    float mValue;
    float mCoefficient;
    float mWorking;
};

/**
 * Private state (field 4), 4260 bytes. The two smoothing stages of the filter coefficients and of the
 * pedal's output gain, the filter memories, the 25 Hz high-pass, the shaper table with its lookup record,
 * and the block smoothers of bypass, mix and trims.
 */
struct SWahState
{
    int32_t mOversampleFactor; ///< 2
    float mGain2;              ///< output gain, second stage
    float mLowPass2, mBandPass2, mHighPass2, mFrequency2;
    float mDamping2;
    float mBand;  ///< filter band memory b
    float mLow;   ///< filter low memory l
    float mGain1; ///< output gain, first stage
    float mFrequency1, mDamping1, mLowPass1, mBandPass1;
    float mHighPass1;
    float mHighPassK, mHighPassB0, mHighPassB1; ///< 25 Hz high-pass: y = b0 x + b1 x1 - k y1
    float mHighPassY1, mHighPassX1;
    QVR_FastInterpolatedTableLookup<float, float> mShaperLookup;
    float mShaperTable[cShaperPoints];
    SWahRamp mBypass;
    SWahRamp mDry;
    SWahGain mInputGain;
    SWahGain mOutputGain;
};
static_assert(std::is_standard_layout_v<SWahState> && sizeof(SWahState) == 4260 &&
                  offsetof(SWahState, mShaperLookup) == 80 && offsetof(SWahState, mBypass) == 4212,
              "the state block is 4260 bytes in this order");

/**
 * Up/down-sampler block (field 7), 260 bytes: both coefficient sets, the up-sampler's 8-sample history
 * ring, the down-sampler's rings of even and odd samples, and the two write indices. The word after the up
 * history holds the position within the current 16-sample block, so a host buffer that ends inside a block
 * leaves it open for the next call; the rest of that area stays zero.
 */
struct SWahUpDown
{
    float mUpCoefs[16];   ///< 0..7 even phase, 8..15 odd phase; tap k applies to the sample k back
    float mDownCoefs[16]; ///< 0..7 on the even samples, 8..15 on the odd ones
    float mUpHistory[8];
    int32_t mBlockPosition; ///< 0..15: samples of the current block already processed
    float mSpare[7];
    float mDownEven[8];
    float mDownOdd[8];
    int16_t mUpIndex;   ///< ring slot the next up-sampler input goes to
    int16_t mDownIndex; ///< ring slot the next even/odd pair goes to
};
static_assert(std::is_standard_layout_v<SWahUpDown> && sizeof(SWahUpDown) == 260 &&
                  offsetof(SWahUpDown, mDownEven) == 192 && offsetof(SWahUpDown, mUpIndex) == 256,
              "the up/down-sampler block is 260 bytes in this order");

/** The context record: eight pointer fields, filled by the host before every process call. */
struct SWah_Alg_Context
{
    const int32_t* mMasterBypass; ///< 0: 0 or 1
    const int32_t* mBufferLength; ///< 1: samples in this call
    float** mInputs;              ///< 2: one channel
    float** mOutputs;             ///< 3: one channel
    SWahState* mState;            ///< 4
    const SWahCoefs* mPedal;      ///< 5
    const SWahMixGain* mMixGain;  ///< 6
    SWahUpDown* mUpDown;          ///< 7
};

/** Field numbers of the context record. */
enum EWahField : int32_t
{
    kFieldMasterBypass = 0,
    kFieldBufferLength,
    kFieldInputs,
    kFieldOutputs,
    kFieldState,
    kFieldPedal,
    kFieldMixGain,
    kFieldUpDown,
    kNumFields
};

static_assert(std::is_standard_layout_v<SWah_Alg_Context> &&
                  sizeof(SWah_Alg_Context) == kNumFields * sizeof(void*),
              "the host sees the record as an array of pointer-sized fields");
} // namespace Wah
