#pragma once

namespace QVR
{
/**
 * Maps an analog second-order section (numerator n0 s^2 + n1 s + n2, denominator d0 s^2 + d1 s + d2, stored
 * in that order) to the digital section of s = 2k (1 - z^-1) / (1 + z^-1), normalized so that the
 * denominator starts with 1; k is the sample rate. Works in place on both arrays of three values.
 */
void NormalizedBilinearTransform2ndOrder(double* numerator, double* denominator, double k);
} // namespace QVR
