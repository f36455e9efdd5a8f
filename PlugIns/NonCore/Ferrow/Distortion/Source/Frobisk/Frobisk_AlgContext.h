#pragma once
/**
 * The fuzz's algorithm context record: field i is port i of each of its three components, filled by the
 * host before every process call.
 */
#include "Frobisk_Coefs.h"
#include "Frobisk_State.h"

#include "Distortion_AlgContext.h"

#include <cstdint>
#include <type_traits>

namespace Frobisk
{
/** Field numbers after the category's five. */
enum EFrobiskField : int32_t
{
    kFieldVolume = Distortion::kFirstModelField, ///< 5
    kFieldTone,                                  ///< 6
    kFieldDrive,                                 ///< 7
    kFieldState,                                 ///< 8
    kFieldUpDown,                                ///< 9
    kFieldMeters,                                ///< 10
    kNumFields
};

struct SFrobisk_Alg_Context
{
    Distortion::SCommonFields mCommon;  ///< 0 .. 4
    const SFrobiskVolumeCoefs* mVolume; ///< 5
    const SFrobiskToneCoefs* mTone;     ///< 6
    const void* mDrive;    ///< 7: SFrobiskDriveCoefs, read by copying (its double may be unaligned)
    SFrobiskState* mState; ///< 8
    void* mUpDown;         ///< 9: the category's up/down-sampler block, 360, 200 or 120 bytes
    float** mMeters;       ///< 10: Distortion::kNumMeters slots
};
static_assert(std::is_standard_layout_v<SFrobisk_Alg_Context> &&
                  sizeof(SFrobisk_Alg_Context) == kNumFields * sizeof(void*),
              "the host sees the record as an array of pointer-sized fields");
} // namespace Frobisk
