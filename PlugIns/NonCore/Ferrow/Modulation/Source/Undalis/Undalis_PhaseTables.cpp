/*
 * Turns measured photocell corners into the all-pass coefficient tables. The corners at ten knot
 * rows become not-a-knot splines of their logarithm, which are solved once. CornerFrequency
 * evaluates those splines at a clamped row, and AllPassCoefficient turns a corner into a
 * coefficient for a given rate. PhaseFilterTable hands out one of four tables, all built at its
 * first call.
 */
#include "Undalis_PhaseTables.h"

#include <cmath>
#include <utility>

namespace Undalis
{
namespace
{
constexpr double cPi = 3.141592653589793;
constexpr int32_t cKnots = 10;
// The last two intervals are 26 and 5 rows rather than 32, so the spline code keeps each
// interval's own width.
constexpr double cKnotRows[cKnots] = {0, 32, 64, 96, 128, 160, 192, 224, 250, 255};
/** Measured corners (Hz) of sections 0, 2 and 3 at the knot rows. */
constexpr double cKnotCorners[3][cKnots] = {
    {3.3333, 4.3635, 7.3768, 11.9538, 18.3785, 31.5990, 46.3991, 62.0563, 75.0762, 74.8299},
    {32.3, 73.1, 177.6, 486.7, 921.4, 1438.5, 2302.6, 3868.7, 5687.8, 6081.1},
    {310.0, 702.5, 1707.2, 4677.3, 8854.8, 13861.4, 19526.8, 25786.1, 34802.2, 37000.0}};
constexpr double cSection1Ratio = 24.01;

/** A not-a-knot cubic spline through the knots (its second derivatives at the knots). */
struct SSpline
{
    double mY[cKnots];
    double mM[cKnots];

    // Rows 1..8 are the continuity equations h[i-1] M[i-1] + 2 (h[i-1] + h[i]) M[i] + h[i] M[i+1]
    // = 6 × (change of slope); rows 0 and 9 hold the end conditions.
    explicit SSpline(const double (&y)[cKnots]) noexcept
    {
        double h[cKnots - 1];
        for (int32_t i = 0; i + 1 < cKnots; ++i)
            h[i] = cKnotRows[i + 1] - cKnotRows[i];
        double a[cKnots][cKnots] = {};
        double d[cKnots] = {};
        // Not-a-knot: the third derivative is continuous at the second and the last but one knot.
        a[0][0] = h[1];
        a[0][1] = -(h[0] + h[1]);
        a[0][2] = h[0];
        a[cKnots - 1][cKnots - 3] = h[cKnots - 2];
        a[cKnots - 1][cKnots - 2] = -(h[cKnots - 3] + h[cKnots - 2]);
        a[cKnots - 1][cKnots - 1] = h[cKnots - 3];
        for (int32_t i = 1; i + 1 < cKnots; ++i)
        {
            a[i][i - 1] = h[i - 1];
            a[i][i] = 2.0 * (h[i - 1] + h[i]);
            a[i][i + 1] = h[i];
            d[i] = 6.0 * ((y[i + 1] - y[i]) / h[i] - (y[i] - y[i - 1]) / h[i - 1]);
        }
        // Gaussian elimination with partial pivoting on the small dense system.
        for (int32_t k = 0; k < cKnots; ++k)
        {
            // Pivoting matters because rows 0 and 9 have their largest entry off the diagonal (-64
            // and -31).
            int32_t pivot = k;
            for (int32_t r = k + 1; r < cKnots; ++r)
                if (std::fabs(a[r][k]) > std::fabs(a[pivot][k]))
                    pivot = r;
            for (int32_t c = 0; c < cKnots; ++c)
                std::swap(a[k][c], a[pivot][c]);
            std::swap(d[k], d[pivot]);
            for (int32_t r = k + 1; r < cKnots; ++r)
            {
                const double m = a[r][k] / a[k][k];
                for (int32_t c = k; c < cKnots; ++c)
                    a[r][c] -= m * a[k][c];
                d[r] -= m * d[k];
            }
        }
        for (int32_t k = cKnots - 1; k >= 0; --k)
        {
            double sum = d[k];
            for (int32_t c = k + 1; c < cKnots; ++c)
                sum -= a[k][c] * mM[c];
            mM[k] = sum / a[k][k];
        }
        for (int32_t i = 0; i < cKnots; ++i)
            mY[i] = y[i];
    }

    // A linear scan capped at the last interval, so any x past 255 extrapolates that interval's
    // cubic. For example, x = 240 falls in 224..250 with a = 10/26 and b = 16/26. At a knot the
    // result is exactly the knot value.
    double operator()(double x) const noexcept
    {
        int32_t i = 0;
        while (i < cKnots - 2 && x > cKnotRows[i + 1])
            ++i;
        const double h = cKnotRows[i + 1] - cKnotRows[i];
        const double a = (cKnotRows[i + 1] - x) / h, b = (x - cKnotRows[i]) / h;
        return a * mY[i] + b * mY[i + 1] +
               ((a * a * a - a) * mM[i] + (b * b * b - b) * mM[i + 1]) * h * h / 6.0;
    }
};

/** The three measured sections' splines of ln(corner). */
struct SCornerCurves
{
    SSpline mSections[3];

    static SSpline Make(const double (&corners)[cKnots]) noexcept
    {
        double logs[cKnots];
        for (int32_t i = 0; i < cKnots; ++i)
            logs[i] = std::log(corners[i]);
        return SSpline(logs);
    }
    SCornerCurves() noexcept : mSections{Make(cKnotCorners[0]), Make(cKnotCorners[1]), Make(cKnotCorners[2])}
    {
    }
};

const SCornerCurves& Curves() noexcept
{
    static const SCornerCurves curves;
    return curves;
}

struct STable
{
    float mRows[cTableRows][cTableColumns];
};

// Only the 256 lamp rows are written; the remaining row keeps the table's zero initialisation.
STable MakeTable(double lowRate, double highRate) noexcept
{
    STable t{};
    for (int32_t row = 0; row < cLampRows; ++row)
        for (int32_t column = 0; column < cTableColumns; ++column)
            t.mRows[row][column] =
                AllPassCoefficient(CornerFrequency(row, column), column < 2 ? lowRate : highRate);
    return t; // row 256 stays zero
}
} // namespace

double CornerFrequency(int32_t row, int32_t column) noexcept
{
    const SCornerCurves& curves = Curves();
    // Row -3 reads row 0's corner, and row 300 reads row 255's.
    const double x = row < 0 ? 0.0 : (row > cLampRows - 1 ? cLampRows - 1.0 : static_cast<double>(row));
    switch (column)
    {
    case 0:
        return std::exp(curves.mSections[0](x));
    // At row 0 this gives 3.3333 × 24.01, about 80 Hz.
    case 1:
        return cSection1Ratio * std::exp(curves.mSections[0](x));
    case 2:
        return std::exp(curves.mSections[1](x));
    // Any column other than 0, 1 or 2 reads section 3.
    default:
        return std::exp(curves.mSections[2](x));
    }
}

float AllPassCoefficient(double corner, double sampleRate) noexcept
{
    // Clamped just below Nyquist so the tangent stays finite: at 44100 Hz, a 37000 Hz corner
    // becomes 21829.5 Hz. A corner of fs / 4 gives t = 1 and c = 1.
    const double limited = std::fmin(corner, 0.99 * sampleRate / 2.0);
    const double t = std::tan(cPi * limited / sampleRate);
    return static_cast<float>(2.0 * t / (1.0 + t));
}

const float (*PhaseFilterTable(bool stereoInput, float baseRate) noexcept)[cTableColumns]
{
    // All four tables are built at the first call, whichever one is asked for.
    static const STable t44 = MakeTable(44100.0, 44100.0);
    static const STable t48 = MakeTable(48000.0, 48000.0);
    static const STable t882 = MakeTable(44100.0, 88200.0);
    static const STable t96 = MakeTable(48000.0, 96000.0);
    // Both 22050 and 44100 fall in 1..46000 and take the 44.1 kHz family; 0 and 48000 take the 48
    // kHz one.
    const double n = std::trunc(static_cast<double>(baseRate));
    const bool family44 = n >= 1.0 && n <= 46000.0;
    if (stereoInput)
        return family44 ? t44.mRows : t48.mRows;
    return family44 ? t882.mRows : t96.mRows;
}
} // namespace Undalis
