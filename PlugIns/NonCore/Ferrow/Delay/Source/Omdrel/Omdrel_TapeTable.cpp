#include "Omdrel_TapeTable.h"

#include <cstddef>

namespace LUT
{
namespace
{
// The tape's measured transfer curve is known at thirteen points (table index -> output). Between them it
// is a natural cubic spline over the index: continuous in value, slope and curvature, and exact at every
// measured point. The curve is a little asymmetric, as magnetised tape is: nearly the identity around 0
// (slope about 0.999), saturating toward about +0.999 and -0.97, and bending back slightly at both ends of
// the range (the last measured points lie below the saturation level), so it is neither odd-symmetric nor
// monotonic there.
constexpr int cKnots = 13;
constexpr double cKnotIndex[cKnots] = {0, 100, 200, 300, 400, 511, 512, 600, 700, 800, 900, 1000, 1023};
constexpr double cKnotValue[cKnots] = {-0.96391,  -0.954422, -0.807359, -0.571266, -0.302097,
                                       -0.001673, 0.001017,  0.23745,   0.505089,  0.754545,
                                       0.934544,  0.998425,  0.990628};

std::array<float, 1024> MakeOmdrelTape()
{
    // Second derivatives at the knots (zero at both ends): a tridiagonal system, solved by elimination.
    double h[cKnots - 1];
    for (int k = 0; k + 1 < cKnots; ++k)
        h[k] = cKnotIndex[k + 1] - cKnotIndex[k];
    double diagonal[cKnots] = {1.0}, rhs[cKnots] = {0.0}, m[cKnots] = {0.0};
    double upper[cKnots] = {0.0};
    for (int k = 1; k + 1 < cKnots; ++k)
    {
        const double lower = h[k - 1];
        diagonal[k] = 2.0 * (h[k - 1] + h[k]) - lower * upper[k - 1];
        upper[k] = h[k] / diagonal[k];
        const double d = 6.0 * ((cKnotValue[k + 1] - cKnotValue[k]) / h[k] -
                                (cKnotValue[k] - cKnotValue[k - 1]) / h[k - 1]);
        rhs[k] = (d - lower * rhs[k - 1]) / diagonal[k];
    }
    for (int k = cKnots - 2; k >= 1; --k)
        m[k] = rhs[k] - upper[k] * m[k + 1];

    std::array<float, 1024> curve{};
    int k = 0;
    for (int i = 0; i < 1024; ++i)
    {
        const double x = i;
        while (k + 2 < cKnots && x > cKnotIndex[k + 1])
            ++k;
        const double a = cKnotIndex[k + 1] - x, b = x - cKnotIndex[k], hk = h[k];
        const double y = (m[k] * a * a * a + m[k + 1] * b * b * b) / (6.0 * hk) +
                         (cKnotValue[k] / hk - m[k] * hk / 6.0) * a +
                         (cKnotValue[k + 1] / hk - m[k + 1] * hk / 6.0) * b;
        curve[static_cast<std::size_t>(i)] = static_cast<float>(y);
    }
    return curve;
}
} // namespace

const std::array<float, 1024> gOmdrelTape = MakeOmdrelTape();
} // namespace LUT
