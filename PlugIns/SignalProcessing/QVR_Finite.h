#pragma once

#include <cstdint>
#include <cstring>

/**
 * The input rule of every model: a sample that is not a finite number (NaN, +Inf, -Inf) is taken as silence
 * before it reaches any recursive filter, delay line or smoother, so one bad sample cannot poison an instance.
 * Finite samples pass through bit for bit.
 */
namespace QVR
{
/** Returns v when it is finite, else 0. Branch-free, so a loop over a block vectorises. */
inline float FiniteOrZero(float v) noexcept
{
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    // All exponent bits set means Inf or NaN.
    return (bits & 0x7f800000u) == 0x7f800000u ? 0.0f : v;
}

/** Applies FiniteOrZero to n samples from in to out (in and out may be the same buffer). */
inline void CopyFiniteOrZero(const float* in, float* out, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        out[i] = FiniteOrZero(in[i]);
}
} // namespace QVR
