#pragma once
/**
 * The overdrive/boost's private state (context field 6) and its set-up. A first-order section computes
 * y = b0 x + b1 x1 - a1 y1 and keeps its last output y1 and last input x1; the tone filter is a transposed
 * direct form II biquad with memories s1, s2; a smoothed value moves toward its packet field once per block,
 * v <- v + (target - v) rate.
 */
#include "Zeltor_Coefs.h"

#include "Distortion_AlgContext.h"
#include "Distortion_Sections.h"
#include "Distortion_ModelType.h"
#include "QVR_FastInterpolatedTableLookup.h"

#include <cstdint>

namespace Zeltor
{
inline constexpr int32_t cShaperPoints = 1024;
inline constexpr uint32_t cZeltorStateBytes = 12880;

using Distortion::SSmoothed;

/** A section whose coefficients glide toward the packet's once per block (a0 is kept as 1, unused). */
struct SSmoothedSection
{
    SSmoothed mB0, mB1, mA1;
    float mWorkingB0, mWorkingB1, mWorkingA0, mWorkingA1;
    float mY1, mX1;
};

/** A section with fixed coefficients (a0 is kept as 1, unused). */
struct SFixedSection
{
    float mB0, mB1, mA0, mA1;
    float mY1, mX1;
};

using Distortion::SHighPass;

struct SToneFilter
{
    SSmoothed mB0, mB1, mB2, mA1, mA2;
    float mWorkingB0, mWorkingB1, mWorkingB2, mWorkingA1, mWorkingA2;
    float mS2, mS1;
};

/** The circuit's three shapers, in state order. */
enum EShaper : int32_t
{
    kShaperInput = 0, ///< before the DC blocker
    kShaperDirect,    ///< the branch beside the feedback loop
    kShaperLoop,      ///< inside the feedback loop
    kNumShapers
};

struct SZeltorState
{
    // Feedback loop: m <- kJ J - kG m around the loop shaper.
    float mWorkingLoopInputCoef;  ///< kJ = aL - 1
    float mWorkingLoopMemoryCoef; ///< kG = 1
    SSmoothed mLoopInputCoef, mLoopMemoryCoef;
    float mLoopMemory; ///< m
    SSmoothedSection mGainStage;
    SFixedSection mBranchShelf;
    SSmoothedSection mTrebleShelf; ///< boost only
    SSmoothedSection mBassShelf;   ///< boost only
    SHighPass mOutputHighPass;     ///< 8 Hz at the host rate
    SHighPass mDCBlocker;          ///< 10 Hz at the circuit's rate
    SHighPass mInputHighPass;      ///< 18 Hz (overdrive) or 12 Hz (boost) at the host rate
    SToneFilter mTone;             ///< overdrive only
    SSmoothed mLevel, mInputGain, mOutputGain;
    QVR_FastInterpolatedTableLookup<float, float> mShaperLookup[kNumShapers];
    float mShaperTable[kNumShapers][cShaperPoints];

    int32_t mModelType; ///< 2 overdrive, 3 boost: selects the tone section
    float mWorkingLevel;
    float mLoopMemoryCopy; ///< the loop memory as the last block left it
    Distortion::SFrameState mFrame;
    /** Each shaper's table read at 0 (a rounding residue of the interpolation), taken off every read so that
        silence stays exactly silent. */
    float mShaperZero[kNumShapers];
    /**
     * The loop shaper's table interval that holds 0, as inputs low .. high, and the interpolation's slope
     * there: inside it the read is slope times the input, the same line without the rounding of the table
     * position, so the smallest loop signals stay proportional and decay to zero instead of circling.
     */
    float mLoopLinearLow, mLoopLinearHigh, mLoopLinearSlope;
    float mReserved[14];
};
static_assert(sizeof(SZeltorState) == cZeltorStateBytes, "the host allocates the state at this size");
static_assert(alignof(SZeltorState) == 4, "the state holds floats and 32-bit integers only");

/** What a new state starts from: the copies of the last packets the parameter object made. */
struct SZeltorSeeds
{
    int32_t mBypass = 0;
    float mDryWeight = 0.0f;
    SZeltorCoefs mCoefs{};
};

/**
 * Sets up a state block for model type `type` at host rate `sampleRate` (read now), in blocks of the family
 * the parameter object's rate `categoryRate` chose: fixed filters, shapers, smoothing, and every smoothed
 * and working value at the seeds. Writes the whole block.
 */
void ResetZeltorState(Distortion::EDistortionModelType type, SZeltorState& state, float sampleRate,
                      float categoryRate, const SZeltorSeeds& seeds);
} // namespace Zeltor
