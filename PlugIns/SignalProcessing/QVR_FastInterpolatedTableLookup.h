#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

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
     * The record spread over four lanes, for LookupLanes: built once before a loop. For float tables of at
     * least two points (mLastIndexInt >= 1).
     */
    template <class Floats> struct SLanes
    {
        using Ints = int32_t __attribute__((vector_size(16)));
        Floats mMinimum, mScale, mLast;
        Ints mLastInt;

        explicit SLanes(const QVR_FastInterpolatedTableLookup& r) noexcept
            : mMinimum(Floats{} + r.mInputMinimum), mScale(Floats{} + r.mIndexScale),
              mLast(Floats{} + r.mLastIndex), mLastInt(Ints{} + r.mLastIndexInt)
        {
        }
    };
    /**
     * Lookup on the four lanes of x: the same operations as Lookup's, lane by lane (so the same results),
     * with each lane's two neighbouring points read together.
     */
    template <class Floats>
    static Floats LookupLanes(const SLanes<Floats>& r, const float* table, Floats x) noexcept
    {
        static_assert(std::is_same_v<In, float> && std::is_same_v<Out, float> && sizeof(Floats) == 16,
                      "four float lanes of a float table");
        using Ints = typename SLanes<Floats>::Ints;
        Floats position = (x - r.mMinimum) * r.mScale;
        position = position > Floats{} ? position : Floats{}; // a NaN lands on 0
        position = position < r.mLast ? position : r.mLast;
        Ints i = __builtin_convertvector(position, Ints);
        i = i < r.mLastInt ? i : r.mLastInt - 1;
        const Floats f = position - __builtin_convertvector(i, Floats);
        const Floats p0 = PairOf<Floats>(table + i[0]), p1 = PairOf<Floats>(table + i[1]),
                     p2 = PairOf<Floats>(table + i[2]), p3 = PairOf<Floats>(table + i[3]);
        const Floats a = __builtin_shufflevector(p0, p1, 0, 4, 1, 5); // T[i0], T[i1], T[i0 + 1], T[i1 + 1]
        const Floats b = __builtin_shufflevector(p2, p3, 0, 4, 1, 5);
        const Floats below = __builtin_shufflevector(a, b, 0, 1, 4, 5);
        const Floats above = __builtin_shufflevector(a, b, 2, 3, 6, 7);
        return f * above + (Floats{} + 1.0f - f) * below;
    }
    /** p[0] and p[1] in the two low lanes (one 8-byte read where the processor has one). */
    template <class Floats> static Floats PairOf(const float* p) noexcept
    {
#if defined(__SSE__)
        return Floats(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(p)));
#else
        return Floats{p[0], p[1], 0.0f, 0.0f};
#endif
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
            if (mLastIndexInt >= 1)
            {
                const SLanes<Floats> lanes(*this);
                for (; k + 4 <= count; k += 4)
                {
                    Floats x;
                    std::memcpy(&x, in + k, sizeof(x));
                    const Floats y = LookupLanes(lanes, table, x);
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
