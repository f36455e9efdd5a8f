#pragma once
/**
 * The filter sections and smoothed values the tape-loop echo keeps in its state block. Each is plain
 * data (an all-zero section is a silent, cleared one) with an inline real-time step. Every output and
 * every smoothed value goes through FlushSmall (QVR::Flush), so decaying paths end in exact zeros.
 */
#include "Omdrel_Coefs.h"

#include "QVR_Flush.h"

#include <cmath>
#include <cstdint>

namespace Omdrel
{
/** Magnitudes at or above this are far outside the flush band: QVR::Flush returns them unchanged. */
inline constexpr float cOmdrelFlushGuard = 4.0f * static_cast<float>(QVR::cFlushThreshold);
static_assert(QVR::Flush(cOmdrelFlushGuard) == cOmdrelFlushGuard &&
                  QVR::Flush(-cOmdrelFlushGuard) == -cOmdrelFlushGuard,
              "the guard must lie outside the flush band");

/**
 * QVR::Flush for the model's signals and coefficients, with a fast path: a value whose magnitude is clearly
 * above the flush band is returned as it is without asking QVR::Flush. Same results; but the only branch
 * left on the common path depends on the magnitude, not on the sign, so it stays predictable on noisy,
 * sign-alternating audio (a mispredicted branch per section and sample cost about a third of the
 * processing time).
 */
inline float FlushSmall(float v) noexcept
{
    return std::fabs(v) < cOmdrelFlushGuard ? QVR::Flush(v) : v;
}

/** First-order section with fixed coefficients: y = b1*x1 + b0*x - a1*y1. */
struct SOmdrelFirstOrder
{
    SOmdrelFirstOrderCoefs mCoefs;
    float mX1, mY1; ///< last input (as given) and last output (flushed)

    float Process(float x) noexcept
    {
        const float y = FlushSmall(mCoefs.mB1 * mX1 + mCoefs.mB0 * x - mCoefs.mA1 * mY1);
        mX1 = x;
        mY1 = y;
        return y;
    }
};

/** One-pole section with fixed coefficients: y = b0*x - a1*y1. */
struct SOmdrelOnePole
{
    SOmdrelOnePoleCoefs mCoefs;
    float mY1;

    float Process(float x) noexcept
    {
        const float y = FlushSmall(mCoefs.mB0 * x - mCoefs.mA1 * mY1);
        mY1 = y;
        return y;
    }
};

/**
 * N coefficients that glide toward their targets once per block: current += (target - current) * factor,
 * flushed; the filter reads the working copy, refreshed from the current values after each step.
 */
template <int N> struct SOmdrelSmoothed
{
    float mCurrent[N];
    float mWorking[N];
    float mFactor;

    void Step(const float* target) noexcept
    {
        for (int i = 0; i < N; ++i)
        {
            mCurrent[i] = FlushSmall(mCurrent[i] + (target[i] - mCurrent[i]) * mFactor);
            mWorking[i] = mCurrent[i];
        }
    }

    /** Current and working values both at `values`. */
    void Seed(const float* values, float factor) noexcept
    {
        for (int i = 0; i < N; ++i)
            mCurrent[i] = mWorking[i] = values[i];
        mFactor = factor;
    }
};

/** First-order section whose a1, b0, b1 glide toward a head-tilt target. */
struct SOmdrelSmoothedFirstOrder
{
    SOmdrelSmoothed<3> mCoefs; ///< a1, b0, b1
    float mX1, mY1;

    void Step(const SOmdrelFirstOrderCoefs& target) noexcept { mCoefs.Step(&target.mA1); }

    float Process(float x) noexcept
    {
        const float* c = mCoefs.mWorking;
        const float y = FlushSmall(c[2] * mX1 + c[1] * x - c[0] * mY1);
        mX1 = x;
        mY1 = y;
        return y;
    }
};

/** One-pole section whose b0, a1 glide toward a target pair. */
struct SOmdrelSmoothedOnePole
{
    SOmdrelSmoothed<2> mCoefs; ///< b0, a1
    float mY1;

    void Step(const SOmdrelOnePoleCoefs& target) noexcept { mCoefs.Step(&target.mB0); }

    float Process(float x) noexcept
    {
        const float y = FlushSmall(mCoefs.mWorking[0] * x - mCoefs.mWorking[1] * mY1);
        mY1 = y;
        return y;
    }
};

/**
 * Second-order section in transposed direct form II, coefficients a1, a2, b0, b1, b2 gliding toward a
 * head-tilt target: y = b0*x + s1; s1 = b1*x + s2 - a1*y; s2 = b2*x - a2*y. The output is flushed, but the
 * memories are updated from the unflushed y: zeroing y inside the recursion would kick a low, sharp
 * resonance at every zero crossing and keep it ringing at about 1e-17 for seconds. The memories are
 * cleared together at the end of a block once both have decayed below the flush threshold.
 */
struct SOmdrelSmoothedEQ
{
    SOmdrelSmoothed<5> mCoefs;
    float mS1, mS2;

    void Step(const SOmdrelEQCoefs& target) noexcept { mCoefs.Step(&target.mA1); }

    float Process(float x) noexcept
    {
        const float* c = mCoefs.mWorking;
        const float y = c[2] * x + mS1;
        mS1 = c[3] * x + mS2 - c[0] * y;
        mS2 = c[4] * x - c[1] * y;
        return FlushSmall(y);
    }

    /** At the end of a block: a section whose memories have both decayed below the threshold falls silent. */
    void SettleMemories() noexcept
    {
        if (FlushSmall(mS1) == 0.0f && FlushSmall(mS2) == 0.0f)
            mS1 = mS2 = 0.0f;
    }
};

/** A gain that glides toward its target once per block (factor k, not clamped). */
struct SOmdrelSmoothedGain
{
    float mCurrent;
    float mFactor;

    float Step(float target) noexcept
    {
        mCurrent = FlushSmall(mCurrent + (target - mCurrent) * mFactor);
        return mCurrent;
    }
};

/** A per-sample one-pole follower: value += (target - value) * factor, flushed. */
struct SOmdrelFollower
{
    float mValue;
    float mFactor;

    float Step(float target) noexcept
    {
        mValue = FlushSmall(mValue + (target - mValue) * mFactor);
        return mValue;
    }
};
} // namespace Omdrel
