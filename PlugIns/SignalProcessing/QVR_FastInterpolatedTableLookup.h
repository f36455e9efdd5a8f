#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

/**
 * Describes how a sampled curve of n points is indexed: an input x maps to the position
 * (x - minimum) * (n - 1) / range, clamped to 0 .. n - 1, read by linear interpolation between the two
 * neighbouring points. The table itself is a separate array of n values. The record lives in the
 * models' state blocks, so its layout is fixed (36 bytes, fields in this order).
 */
template <typename In, typename Out> struct QVR_FastInterpolatedTableLookup
{
    float mLastIndex;      ///< n - 1
    int32_t mLastIndexInt; ///< n - 1
    float mIndexScale;     ///< (n - 1) / range
    float mInputMinimum;
    float mInputMaximum;
    float mRange;      ///< maximum - minimum
    float mCount;      ///< n
    float mCountScale; ///< n / range
    int32_t mIsSet;    ///< 1 once filled

    /** Fills the record for an n-point table over minimum .. maximum. */
    void Set(float minimum, float maximum, int32_t n) noexcept
    {
        mInputMinimum = minimum;
        mInputMaximum = maximum;
        mLastIndex = static_cast<float>(n - 1);
        mLastIndexInt = n - 1;
        mCount = static_cast<float>(n);
        mRange = maximum - minimum;
        mIndexScale = static_cast<float>(n - 1) / mRange;
        mCountScale = static_cast<float>(n) / mRange;
        mIsSet = 1;
    }

    /**
     * Table position of x, clamped to 0 .. last index. NaN and -Inf give 0, +Inf the last index, so no
     * input can index outside the table.
     */
    float Position(In x) const noexcept
    {
        float position = (static_cast<float>(x) - mInputMinimum) * mIndexScale;
        position = position > 0.0f ? position : 0.0f; // a NaN fails the test and lands on 0
        return position < mLastIndex ? position : mLastIndex;
    }

    /** f * T[i + 1] + (1 - f) * T[i] at the clamped position; T[last] at the last index. */
    Out Lookup(const Out* table, In x) const noexcept
    {
        if (mLastIndexInt < 1)
            return table[0];
        const float position = Position(x);
        // The last index reads as the end of the last interval, f = 1, which gives T[last] exactly.
        int32_t i = static_cast<int32_t>(position);
        i = i < mLastIndexInt ? i : mLastIndexInt - 1;
        const float f = position - static_cast<float>(i);
        return static_cast<Out>(f * table[i + 1] + (1.0f - f) * table[i]);
    }

    /**
     * Lookup over a block, in place allowed. For float tables four samples go at a time: the same operations
     * as Lookup's, lane by lane (so the same results), with only the two table reads per sample done one by
     * one.
     */
    void Process(const Out* table, const In* in, Out* out, int32_t count) const noexcept
    {
        int32_t k = 0;
        if constexpr (std::is_same_v<In, float> && std::is_same_v<Out, float>)
        {
            using Floats = float __attribute__((vector_size(16)));
            using Ints = int32_t __attribute__((vector_size(16)));
            if (mLastIndexInt >= 1)
            {
                const Floats minimum = Floats{} + mInputMinimum, scale = Floats{} + mIndexScale;
                const Floats last = Floats{} + mLastIndex, zero = Floats{}, one = Floats{} + 1.0f;
                const Ints lastInt = Ints{} + mLastIndexInt;
                for (; k + 4 <= count; k += 4)
                {
                    Floats x;
                    std::memcpy(&x, in + k, sizeof(x));
                    Floats position = (x - minimum) * scale;
                    position = position > zero ? position : zero; // a NaN lands on 0
                    position = position < last ? position : last;
                    Ints i = __builtin_convertvector(position, Ints);
                    i = i < lastInt ? i : lastInt - 1;
                    const Floats f = position - __builtin_convertvector(i, Floats);
                    const Floats below = {table[i[0]], table[i[1]], table[i[2]], table[i[3]]};
                    const Floats above = {table[i[0] + 1], table[i[1] + 1], table[i[2] + 1], table[i[3] + 1]};
                    const Floats y = f * above + (one - f) * below;
                    std::memcpy(out + k, &y, sizeof(y));
                }
            }
        }
        for (; k < count; ++k)
            out[k] = Lookup(table, in[k]);
    }
};

namespace QVR::Detail
{
using FloatLookup = QVR_FastInterpolatedTableLookup<float, float>;
static_assert(sizeof(FloatLookup) == 36,
              "the lookup record is embedded in model state blocks at a fixed size");
static_assert(offsetof(FloatLookup, mIndexScale) == 8 && offsetof(FloatLookup, mInputMinimum) == 12 &&
                  offsetof(FloatLookup, mIsSet) == 32,
              "models read the lookup record by byte offset");
} // namespace QVR::Detail
