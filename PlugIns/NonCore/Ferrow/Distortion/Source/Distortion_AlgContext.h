#pragma once
/**
 * What every distortion model's algorithm context record and private state share: context fields 0 to 4,
 * the frame's block of the state, the rate families, and the meter slots. [real-time thread]
 */
#include <cstdint>
#include <type_traits>

namespace Distortion
{
/** Fields 0 to 4 of every distortion context record, filled by the host before each process call. */
struct SCommonFields
{
    float** mInputs;              ///< 0: one channel
    float** mOutputs;             ///< 1: one channel
    const int32_t* mBufferLength; ///< 2: samples in this call
    const int32_t* mMasterBypass; ///< 3: 0 or 1
    const float* mDryWeight;      ///< 4: 1 - Mix
};
static_assert(std::is_standard_layout_v<SCommonFields> && sizeof(SCommonFields) == 5 * sizeof(void*),
              "the host sees the record as pointer-sized fields");

/** Field numbers of the common fields; a model's packets follow from kFirstModelField on. */
enum ECommonField : int32_t
{
    kFieldInputs = 0,
    kFieldOutputs,
    kFieldBufferLength,
    kFieldMasterBypass,
    kFieldDryWeight,
    kFirstModelField
};

/** Meter slots of the meters field, in registration order. */
enum EMeter : int32_t
{
    kMeterOutput = 0, ///< 'mtLO'
    kMeterInput,      ///< 'mtLI'
    kNumMeters
};

/** The circuits run at 176.4/192 kHz: every block is lifted to this many samples. */
inline constexpr int32_t cOversampledBlock = 64;

/** Bytes of the up/down-sampler field in the component of block length B: 360, 200 or 120. */
constexpr uint32_t UpDownFieldBytes(int32_t blockLength) noexcept
{
    return blockLength == 16 ? 360u : blockLength == 32 ? 200u : 120u;
}

/**
 * A crossfade weight: one-pole smoothed toward its target once per block by `step`, then ramped linearly
 * across the block, starting at the new smoothed value, with the slope from the last ramp's end to it
 * (Distortion_Frame.h).
 */
struct SCrossfade
{
    float mValue;   ///< smoothed weight
    float mStep;    ///< smoothing step per block
    float mRampEnd; ///< where the last block's ramp ended
};

/**
 * The frame's part of a model's private state. The model's ResetFieldData seeds it; the model's per-block
 * smoothing moves the two trims; the frame owns the rest.
 */
struct SFrameState
{
    int32_t mOversampleFactor; ///< 4, 2 or 1: must be 64 / block length of the component
    float mInputTrim;          ///< smoothed input trim (working value)
    float mOutputTrim;         ///< smoothed output trim (working value)
    SCrossfade mBypass;
    SCrossfade mDry;
    float mBlockInputTrim; ///< the input trim of the open block (the value before its smoothing step)
    int32_t mPosition;     ///< samples of the open block already processed, 0 .. B - 1
};
static_assert(sizeof(SFrameState) == 44, "the frame block is part of fixed-size state blocks");
} // namespace Distortion
