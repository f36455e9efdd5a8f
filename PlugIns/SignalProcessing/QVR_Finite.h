#pragma once

#include <cstdint>
#include <cstring>

/**
 * The input rule of every model: a sample that is not a finite number (NaN, +Inf, -Inf) is taken as silence
 * before it reaches any recursive filter, delay line or smoother, so one bad sample cannot poison an
 * instance. A subnormal sample (magnitude below 2^-126, the smallest normal float: exponent bits all zero) is
 * taken as silence too, and so is a zero of either sign: silence enters as +0, so a subnormal tail left by an
 * earlier effect costs no denormal arithmetic anywhere in a model and gives exactly the output of silence. A
 * finite sample beyond +-cInputLimit (120 dB above full scale: no signal, only a broken host or file) is held
 * at the limit, so no gain, resonance or square further on overflows to infinity. Every other sample (every
 * normal number up to the limit) passes through bit for bit.
 */
namespace QVR
{
/** The largest input magnitude a model sees: 2^20, about +120 dBFS. */
inline constexpr float cInputLimit = 1048576.0f;

/** Exponent field of a float's bits; a normal number's lies from cLowestNormalExponent to
    cHighestNormalExponent, 0 marks zero and subnormals, all ones infinities and NaN. */
inline constexpr std::uint32_t cExponentBits = 0x7f800000u;
inline constexpr std::uint32_t cLowestNormalExponent = 0x00800000u;
/** One compare of (exponent - cLowestNormalExponent) against this tells a normal number (below) from every
    other (zero, subnormal, infinity, NaN: the subtraction wraps for 0, all ones land on it). */
inline constexpr std::uint32_t cNormalExponentSpan = 0x7f800000u - cLowestNormalExponent;

/** Returns +0 for a non-finite, subnormal or zero v, v limited to +-cInputLimit otherwise. Branch-free, so a
    loop over a block vectorises. */
inline float FiniteOrZero(float v) noexcept
{
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const std::uint32_t exponent = bits & cExponentBits;
    const float normal = exponent - cLowestNormalExponent < cNormalExponentSpan ? v : 0.0f;
    const float low = normal < -cInputLimit ? -cInputLimit : normal;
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
        v = (bits & cExponentBits) - cLowestNormalExponent < cNormalExponentSpan ? v : Floats{};
        v = v < low ? low : v;
        v = v > high ? high : v;
        std::memcpy(out + i, &v, sizeof v);
    }
    for (; i < n; ++i)
        out[i] = FiniteOrZero(in[i]);
}
} // namespace QVR
