#pragma once

#include <cstdint>

/**
 * Coefficients of a one-pole section, input gain b0 and feedback coefficient a1. The record is copied into
 * coefficient packets, so its layout is fixed: b0, a1.
 */
template <typename T> struct QVR_1PoleFilterCoefs
{
    /**
     * Designs in double and stores rounded to T. With w = 2*pi*frequency/sampleRate, e = exp(-w) and
     * p = 2 - cos w - sqrt(cos^2 w - 4 cos w + 3):
     * type 0: b0 = (1 - e)*gain, a1 = -e;  1: (1 - e)*gain, e;  2: (1 - p)*gain, -p;  3: (1 - p)*gain, p;
     * 4: gain, -e. Other types leave the coefficients as they were. A frequency at or below 0 or at or above
     * half the rate gives b0 = gain, a1 = 0. With quantize set, b0 is truncated to 2^-23 steps at the scale
     * 2^-shift and a1 at scale 1.
     */
    void SetCoefficients(double sampleRate, int32_t type, double frequency, double gain, bool quantize,
                         int32_t shift);

    T mB0;
    T mA1;
};

extern template struct QVR_1PoleFilterCoefs<float>;
static_assert(sizeof(QVR_1PoleFilterCoefs<float>) == 8, "packets carry the section as two floats");
