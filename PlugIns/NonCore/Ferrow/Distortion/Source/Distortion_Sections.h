#pragma once
/**
 * Small recursive pieces the distortion circuits share: a value smoothed once per block and a fixed
 * first-order high-pass, both flushed by the one flush rule. Their layouts are part of the models' state
 * blocks. [real-time thread; set up on the main thread]
 */
#include "QVR_Flush.h"

namespace Distortion
{
/** A value smoothed once per block toward its packet field: v <- v + (target - v) rate. */
struct SSmoothed
{
    float mValue, mRate;
};

/** One smoothing step; the new value, flushed. */
inline float Smooth(SSmoothed& s, float target) noexcept
{
    s.mValue = QVR::Flush(s.mValue + (target - s.mValue) * s.mRate);
    return s.mValue;
}

/** A first-order high-pass with fixed coefficients: y = b0 x + b1 x1 - a1 y1, b1 = -b0. */
struct SHighPass
{
    float mA1, mB0, mB1, mY1, mX1;
};

/** One sample through the high-pass; the output, flushed. */
inline float HighPass(SHighPass& f, float x) noexcept
{
    const float y = QVR::Flush(f.mB0 * x + f.mB1 * f.mX1 - f.mA1 * f.mY1);
    f.mX1 = x;
    f.mY1 = y;
    return y;
}
} // namespace Distortion
