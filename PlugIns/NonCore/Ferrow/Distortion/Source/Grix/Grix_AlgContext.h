#pragma once
/**
 * The op-amp distortion's algorithm context record: field i is port i of each of its three components,
 * filled by the host before every process call.
 */
#include "Grix_Coefs.h"
#include "Grix_State.h"

#include "Distortion_AlgContext.h"

#include <cstdint>
#include <type_traits>

namespace Grix
{
/** Field numbers after the category's five. */
enum EGrixField : int32_t
{
    kFieldCoefs = Distortion::kFirstModelField, ///< 5
    kFieldGainTable,                            ///< 6
    kFieldState,                                ///< 7
    kFieldUpDown,                               ///< 8
    kFieldMeters,                               ///< 9
    kNumFields
};

struct SGrix_Alg_Context
{
    Distortion::SCommonFields mCommon; ///< 0 .. 4
    const SGrixCoefs* mCoefs;          ///< 5
    const SGrixGainTable* mGainTable;  ///< 6
    SGrixState* mState;                ///< 7
    void* mUpDown;                     ///< 8: the category's up/down-sampler block, 360, 200 or 120 bytes
    float** mMeters;                   ///< 9: Distortion::kNumMeters slots
};
static_assert(std::is_standard_layout_v<SGrix_Alg_Context> &&
                  sizeof(SGrix_Alg_Context) == kNumFields * sizeof(void*),
              "the host sees the record as an array of pointer-sized fields");
} // namespace Grix
