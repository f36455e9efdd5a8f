#pragma once
/**
 * The overdrive/boost's algorithm context record: field i is port i of each of its three components, filled
 * by the host before every process call.
 */
#include "Zeltor_Coefs.h"
#include "Zeltor_State.h"

#include "Distortion_AlgContext.h"

#include <cstdint>
#include <type_traits>

namespace Zeltor
{
/** Field numbers after the category's five. */
enum EZeltorField : int32_t
{
    kFieldCoefs = Distortion::kFirstModelField, ///< 5
    kFieldState,                                ///< 6
    kFieldUpDown,                               ///< 7
    kFieldMeters,                               ///< 8
    kNumFields
};

struct SZeltor_Alg_Context
{
    Distortion::SCommonFields mCommon; ///< 0 .. 4
    const SZeltorCoefs* mCoefs;        ///< 5
    SZeltorState* mState;              ///< 6
    void* mUpDown;                     ///< 7: the category's up/down-sampler block, 360, 200 or 120 bytes
    float** mMeters;                   ///< 8: Distortion::kNumMeters slots
};
static_assert(std::is_standard_layout_v<SZeltor_Alg_Context> &&
                  sizeof(SZeltor_Alg_Context) == kNumFields * sizeof(void*),
              "the host sees the record as an array of pointer-sized fields");
} // namespace Zeltor
