#pragma once
/**
 * The op-amp distortion's packets. A section (k, b0, b1) is the first-order recursion
 * y = b0 x + b1 x1 - k y1. [any thread]
 */
#include <cstdint>

namespace Grix
{
/** A first-order section as the packet carries it. */
struct SGrixSection
{
    float mK, mB0, mB1;
};

/** Port 5: 22 floats. */
struct SGrixCoefs
{
    SGrixSection mInputHighPass;    ///< 0: at the host rate (coefficients used as they arrive)
    SGrixSection mShelf;            ///< 12: feedback shelf, oversampled
    float mCompK, mCompB0, mCompB1; ///< 24: compensation section, oversampled (stored k, b0, b1)
    SGrixSection mToneLowPass;      ///< 36: oversampled
    SGrixSection mOutputLowPass;    ///< 48: at the host rate (used as it arrives)
    float mDrive;                   ///< 60: Distortion position 0..1
    float mLevel;                   ///< 64
    float mStability;               ///< 68: stability gain S
    float mRatio;                   ///< 72: S / A
    float mInputGain;               ///< 76
    float mInputTrim;               ///< 80: Line included
    float mOutputTrim;              ///< 84: Line (and the model's output factor) included
};
static_assert(sizeof(SGrixCoefs) == 88, "the coefficient packet is 22 floats");

/** One column of the gain tables, as the circuit reads it. */
struct SGrixGainEntry
{
    float mFeedToGround, mCompensation, mOutput;
};

/** Port 6: the eleven columns for the current Distortion. */
struct SGrixGainTable
{
    SGrixGainEntry mEntries[11];
};
static_assert(sizeof(SGrixGainTable) == 132, "the gain-table packet is 33 floats");
} // namespace Grix
