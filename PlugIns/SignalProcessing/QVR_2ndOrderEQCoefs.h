#pragma once

#include <cstdint>

/**
 * Normalized coefficients of a second-order section (a0 = 1 not stored), for
 * y[n] = b0*x[n] + b1*x[n-1] + b2*x[n-2] - a1*y[n-1] - a2*y[n-2].
 * The record is copied into coefficient packets, so its layout is fixed: a1, a2, b0, b1, b2.
 */
template <typename T> struct QVR_2ndOrderEQCoefs
{
    /** Section types of SetCoefficients. */
    enum EType : int32_t
    {
        eLowPass = 0,
        eHighPass = 1,
        eFirstOrderLowPass = 2,
        eFirstOrderHighPass = 3,
        eBandPass = 4,
        eNotch = 5,
        ePeaking = 6,
        eLowShelf = 7,
        eHighShelf = 8,
        eSlopedShelf = 9,
        eAllPass = 10,
        ePassThrough = 11,
        eSilence = 12
    };

    T mA1;
    T mA2;
    T mB0;
    T mB1;
    T mB2;

    /**
     * Designs a section in double precision and stores it rounded to T. A frequency at or below 0 or at or
     * above half the sample rate, and any unknown type, give the pass-through. The numerator is scaled by
     * outputScale; slope is the sloped shelf's steepness. With quantize set, QuantizeCoefficients follows.
     */
    void SetCoefficients(double sampleRate, double frequency, double gainDB, double q, int32_t type,
                         double outputScale, double slope, bool quantize, int32_t numeratorShift,
                         int32_t denominatorShift);

    /**
     * Truncates each coefficient toward zero to a multiple of 2^-23 at its scale: numerator values scaled by
     * 2^-numeratorShift, denominator values by 2^-denominatorShift.
     */
    void QuantizeCoefficients(int32_t numeratorShift, int32_t denominatorShift);
};

namespace QVR
{
/** v truncated toward zero to a multiple of 2^-23 (in double). */
double QuantizeToFixed23(double v);
} // namespace QVR

extern template struct QVR_2ndOrderEQCoefs<float>;
static_assert(sizeof(QVR_2ndOrderEQCoefs<float>) == 20, "packets carry the section as five floats");
