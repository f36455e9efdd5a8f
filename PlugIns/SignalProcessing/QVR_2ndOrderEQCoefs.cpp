/*
 * Designs biquad sections in double. Design returns an unnormalized section for the requested
 * type, and SetCoefficients divides it by a0, scales the numerator by outputScale and, if asked,
 * truncates the result to 2^-23 steps. A frequency outside 0 .. half the rate gives the
 * pass-through, and so does any type without a case, type 11 included.
 */
#include "QVR_2ndOrderEQCoefs.h"

#include <cmath>

namespace
{
constexpr double cPi = 3.14159265358979323846;

// The section is kept unnormalized, a0 included, so the division by a0 happens once, in
// SetCoefficients.
struct SSection
{
    double b0, b1, b2, a0, a1, a2;
};

constexpr SSection cPassThrough{1.0, 0.0, 0.0, 1.0, 0.0, 0.0};

// Sloped shelf: the shelf's numerator and denominator are band sections at angles that differ by B^S.
SSection SlopedShelf(double w, double gainDB, double q, double slope)
{
    // B is at most 1 whatever the sign of the gain. Example: 6 dB with slope 1 gives B of about
    // 0.708, D of about 0.708 w, E = 1 and P = B^-2, about 1.995.
    const double B = std::pow(10.0, -std::fabs(gainDB) / 40.0);
    const double D = w * std::pow(B, slope);
    const double E = std::pow(B, -2.0 * (std::fabs(slope) - 1.0));
    const double P = slope > 0.0 ? (w / D) * (w / D) : 1.0;
    double thetaN, qN, thetaD, qD;
    // A boost puts the angle D in the numerator and a cut puts it in the denominator; the
    // numerator is scaled by P only when slope is positive.
    if (gainDB >= 0.0)
    {
        thetaN = D, qN = E * q;
        thetaD = w, qD = q;
    }
    else
    {
        thetaN = w, qN = q;
        thetaD = D, qD = E * q;
    }
    const double alphaN = B * std::sin(thetaN) / (2.0 * qN);
    const double alphaD = B * std::sin(thetaD) / (2.0 * qD);
    return {P * (1.0 + alphaN), -2.0 * P * std::cos(thetaN), P * (1.0 - alphaN),
            1.0 + alphaD,       -2.0 * std::cos(thetaD),     1.0 - alphaD};
}

SSection Design(double fs, double f, double gainDB, double q, int32_t type, double slope)
{
    if (f <= 0.0 || f >= fs / 2.0)
        return cPassThrough;

    const double w = 2.0 * cPi * f / fs;
    const double s = std::sin(w);
    const double c = std::cos(w);
    // A is the square root of the linear gain, so +6 dB gives about 1.41.
    const double A = std::pow(10.0, gainDB / 40.0);
    const double alpha = s / (2.0 * q);
    const double beta = s * std::sqrt(A) / q;

    switch (type)
    {
    case 0:
        // Low-pass and high-pass are normalized so the gain is exactly 1 at DC and at half the
        // rate respectively. Here the numerator sums to 2(1 - c), as the denominator does.
        return {(1.0 - c) / 2.0, 1.0 - c, (1.0 - c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha};
    case 1:
        return {(1.0 + c) / 2.0, -(1.0 + c), (1.0 + c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha};
    case 2:
    case 3:
    {
        // k uses half of w. Type 2 has DC gain 1, since numerator and denominator both sum to 1 +
        // k; type 3 has DC gain 0, since b0 = -b1.
        const double k = -std::sin(cPi / 4.0 - cPi * f / fs) / std::sin(cPi / 4.0 + cPi * f / fs);
        if (type == 2)
            return {(1.0 + k) / 2.0, (1.0 + k) / 2.0, 0.0, 1.0, k, 0.0};
        return {(1.0 - k) / 2.0, -(1.0 - k) / 2.0, 0.0, 1.0, k, 0.0};
    }
    case 4:
        return {alpha, 0.0, -alpha, 1.0 + alpha, -2.0 * c, 1.0 - alpha};
    case 5:
        return {1.0, -2.0 * c, 1.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha};
    case 6:
        // At w the gain is A^2, which is the full gain in linear terms.
        return {1.0 + alpha * A, -2.0 * c, 1.0 - alpha * A, 1.0 + alpha / A, -2.0 * c, 1.0 - alpha / A};
    case 7:
        return {A * ((A + 1.0) - (A - 1.0) * c + beta), 2.0 * A * ((A - 1.0) - (A + 1.0) * c),
                A * ((A + 1.0) - (A - 1.0) * c - beta), (A + 1.0) + (A - 1.0) * c + beta,
                -2.0 * ((A - 1.0) + (A + 1.0) * c),     (A + 1.0) + (A - 1.0) * c - beta};
    case 8:
        return {A * ((A + 1.0) + (A - 1.0) * c + beta), -2.0 * A * ((A - 1.0) + (A + 1.0) * c),
                A * ((A + 1.0) + (A - 1.0) * c - beta), (A + 1.0) - (A - 1.0) * c + beta,
                2.0 * ((A - 1.0) - (A + 1.0) * c),      (A + 1.0) - (A - 1.0) * c - beta};
    case 9:
        return SlopedShelf(w, gainDB, q, slope);
    case 10:
    {
        const double t = std::tan(w / (2.0 * q));
        const double j = (1.0 - t) / (1.0 + t);
        // The numerator is the denominator reversed, so the magnitude is 1 at every frequency.
        return {j, -(1.0 + j) * c, 1.0, 1.0, -(1.0 + j) * c, j};
    }
    case 12:
        return {0.0, 0.0, 0.0, 1.0, 0.0, 0.0};
    default:
        return cPassThrough;
    }
}
} // namespace

namespace QVR
{
// Truncation is toward zero, not to nearest: 0.1 becomes 838860/2^23, and -0.1 becomes its
// negative.
double QuantizeToFixed23(double v)
{
    constexpr double cSteps = 8388608.0; // 2^23
    return std::trunc(v * cSteps) / cSteps;
}
} // namespace QVR

template <typename T>
void QVR_2ndOrderEQCoefs<T>::SetCoefficients(double sampleRate, double frequency, double gainDB, double q,
                                             int32_t type, double outputScale, double slope, bool quantize,
                                             int32_t numeratorShift, int32_t denominatorShift)
{
    const SSection s = Design(sampleRate, frequency, gainDB, q, type, slope);
    mA1 = static_cast<T>(s.a1 / s.a0);
    mA2 = static_cast<T>(s.a2 / s.a0);
    mB0 = static_cast<T>(s.b0 / s.a0 * outputScale);
    mB1 = static_cast<T>(s.b1 / s.a0 * outputScale);
    mB2 = static_cast<T>(s.b2 / s.a0 * outputScale);
    if (quantize)
        QuantizeCoefficients(numeratorShift, denominatorShift);
}

template <typename T>
void QVR_2ndOrderEQCoefs<T>::QuantizeCoefficients(int32_t numeratorShift, int32_t denominatorShift)
{
    const float numeratorDown = static_cast<float>(std::ldexp(1.0, -numeratorShift));
    const float numeratorUp = static_cast<float>(std::ldexp(1.0, numeratorShift));
    const float denominatorDown = static_cast<float>(std::ldexp(1.0, -denominatorShift));
    const float denominatorUp = static_cast<float>(std::ldexp(1.0, denominatorShift));
    auto numerator = [&](T b)
    {
        // The scaled value is rounded to float before truncation, so bits that float cannot hold
        // are lost first.
        const float scaled = static_cast<float>(b) * numeratorDown;
        return static_cast<T>(QVR::QuantizeToFixed23(scaled) * numeratorUp);
    };
    auto denominator = [&](T a)
    {
        const float scaled = static_cast<float>(a) * denominatorDown;
        return static_cast<T>(QVR::QuantizeToFixed23(scaled) * denominatorUp);
    };
    mB0 = numerator(mB0);
    mB1 = numerator(mB1);
    mB2 = numerator(mB2);
    mA1 = denominator(mA1);
    mA2 = denominator(mA2);
}

template struct QVR_2ndOrderEQCoefs<float>;
