#pragma once
/** The overdrive/boost's coefficient packet (port 5). [any thread] */
#include <cstddef>
#include <cstdint>

namespace Zeltor
{
/**
 * Everything the knobs set, 19 floats in native byte order. A first-order section is
 * y = b0 x + b1 x1 - a1 y1; the tone filter is b0 + b1 z^-1 + b2 z^-2 over 1 + a1 z^-1 + a2 z^-2. Fields a
 * model type does not use stay zero: the tone filter in the boost, the shelves in the overdrive.
 */
struct SZeltorCoefs
{
    float mLevel;          ///< 0: Level / 10
    float mInputGain;      ///< 1: input trim, Line included
    float mOutputGain;     ///< 2: output trim, Line included
    float mLoopInputCoef;  ///< 3: aL - 1, aL the feedback low-pass's coefficient
    float mLoopMemoryCoef; ///< 4: 1
    float mGainStageA1;    ///< 5: the 820 Hz shelf's coefficient
    float mGainStageB0;    ///< 6: the shelf's b0 times the stage gain G
    float mGainStageB1;    ///< 7: the shelf's b1 times G
    float mToneA1;         ///< 8: overdrive only
    float mToneA2;         ///< 9
    float mToneB0;         ///< 10
    float mToneB1;         ///< 11
    float mToneB2;         ///< 12
    float mTrebleA1;       ///< 13: boost only
    float mTrebleB0;       ///< 14
    float mTrebleB1;       ///< 15
    float mBassA1;         ///< 16: boost only
    float mBassB0;         ///< 17
    float mBassB1;         ///< 18
};
static_assert(sizeof(SZeltorCoefs) == 76 && offsetof(SZeltorCoefs, mBassB1) == 72,
              "the host sizes port 5 at 19 floats");

/** The packet as 19 floats, by field index. */
inline constexpr int32_t cZeltorCoefCount = 19;
} // namespace Zeltor
