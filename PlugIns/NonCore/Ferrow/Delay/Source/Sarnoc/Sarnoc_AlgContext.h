#pragma once
/**
 * The bucket-brigade delay's algorithm context record, one type for the three sample-rate families. The field
 * order is the contract with the host: field i is port i of the component.
 */
#include "Sarnoc_Coefs.h"
#include "Sarnoc_State.h"

#include <cstdint>
#include <type_traits>

namespace Sarnoc
{
/** What differs between the components: block length, oversampling factor, up/down-sampler block. */
template <int B> struct SSarnocFamily
{
    static_assert(B == 16 || B == 32 || B == 64, "the families process blocks of 16, 32 and 64 samples");
    static constexpr int32_t cBlockLength = B;
    static constexpr int32_t cOversampleFactor = 64 / B;
    static constexpr uint32_t cUpDownBytes = B == 16 ? 360u : B == 32 ? 200u : 120u;
};

/** Meter slots of field 10, in registration order. */
enum ESarnocMeter : int32_t
{
    kMeterOutputLeft = 0, ///< 'mtLO'
    kMeterInputLeft,      ///< 'mtLI'
    kMeterOutputRight,    ///< 'mtRO'
    kMeterInputRight,     ///< 'mtRI'
    kNumMeters
};

/** The context record: eleven pointer fields, filled by the host before every process call. */
struct SSarnoc_Alg_Context
{
    float** mInputs;                              ///< 0: one buffer per input channel
    float** mOutputs;                             ///< 1: one buffer per output channel
    int32_t* mBufferLength;                       ///< 2: samples in this call
    int32_t* mMasterBypass;                       ///< 3: 0 or 1
    const SSarnocCoefsMixGain* mCoefsMixGain;     ///< 4
    const SSarnocCoefsChorusNoise* mCoefsChorus;  ///< 5
    const SSarnocCoefsDelayTime* mCoefsDelayTime; ///< 6
    float* mRing;                                 ///< 7: cSarnocRingCells cells, zero-filled
    SSarnocState* mState;                         ///< 8: cSarnocStateBytes, filled by ResetSarnocState
    void* mUpDown;                                ///< 9: SSarnocFamily<B>::cUpDownBytes
    float** mMeters;                              ///< 10: kNumMeters slots
};

/** Field numbers of the context record. */
enum ESarnocField : int32_t
{
    kFieldInputs = 0,
    kFieldOutputs,
    kFieldBufferLength,
    kFieldMasterBypass,
    kFieldCoefsMixGain,
    kFieldCoefsChorusNoise,
    kFieldCoefsDelayTime,
    kFieldRing,
    kFieldState,
    kFieldUpDown,
    kFieldMeters,
    kNumFields
};
static_assert(std::is_standard_layout_v<SSarnoc_Alg_Context> &&
                  sizeof(SSarnoc_Alg_Context) == kNumFields * sizeof(void*),
              "the host sees the record as an array of pointer-sized fields");
} // namespace Sarnoc
