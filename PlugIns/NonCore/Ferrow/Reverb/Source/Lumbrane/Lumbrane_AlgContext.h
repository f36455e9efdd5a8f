#pragma once
/** Reverb::SLumbraneAlg_Context: the multi-type reverb's context record; field i is port i of the component.
 */
#include "Lumbrane_Coefs.h"
#include "Lumbrane_State.h"

#include "QVR_IDma.h"

#include <cstdint>
#include <type_traits>

namespace Reverb
{
/** Nine pointer fields, filled by the host before every process call. */
struct SLumbraneAlg_Context
{
    float** mInputs;                      ///< 0: one buffer per input channel
    float** mOutputs;                     ///< 1: one buffer per output channel
    int32_t* mBufferLength;               ///< 2: samples in this call
    int32_t* mMasterBypass;               ///< 3: 0 or 1
    const SLumbraneCoefs* mCoefs;         ///< 4: the coefficient packet
    SLumbraneDelayLineBlock* mDelayLines; ///< 5: the delay memory, cleared by the parameter object
    SLumbraneState* mState;               ///< 6: filled by the parameter object's ResetFieldData
    QVR_IDma* mScatter;                   ///< 7: writes the delay-line inputs into the FIFO
    QVR_IDma* mGather;                    ///< 8: reads the taps out of the FIFO
};

/** Field numbers of the context record. */
enum ELumbraneField : int32_t
{
    kLumbraneFieldInputs = 0,
    kLumbraneFieldOutputs,
    kLumbraneFieldBufferLength,
    kLumbraneFieldMasterBypass,
    kLumbraneFieldCoefs,
    kLumbraneFieldDelayLines,
    kLumbraneFieldState,
    kLumbraneFieldScatter,
    kLumbraneFieldGather,
    kLumbraneNumFields
};

static_assert(std::is_standard_layout_v<SLumbraneAlg_Context> &&
                  sizeof(SLumbraneAlg_Context) == kLumbraneNumFields * sizeof(void*),
              "the host sees the record as an array of pointer-sized fields");
} // namespace Reverb
