#pragma once
/**
 * How the tape-loop echo's coefficient records follow from the parameters' real values. Plain functions of
 * plain values, so the parameter object's packet handlers and the tests share one computation.
 * [main thread] They read the pot tapers, which FillOmdrelTapers must have filled.
 */
#include "Omdrel_Coefs.h"

#include <cstdint>

namespace Omdrel
{
/** The real parameter values the misc record depends on (defaults as the parameters'). */
struct SOmdrelMiscValues
{
    float mInputTrim = 1.0f;     ///< "InpG", gain
    float mOutputTrim = 1.0f;    ///< "OutG", gain
    bool mLineLevel = true;      ///< "LIns": true Line, false Instrument
    float mMix = 3.5f;           ///< "Vol ", 1..9
    float mFeedback = 4.5f;      ///< "Sust", 1..9
    float mRecordLevel = 3.0f;   ///< "Rec ", 0..10
    float mWowFlutter = 0.0035f; ///< "Wow ", 0..0.02
    float mHeadTilt = 7.0f;      ///< "Tilt", 0..10
    bool mTapeHiss = false;      ///< "Hiss"
    bool mMasterBypass = false;
    bool mExpanded = false; ///< "4X  "
    float mDelay = 0.375f;  ///< seconds: "EDly", or the synced delay while "Sync" is on
};

/** Serial numbers written into every misc record; both are raised by each computation. */
struct SOmdrelSerials
{
    int32_t mMiscCount = 0;
    int32_t mDelayCount = 0;
};

// [main thread]
/** The misc record for an instance at `sampleRate` processing blocks of `blockLength` samples. */
SOmdrelCoefsMisc ComputeCoefsMisc(const SOmdrelMiscValues& values, float sampleRate, int32_t blockLength,
                                  SOmdrelSerials& serials);

// [main thread]
/** The head-tilt record for the "Tilt" value `headTilt` (0..10). */
SOmdrelCoefsHeadTilt ComputeCoefsHeadTilt(float headTilt, float sampleRate);

// [main thread]
/**
 * Keeps what a new state block is seeded from: misc words 0-5 and 8-10 of `record` go into `seed`, the
 * other words of `seed` stay as they are.
 */
void CopyMiscSeed(const SOmdrelCoefsMisc& record, SOmdrelCoefsMisc& seed);
} // namespace Omdrel
