#pragma once

#include <cstdint>
#include <cstring>

/**
 * The input rule of every model: a sample that is not a finite number (NaN, +Inf, -Inf) is taken as silence
 * before it reaches any recursive filter, delay line or smoother, so one bad sample cannot poison an instance.
 * A finite sample beyond +-cInputLimit (120 dB above full scale: no signal, only a broken host or file) is held
 * at the limit, so no gain, resonance or square further on overflows to infinity. Every other sample passes
 * through bit for bit.
 */
namespace QVR
{
/** The largest input magnitude a model sees: 2^20, about +120 dBFS. */
inline constexpr float cInputLimit = 1048576.0f;

/** Returns 0 for a non-finite v, v limited to +-cInputLimit otherwise. Branch-free, so a loop over a block
    vectorises. */
inline float FiniteOrZero(float v) noexcept
{
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    // All exponent bits set means Inf or NaN.
    const float finite = (bits & 0x7f800000u) == 0x7f800000u ? 0.0f : v;
    const float low = finite < -cInputLimit ? -cInputLimit : finite;
    return low > cInputLimit ? cInputLimit : low;
}

/** Applies FiniteOrZero to n samples from in to out (in and out may be the same buffer). Four at a time with
    lane by lane the same operations, the rest one by one. */
inline void CopyFiniteOrZero(const float* in, float* out, int n) noexcept
{
    using Floats = float __attribute__((vector_size(16)));
    using Bits = std::uint32_t __attribute__((vector_size(16)));
    const Floats low = Floats{} - cInputLimit, high = Floats{} + cInputLimit;
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        Floats v;
        std::memcpy(&v, in + i, sizeof v);
        Bits bits;
        std::memcpy(&bits, &v, sizeof bits);
        v = (bits & 0x7f800000u) == 0x7f800000u ? Floats{} : v;
        v = v < low ? low : v;
        v = v > high ? high : v;
        std::memcpy(out + i, &v, sizeof v);
    }
    for (; i < n; ++i)
        out[i] = FiniteOrZero(in[i]);
}
} // namespace QVR
