#pragma once

/**
 * The one flush rule of every recursive path: a value whose magnitude is below 3e-20 becomes exactly 0,
 * so filter memories and smoothed values decay to silence instead of into denormal arithmetic.
 */
namespace QVR
{
/** Magnitudes strictly below this are flushed. */
inline constexpr float cFlushThreshold = 3.0e-20f;

/** Returns 0 for -3e-20 < v < 3e-20, else v. NaN passes through unchanged. */
inline constexpr float Flush(float v) noexcept
{
    return (v > -cFlushThreshold && v < cFlushThreshold) ? 0.0f : v;
}

/** Double form of the same rule (recursions that keep double state). */
inline constexpr double Flush(double v) noexcept
{
    return (v > -static_cast<double>(cFlushThreshold) && v < static_cast<double>(cFlushThreshold)) ? 0.0 : v;
}
} // namespace QVR
