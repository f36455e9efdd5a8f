/*
 * Turns a cut-off frequency into first-order (bilinear) or one-pole (exponential) coefficients for
 * the tape-loop echo's records and state.
 */
#include "Omdrel_Design.h"

#include "QVR_1PoleFilterCoefs.h"

#include <algorithm>
#include <cmath>

namespace Omdrel
{
namespace
{
constexpr double cPi = 3.14159265358979323846;
}

double BilinearA1(double frequency, double sampleRate)
{
    // The cut-off is capped at fs/2. A cut-off of 0 gives a1 = -1, fs/4 gives a1 = 0 (so b0 = b1 =
    // 0.5), and fs/2 or above gives a1 = 1.
    const double theta = cPi * std::min(sampleRate / 2.0, frequency) / sampleRate;
    return -std::sin(cPi / 4.0 - theta) / std::sin(cPi / 4.0 + theta);
}

SOmdrelFirstOrderCoefs FirstOrderLowPass(double frequency, double sampleRate)
{
    const double a1 = BilinearA1(frequency, sampleRate);
    const auto b = static_cast<float>((1.0 + a1) / 2.0);
    return {static_cast<float>(a1), b, b};
}

SOmdrelFirstOrderCoefs FirstOrderHighPass(double frequency, double sampleRate)
{
    const double a1 = BilinearA1(frequency, sampleRate);
    // These coefficients give a gain of 0 at DC and a gain of 1 at fs/2.
    const auto b = static_cast<float>((1.0 - a1) / 2.0);
    return {static_cast<float>(a1), b, -b};
}

SOmdrelOnePoleCoefs ExponentialOnePole(double frequency, double sampleRate)
{
    QVR_1PoleFilterCoefs<float> design{};
    design.SetCoefficients(sampleRate, 0, frequency, 1.0, false, 0);
    return {design.mB0, design.mA1};
}
} // namespace Omdrel
