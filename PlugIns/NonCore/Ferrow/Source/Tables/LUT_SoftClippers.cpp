#include "LUT_SoftClippers.h"

#include <cmath>
#include <cstddef>

namespace LUT
{
namespace
{
using Curve = std::array<float, cSoftClipperPoints>;

constexpr int cLast = cSoftClipperPoints - 1;

/** Input of point i. */
double PointInput(int i)
{
    return -2.0 + 4.0 * i / cLast;
}

/** Fills the upper half from an odd function's positive side and mirrors it, so the table is exactly odd. */
template <typename F> Curve MakeOddCurve(F positiveSide)
{
    Curve curve{};
    for (int i = cSoftClipperPoints / 2; i < cSoftClipperPoints; ++i)
    {
        const float value = static_cast<float>(positiveSide(PointInput(i)));
        curve[static_cast<std::size_t>(i)] = value;
        curve[static_cast<std::size_t>(cLast - i)] = -value;
    }
    return curve;
}

// A hard-knee clipper with limit L: the identity up to the knee k, then L - (L - k)(1 - (x - k)/(1.5 - k))^n
// with n = (1.5 - k)/(L - k), which leaves the line with slope 1 and lands on exactly L with slope 0 at 1.5.
constexpr double cHardEnd = 1.5;

double HardKnee(double x, double knee, double limit)
{
    if (x <= knee)
        return x;
    if (x >= cHardEnd)
        return limit;
    const double depth = limit - knee, length = cHardEnd - knee;
    return limit - depth * std::pow(1.0 - (x - knee) / length, length / depth);
}
} // namespace

Curve MakeHardKneeClipper(double limit, int point, double value)
{
    // The value at a fixed input rises with the knee; bisect for the knee that gives the reference point.
    const double x = PointInput(point);
    double low = 0.5 * limit, high = 0.999 * limit;
    for (int step = 0; step < 100; ++step)
    {
        const double knee = 0.5 * (low + high);
        (HardKnee(x, knee, limit) < value ? low : high) = knee;
    }
    const double knee = 0.5 * (low + high);
    return MakeOddCurve([knee, limit](double v) { return HardKnee(v, knee, limit); });
}

namespace
{
// The hard clipper to +-1 reads 0.984163 at point 768 (input 1.00293).
Curve MakeSoftClipper16p0()
{
    return MakeHardKneeClipper(1.0, 768, 0.984163);
}

// A soft-knee clipper: tanh(x + c3 x^3 + c5 x^5 + c7 x^7). The odd polynomial keeps slope 1 at 0 and
// steepens the approach to 1; its three coefficients are solved so that the curve passes through the
// reference points 0.873631 (point 768), 0.98908 (point 896) and 0.999659 (point 1023).
Curve MakeSoftClipper2p0()
{
    const int points[3] = {768, 896, 1023};
    const double values[3] = {0.873631, 0.98908, 0.999659};
    double m[3][4];
    for (int r = 0; r < 3; ++r)
    {
        const double x = PointInput(points[r]), x2 = x * x;
        m[r][0] = x * x2;
        m[r][1] = m[r][0] * x2;
        m[r][2] = m[r][1] * x2;
        m[r][3] = std::atanh(values[r]) - x;
    }
    for (int p = 0; p < 3; ++p) // elimination; the Vandermonde-like system is well conditioned here
        for (int r = p + 1; r < 3; ++r)
        {
            const double f = m[r][p] / m[p][p];
            for (int k = p; k < 4; ++k)
                m[r][k] -= f * m[p][k];
        }
    double c[3];
    for (int r = 2; r >= 0; --r)
    {
        double s = m[r][3];
        for (int k = r + 1; k < 3; ++k)
            s -= m[r][k] * c[k];
        c[r] = s / m[r][r];
    }
    return MakeOddCurve(
        [c](double x)
        {
            const double x2 = x * x;
            return std::tanh(x * (1.0 + x2 * (c[0] + x2 * (c[1] + x2 * c[2]))));
        });
}
} // namespace

const Curve gSoftClipper16p0 = MakeSoftClipper16p0();
const Curve gSoftClipper2p0 = MakeSoftClipper2p0();
} // namespace LUT
