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

/** The same bounds as bit patterns: the magnitude bits of cInputLimit (exponent 127 + 20, mantissa 0), the
    exponent field, and the sign. */
inline constexpr std::uint32_t cInputLimitBits = (127u + 20u) << 23;
inline constexpr std::uint32_t cExponentBits = 0x7f800000u;
inline constexpr std::uint32_t cSignBit = 0x80000000u;
/** A normal number's exponent field lies from cLowestNormalExponent up to, not including, cExponentBits. One
    unsigned compare of (exponent - cLowestNormalExponent) against cNormalExponentSpan tells a normal number
    (below) from zero, a subnormal, an infinity or a NaN (the subtraction wraps for 0, all ones land on it).
 */
inline constexpr std::uint32_t cLowestNormalExponent = 0x00800000u;
inline constexpr std::uint32_t cNormalExponentSpan = cExponentBits - cLowestNormalExponent;

/** The rule on the bits of one sample. Integer operations only: a subnormal sample never becomes the operand
   of a floating-point operation, which some processors take far more time over than over a normal one. The
   result is masked rather than selected, so that once inlined the compiler cannot move a caller's compare of
   the result onto the raw sample. */
inline std::uint32_t FiniteOrZeroBits(std::uint32_t bits) noexcept
{
    const std::uint32_t bounded =
        (bits & ~cSignBit) > cInputLimitBits ? (bits & cSignBit) | cInputLimitBits : bits;
    const std::uint32_t keep =
        0u - static_cast<std::uint32_t>((bits & cExponentBits) - cLowestNormalExponent < cNormalExponentSpan);
    return bounded & keep;
}

/** Returns +0 for a non-finite, subnormal or zero v, v limited to +-cInputLimit otherwise. Branch-free, so a
    loop over a block vectorises. */
inline float FiniteOrZero(float v) noexcept
{
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    bits = FiniteOrZeroBits(bits);
    float out;
    std::memcpy(&out, &bits, sizeof out);
    return out;
}

/** Applies FiniteOrZero to n samples from in to out (in and out may be the same buffer). Four at a time with
    lane by lane the same operations, the rest one by one. */
inline void CopyFiniteOrZero(const float* in, float* out, int n) noexcept
{
    using Bits = std::uint32_t __attribute__((vector_size(16)));
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        Bits bits;
        std::memcpy(&bits, in + i, sizeof bits);
        const Bits sign = bits & cSignBit;
        const Bits bounded = (bits & ~cSignBit) > cInputLimitBits ? sign | cInputLimitBits : bits;
        bits = (bits & cExponentBits) - cLowestNormalExponent < cNormalExponentSpan ? bounded : Bits{};
        std::memcpy(out + i, &bits, sizeof bits);
    }
    for (; i < n; ++i)
        out[i] = FiniteOrZero(in[i]);
}
} // namespace QVR
