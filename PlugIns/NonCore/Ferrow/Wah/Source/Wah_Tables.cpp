#include "Wah_Tables.h"

#include <cmath>
#include <cstddef>

namespace Wah
{
// clang-format off
const PedalMap cHollinWahMapTable = {
    //  g       F           Q           L       H
    {0.414f, 0.05732621f, 0.08695652f, 0.26f,  0.009f},
    {0.427f, 0.05732621f, 0.08695652f, 0.26f,  0.0094f},
    {0.45f,  0.05732621f, 0.08474576f, 0.26f,  0.0098f},
    {0.458f, 0.0621693f,  0.09192039f, 0.25f,  0.0115f},
    {0.458f, 0.06609821f, 0.11316139f, 0.233f, 0.0145f},
    {0.482f, 0.06936292f, 0.13249035f, 0.215f, 0.017f},
    {0.703f, 0.08969705f, 0.16058186f, 0.194f, 0.0208f},
    {0.79f,  0.13115247f, 0.2266521f,  0.162f, 0.0268f},
    {0.956f, 0.18028614f, 0.29781127f, 0.138f, 0.0268f},
    {1.738f, 0.23933598f, 0.37326777f, 0.104f, 0.0248f},
    {1.78f,  0.29022348f, 0.45454544f, 0.065f, 0.02f},
};

const PedalMap cTesselWahMapTable = {
    //  g       F           Q           L        H
    {0.374f, 0.0596814f,  0.11764706f, 0.27f,   0.007f},
    {0.41f,  0.06847095f, 0.13365735f, 0.241f,  0.017f},
    {0.458f, 0.078698f,   0.15471168f, 0.2125f, 0.01645f},
    {0.525f, 0.0910118f,  0.17952617f, 0.187f,  0.0214f},
    {0.59f,  0.1095861f,  0.19797695f, 0.173f,  0.0268f},
    {0.713f, 0.1386424f,  0.22727272f, 0.155f,  0.0323f},
    {0.79f,  0.14507894f, 0.25141644f, 0.134f,  0.0377f},
    {0.885f, 0.16898972f, 0.29260451f, 0.125f,  0.04f},
    {1.65f,  0.24373868f, 0.35714287f, 0.114f,  0.043f},
    {1.68f,  0.26399586f, 0.35714287f, 0.11f,   0.044f},
    {1.8f,   0.28050646f, 0.37735847f, 0.11f,   0.044f},
};

const float cUpSample48kTo96kCoefs[16] = {
    0.109876014f, 0.808146656f, 0.245034799f, -0.283275604f, 0.197693616f, -0.1093136f, 0.0559146516f,
    -0.00891401898f, 0.43864423f, 0.781088173f, -0.282339871f, 0.0593537949f, 0.0262243971f, -0.0402431525f,
    0.0417218544f, -0.0156119224f};

const float cDownSample96kTo48kCoefs[16] = {
    0.219322115f, 0.390544087f, -0.141169935f, 0.0296768975f, 0.0131121986f, -0.0201215763f, 0.0208609272f,
    -0.00780596118f, 0.0549380071f, 0.404073328f, 0.122517399f, -0.141637802f, 0.0988468081f, -0.0546567999f,
    0.0279573258f, -0.00445700949f};
// clang-format on
} // namespace Wah

namespace LUT
{
namespace
{
/**
 * The transfer curve of the pedal's transistor output stage: close to linear (slope about 1.05) around its
 * bias point, then bending off asymmetrically, flat against -0.8 on the negative swing and rounding off
 * toward 0.64 on the positive one. Drawn as a monotone cubic (Fritsch-Carlson) through the stage's
 * measured points, so it rises everywhere and overshoots none of them.
 */
std::array<float, Wah::cShaperPoints> MakeHollinWahTable()
{
    constexpr int cKnots = 7;
    constexpr double x[cKnots] = {0.0, 1.0, 256.0, 511.0, 512.0, 768.0, 1023.0};
    constexpr double y[cKnots] = {-0.8, -0.8, -0.5373, -0.0008, 0.0011, 0.4388, 0.63956386};

    double secant[cKnots - 1];
    for (int k = 0; k + 1 < cKnots; ++k)
        secant[k] = (y[k + 1] - y[k]) / (x[k + 1] - x[k]);

    // Tangents: the mean of the neighbouring secants (one-sided at the ends), zero at a flat stretch.
    double tangent[cKnots];
    tangent[0] = secant[0];
    tangent[cKnots - 1] = secant[cKnots - 2];
    for (int k = 1; k + 1 < cKnots; ++k)
        tangent[k] = secant[k - 1] * secant[k] <= 0.0 ? 0.0 : 0.5 * (secant[k - 1] + secant[k]);
    // Limit each interval's tangents so the cubic stays monotone there.
    for (int k = 0; k + 1 < cKnots; ++k)
    {
        if (secant[k] == 0.0)
        {
            tangent[k] = tangent[k + 1] = 0.0;
            continue;
        }
        const double a = tangent[k] / secant[k], b = tangent[k + 1] / secant[k];
        const double r = a * a + b * b;
        if (r > 9.0)
        {
            const double t = 3.0 / std::sqrt(r);
            tangent[k] = t * a * secant[k];
            tangent[k + 1] = t * b * secant[k];
        }
    }

    std::array<float, Wah::cShaperPoints> table{};
    int k = 0;
    for (int i = 0; i < Wah::cShaperPoints; ++i)
    {
        const double at = static_cast<double>(i);
        while (k + 2 < cKnots && at > x[k + 1])
            ++k;
        const double h = x[k + 1] - x[k];
        const double t = (at - x[k]) / h;
        const double t2 = t * t, t3 = t2 * t;
        const double value = (2.0 * t3 - 3.0 * t2 + 1.0) * y[k] + (t3 - 2.0 * t2 + t) * h * tangent[k] +
                             (-2.0 * t3 + 3.0 * t2) * y[k + 1] + (t3 - t2) * h * tangent[k + 1];
        table[static_cast<std::size_t>(i)] = static_cast<float>(value);
    }
    return table;
}
} // namespace

const std::array<float, Wah::cShaperPoints> gHollinWahTable = MakeHollinWahTable();
} // namespace LUT
