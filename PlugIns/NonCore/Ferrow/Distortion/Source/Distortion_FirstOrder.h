#pragma once
/**
 * First-order sections of the distortion circuits, designed through the bilinear map: a section computes
 * y = b0 x + b1 x1 - a1 y1. [main thread]
 */
#include "Distortion_Sections.h"

#include <cmath>

namespace Distortion
{
/**
 * The pole coefficient of a corner f at rate R, the corner held to R / 2: with w = pi min(f, R/2) / R,
 * a = -sin(pi/4 - w) / sin(pi/4 + w), which is (tan w - 1) / (tan w + 1) (1 at half the rate).
 */
inline double CornerCoefficient(double frequency, double rate) noexcept
{
    constexpr double cPi = 3.14159265358979323846;
    const double w = cPi * std::fmin(frequency, rate / 2.0) / rate;
    return -std::sin(cPi / 4.0 - w) / std::sin(cPi / 4.0 + w);
}

struct SFirstOrderDesign
{
    double b0, b1, a1;
};

/** High-pass: b0 = (1 - a) / 2, b1 = -b0. */
inline SFirstOrderDesign HighPassDesign(double frequency, double rate) noexcept
{
    const double a = CornerCoefficient(frequency, rate);
    return {(1.0 - a) / 2.0, -(1.0 - a) / 2.0, a};
}

/** The high-pass's section, memories cleared. */
inline SHighPass MakeHighPass(double frequency, double rate) noexcept
{
    const SFirstOrderDesign d = HighPassDesign(frequency, rate);
    return {static_cast<float>(d.a1), static_cast<float>(d.b0), static_cast<float>(d.b1), 0.0f, 0.0f};
}

/** Low shelf: gain g at DC, 1 at half the rate. */
inline SFirstOrderDesign LowShelfDesign(double frequency, double rate, double g) noexcept
{
    const double a = CornerCoefficient(frequency, rate);
    return {((g + 1.0) + (g - 1.0) * a) / 2.0, ((g - 1.0) + (g + 1.0) * a) / 2.0, a};
}

/** High shelf: gain 1 at DC, A at half the rate. */
inline SFirstOrderDesign HighShelfDesign(double frequency, double rate, double A) noexcept
{
    const double a = CornerCoefficient(frequency, rate);
    return {((1.0 + A) - (A - 1.0) * a) / 2.0, ((1.0 + A) * a - (A - 1.0)) / 2.0, a};
}
} // namespace Distortion
