#pragma once

/**
 * The one flush rule of every recursive path: a value whose magnitude is below 3e-20 becomes exactly 0,
 * so filter memories and smoothed values decay to silence instead of into denormal arithmetic.
 */
namespace QVR
{
/** Magnitudes strictly below this are flushed. */
inline constexpr double cFlushThreshold = 3.0e-20;

/**
 * The largest float below cFlushThreshold. The float literal 3e-20f rounds down to it, so a float compare
 * must include it (<=) to flush every float whose magnitude is below 3e-20.
 */
inline constexpr float cFlushThresholdFloat = 3.0e-20f;
static_assert(static_cast<double>(cFlushThresholdFloat) < cFlushThreshold,
              "the float threshold is the last float that is flushed");

/** Returns 0 for -3e-20 < v < 3e-20, else v. NaN passes through unchanged. */
inline constexpr float Flush(float v) noexcept
{
    return (v >= -cFlushThresholdFloat && v <= cFlushThresholdFloat) ? 0.0f : v;
}

/**
 * The same rule on every lane of a GCC vector of floats (float __attribute__((vector_size(16))) and the
 * like), lane by lane the result Flush gives.
 */
template <class Lanes> inline Lanes FlushLanes(Lanes v) noexcept
{
    const Lanes threshold = Lanes{} + cFlushThresholdFloat;
    return ((v >= -threshold) & (v <= threshold)) ? Lanes{} : v;
}
/** Double form of the same rule (recursions that keep double state). */
inline constexpr double Flush(double v) noexcept
{
    return (v > -cFlushThreshold && v < cFlushThreshold) ? 0.0 : v;
}
} // namespace QVR
