#pragma once
/** Filter designers of the reverbs' coefficient set-up. [main thread] */
#include <vector>

namespace filter_math
{
/**
 * First-order shelf (b0 + b1 z^-1) / (1 + a1 z^-1), in single precision: gain lowGain at 0 Hz and highGain at
 * half the sample rate, the transition around `frequency` (limited to 21 kHz). Writes a = {1, a1} and
 * b = {b0, b1} into the first two elements of each vector; a null vector or one with fewer than two elements
 * leaves both untouched.
 */
void Get1stOrderShelfCoefs(std::vector<float>* a, std::vector<float>* b, float frequency, float lowGain,
                           float highGain, float sampleRate);

/**
 * Three-band shelving biquad (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2), designed in double and
 * stored as float: gain lowGain at 0 Hz, highGain at half the sample rate and midGain between the corners.
 * Writes a = {1, a1, a2} and b = {b0, b1, b2}; gains are linear and must be positive. Null arrays are left
 * alone. With all three gains 1 the result is b = a, the identity.
 */
void GetParagraphicEQCoefs(float* a, float* b, double lowGain, double midGain, double highGain,
                           double lowCorner, double highCorner, double sampleRate);
} // namespace filter_math
