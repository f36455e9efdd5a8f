/*
 * Applies the bilinear substitution to a second-order analog section in place, dividing every
 * result by the new leading denominator term.
 */
#include "QVR_BilinearTransform.h"

namespace QVR
{
void NormalizedBilinearTransform2ndOrder(double* numerator, double* denominator, double k)
{
    const double x = 2.0 * k;
    const double x2 = x * x;
    const double n0 = numerator[0], n1 = numerator[1], n2 = numerator[2];
    const double d0 = denominator[0], d1 = denominator[1], d2 = denominator[2];
    // h is the reciprocal of that leading term, d0 x^2 + d1 x + d2.
    const double h = 1.0 / ((d2 + d1 * x) + x2 * d0);

    denominator[0] = 1.0;
    denominator[1] = (2.0 * d2 - 2.0 * d0 * x2) * h;
    denominator[2] = ((d2 - d1 * x) + x2 * d0) * h;

    numerator[0] = ((n2 + x * n1) + x2 * n0) * h;
    numerator[1] = (2.0 * n2 - 2.0 * n0 * x2) * h;
    numerator[2] = ((n2 - x * n1) + x2 * n0) * h;
}
} // namespace QVR
