#pragma once
/**
 * Coefficient formulas of the tape-loop echo's first-order and one-pole sections, for the main-thread code
 * that fills its records and its state block.
 */
#include "Omdrel_Coefs.h"

#include <cstdint>

namespace Omdrel
{
/** Bilinear pole of a first-order section at cut-off f: -sin(pi/4 - t) / sin(pi/4 + t), t = pi*min(fs/2,
 * f)/fs. */
double BilinearA1(double frequency, double sampleRate);

/** First-order low-pass: a1 = BilinearA1(f), b0 = b1 = (1 + a1)/2. */
SOmdrelFirstOrderCoefs FirstOrderLowPass(double frequency, double sampleRate);

/** First-order high-pass: a1 = BilinearA1(f), b0 = (1 - a1)/2, b1 = -b0. */
SOmdrelFirstOrderCoefs FirstOrderHighPass(double frequency, double sampleRate);

/** Exponential one-pole: b0 = 1 - e, a1 = -e with e = exp(-2 pi f/fs); {1, 0} from fs/2 up and at or below 0
 * Hz. */
SOmdrelOnePoleCoefs ExponentialOnePole(double frequency, double sampleRate);
} // namespace Omdrel
