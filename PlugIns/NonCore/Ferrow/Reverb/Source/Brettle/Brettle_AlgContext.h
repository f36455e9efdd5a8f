#pragma once
/** Reverb::SSpringAlg_Context: the spring reverb's context record; field i is port i of the component. */
#include "Brettle_Coefs.h"
#include "Brettle_State.h"

#include "QVR_IDma.h"

#include <cstdint>
#include <type_traits>

namespace Reverb
{
/** The delay memory: the FIFO of the 16 lines, then 64 bytes left unused. */
struct SBrettleDelayLineBlock
{
    float mFifo[cBrettleFifoSamples];
    uint8_t mUnused[cBrettleDelayBlockBytes - cBrettleFifoBytes];
};
static_assert(sizeof(SBrettleDelayLineBlock) == cBrettleDelayBlockBytes);

/** Nine pointer fields, filled by the host before every process call (the order differs from the other
 * reverb's). */
struct SSpringAlg_Context
{
    float** mInputs;                     ///< 0: one buffer
    float** mOutputs;                    ///< 1: one buffer
    int32_t* mMasterBypass;              ///< 2: 0 or 1
    int32_t* mBufferLength;              ///< 3: samples in this call
    const SBrettleCoefs* mCoefs;         ///< 4
    SBrettleState* mState;               ///< 5: filled by the parameter object's ResetFieldData
    SBrettleDelayLineBlock* mDelayLines; ///< 6: cleared by the parameter object
    QVR_IDma* mScatter;                  ///< 7
    QVR_IDma* mGather;                   ///< 8
};

enum EBrettleField : int32_t
{
    kBrettleFieldInputs = 0,
    kBrettleFieldOutputs,
    kBrettleFieldMasterBypass,
    kBrettleFieldBufferLength,
    kBrettleFieldCoefs,
    kBrettleFieldState,
    kBrettleFieldDelayLines,
    kBrettleFieldScatter,
    kBrettleFieldGather,
    kBrettleNumFields
};

static_assert(std::is_standard_layout_v<SSpringAlg_Context> &&
                  sizeof(SSpringAlg_Context) == kBrettleNumFields * sizeof(void*),
              "the host sees the record as an array of pointer-sized fields");
} // namespace Reverb
