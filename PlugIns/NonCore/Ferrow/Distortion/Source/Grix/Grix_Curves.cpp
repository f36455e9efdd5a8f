#include "Grix_Curves.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace LUT
{
namespace
{
struct SKnot
{
    double x, y;
};

/**
 * A monotone cubic (Fritsch-Carlson) through the knots, evaluated at x: exact at every knot, never
 * overshooting between two of them. `startSlope`, when finite, fixes the slope at the first knot.
 */
double Monotone(const std::vector<SKnot>& k, double x, double startSlope = NAN)
{
    const std::size_t n = k.size();
    if (x <= k.front().x)
        return k.front().y;
    if (x >= k.back().x)
        return k.back().y;
    std::vector<double> secant(n - 1), slope(n);
    for (std::size_t i = 0; i + 1 < n; ++i)
        secant[i] = (k[i + 1].y - k[i].y) / (k[i + 1].x - k[i].x);
    slope[0] = std::isfinite(startSlope) ? startSlope : secant[0];
    slope[n - 1] = secant[n - 2];
    for (std::size_t i = 1; i + 1 < n; ++i)
        slope[i] = secant[i - 1] * secant[i] <= 0.0
                       ? 0.0
                       : 2.0 / (1.0 / secant[i - 1] + 1.0 / secant[i]); // harmonic mean
    std::size_t i = 0;
    while (x > k[i + 1].x)
        ++i;
    const double h = k[i + 1].x - k[i].x, t = (x - k[i].x) / h;
    const double t2 = t * t, t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * k[i].y + (t3 - 2 * t2 + t) * h * slope[i] +
           (-2 * t3 + 3 * t2) * k[i + 1].y + (t3 - t2) * h * slope[i + 1];
}

template <std::size_t N, class F> std::array<float, N> Sample(double minimum, double maximum, F curve)
{
    std::array<float, N> table{};
    for (std::size_t i = 0; i < N; ++i)
        table[i] =
            static_cast<float>(curve(minimum + (maximum - minimum) * static_cast<double>(i) / (N - 1)));
    return table;
}

/** Input of point i of an N-point curve over minimum .. maximum. */
double At(int i, int n, double minimum, double maximum)
{
    return minimum + (maximum - minimum) * i / (n - 1);
}

// The op-amp's measured feedback transfer, known at ten points (every 128th and the two around 0); a
// monotone cubic runs through them. The curve is offset upward (0.13 near 0) and flattens toward +-1.5.
std::array<float, 1024> MakeLM308()
{
    const int index[10] = {0, 128, 256, 384, 511, 512, 640, 768, 896, 1023};
    const double value[10] = {-1.46462, -1.31999, -1.10007, -0.724734, 0.127812,
                              0.136839, 0.825906, 1.15605,  1.35568,   1.48835};
    std::vector<SKnot> knots;
    for (int i = 0; i < 10; ++i)
        knots.push_back({At(index[i], 1024, -6.0, 6.0), value[i]});
    return Sample<1024>(-6.0, 6.0, [&knots](double x) { return Monotone(knots, x); });
}

// Below 0 the clipper is tanh, nudged by a straight line between the measured points so that it passes
// through them (the nudge stays below 5e-4); above 0 it leaves tanh's slope of 1 at the origin on a monotone
// cubic through the measured points and is exactly 1 from 3.0068 on: the positive side clips harder.
std::array<float, 1024> MakeSoftClipperTop2p0Bottom1p0()
{
    const int negativeIndex[5] = {0, 128, 256, 384, 511};
    const double negativeValue[5] = {-0.999324, -0.995016, -0.963751, -0.759949, -0.0039};
    std::vector<SKnot> residual;
    for (int i = 0; i < 5; ++i)
    {
        const double x = At(negativeIndex[i], 1024, -4.0, 4.0);
        residual.push_back({x, negativeValue[i] - std::tanh(x)});
    }
    residual.push_back({0.0, 0.0});

    const int positiveIndex[4] = {512, 640, 768, 896};
    const double positiveValue[4] = {0.0039, 0.874564, 0.999675, 1.0};
    std::vector<SKnot> positive;
    for (int i = 0; i < 4; ++i)
        positive.push_back({At(positiveIndex[i], 1024, -4.0, 4.0), positiveValue[i]});

    return Sample<1024>(-4.0, 4.0,
                        [&](double x)
                        {
                            if (x < 0.0)
                            {
                                std::size_t i = 0;
                                while (x > residual[i + 1].x)
                                    ++i;
                                const double t = (x - residual[i].x) / (residual[i + 1].x - residual[i].x);
                                return std::tanh(x) + residual[i].y + t * (residual[i + 1].y - residual[i].y);
                            }
                            if (x < positive.front().x) // between the two points around 0
                                return positive.front().y * x / positive.front().x;
                            return Monotone(positive, x, 1.0);
                        });
}

// Two silicon diodes against each other, measured at eight points: soft from about +-0.25 and near +-0.625 at
// the ends of the range; a monotone cubic runs through them and through 0.
std::array<float, 1024> MakeDiode()
{
    const int index[8] = {0, 128, 256, 384, 640, 768, 896, 1023};
    const double value[8] = {-0.624945, -0.574878, -0.461746, -0.247255,
                             0.249381,  0.463108,  0.57523,   0.625001};
    std::vector<SKnot> knots;
    for (int i = 0; i < 8; ++i)
    {
        if (i == 4)
            knots.push_back({0.0, 0.0});
        knots.push_back({At(index[i], 1024, -1.0, 1.0), value[i]});
    }
    return Sample<1024>(-1.0, 1.0, [&knots](double x) { return Monotone(knots, x); });
}

// The input level's column: a steep, compressive rise (a log-like detector law) to about 9 at a quarter of
// the range, then nearly straight to 9.99243; a monotone cubic through the measured points.
std::array<float, 256> MakeInputIndex()
{
    const int index[7] = {0, 1, 32, 64, 96, 128, 255};
    const double value[7] = {0.0, 0.887784, 6.7541, 7.91667, 8.51339, 9.03101, 9.99243};
    std::vector<SKnot> knots;
    for (int i = 0; i < 7; ++i)
        knots.push_back({At(index[i], 256, 0.0, 0.5), value[i]});
    return Sample<256>(0.0, 0.5, [&knots](double x) { return Monotone(knots, x); });
}
} // namespace

const std::array<float, 1024> gGrixLM308Feedback = MakeLM308();
const std::array<float, 1024> gSoftClipperTop2p0Bottom1p0 = MakeSoftClipperTop2p0Bottom1p0();
const std::array<float, 1024> gGrixDiode = MakeDiode();
const std::array<float, 256> gGrixInputIndex = MakeInputIndex();
} // namespace LUT
