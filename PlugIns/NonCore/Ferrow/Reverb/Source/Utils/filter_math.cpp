/*
 * Computes normalised IIR coefficients, with a0 always 1, for the reverbs' tone stages: a
 * first-order shelf in float and a three-band shelving biquad in double. Both use the bilinear
 * transform with corners prewarped through tan(pi f / fs) and capped at 21 kHz, and neither keeps
 * state.
 */
#include "filter_math.h"

#include <algorithm>
#include <cmath>

namespace filter_math
{
namespace
{
constexpr float cMaxFrequency = 21000.0f;
constexpr double cPi = 3.14159265358979323846;
} // namespace

void Get1stOrderShelfCoefs(std::vector<float>* a, std::vector<float>* b, float frequency, float lowGain,
                           float highGain, float sampleRate)
{
    if (a == nullptr || b == nullptr || a->size() < 2 || b->size() < 2)
        return;
    // Bilinear shelf: the pole and zero sit on either side of the prewarped corner, split by the gains.
    const float e = std::tan(std::min(frequency, cMaxFrequency) / (sampleRate * 0.5f) * 1.5707964f);
    const float sqrtLow = std::sqrt(lowGain);
    const float p = e * sqrtLow;
    const float q = std::sqrt(highGain);
    const float e2 = e / sqrtLow;
    const float q2 = 1.0f / q;
    const float g = e2 + q2;
    (*a)[0] = 1.0f;
    (*a)[1] = (e2 - q2) / g;
    (*b)[0] = (p + q) / g;
    (*b)[1] = (p - q) / g;
}

void GetParagraphicEQCoefs(float* a, float* b, double lowGain, double midGain, double highGain,
                           double lowCorner, double highCorner, double sampleRate)
{
    if (a == nullptr || b == nullptr)
        return;
    const double lo = lowGain, mid = midGain, hi = highGain;
    // The corners move apart as the middle band rises above the shelves and together as it falls.
    const double g = std::pow(lo / hi, 0.25 * std::tanh(std::log(mid / std::sqrt(lo * hi))));
    const double nyquist = sampleRate * 0.5;
    const double h = std::tan(std::min(g * lowCorner, 21000.0) / nyquist * (cPi / 2.0));
    const double l = std::tan(std::min(g * highCorner, 21000.0) / nyquist * (cPi / 2.0));
    const double m = h / std::sqrt(lo);
    const double o = 1.0 / (l * std::sqrt(hi));
    const double r = 1.0 / std::sqrt(mid);
    const double t = 1.0 / (m + r + o);
    a[0] = 1.0f;
    a[1] = static_cast<float>((2.0 * m - 2.0 * o) * t);
    a[2] = static_cast<float>((m - r + o) * t);
    const double hh = h * std::sqrt(lo);
    const double ll = std::sqrt(hi) / l;
    const double sqrtMid = std::sqrt(mid);
    b[0] = static_cast<float>((hh + sqrtMid + ll) * t);
    b[1] = static_cast<float>((2.0 * hh - 2.0 * ll) * t);
    b[2] = static_cast<float>((hh - sqrtMid + ll) * t);
}
} // namespace filter_math
