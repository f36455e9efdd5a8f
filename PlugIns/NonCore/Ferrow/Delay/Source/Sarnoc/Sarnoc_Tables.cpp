#include "Sarnoc_Tables.h"

#include <cmath>
#include <cstddef>

namespace LUT
{
namespace
{
constexpr double cPi = 3.14159265358979323846;

template <std::size_t N, class F> std::array<float, N> Sampled(double minimum, double maximum, F curve)
{
    std::array<float, N> table{};
    for (std::size_t i = 0; i < N; ++i)
        table[i] =
            static_cast<float>(curve(minimum + (maximum - minimum) * static_cast<double>(i) / (N - 1)));
    return table;
}

// The line's charge limits: a tanh saturation on each side, each scaled to end exactly on its limit at the
// end of the range (-0.9697 below, 0.9986 above), with slope 1 at 0.
double LineCurve(double x)
{
    const double limit = x < 0.0 ? 0.9697 : 0.9986;
    return limit * std::tanh(x / limit) / std::tanh(static_cast<double>(cSarnocDlyMaxInput) / limit);
}

// The compressor's gain law: b + a (e + u)^-p, close to the inverse square root of the envelope of a 2:1
// compander; the four constants are solved so that the curve passes through 16 at 0, 6.345 at the second
// point (1/255), 1.144 at 1/8 and 0.4814 at 1.
double CompressorGain(double envelope)
{
    return 0.19067929854090582 +
           0.2908765488326427 * std::pow(envelope + 0.0009358935129053701, -0.5729066450763893);
}

// The expander's gain law: 0.00001 + d e - a e^p, rising and flattening toward the top of the envelope; the
// constants are solved so that the curve passes through 0.49 at 1/8, 1.15 at 3/8 and 2.0969 at 1.
double ExpanderGain(double envelope)
{
    return 0.00001 + 6.84965678854688 * envelope - 4.75276678854688 * std::pow(envelope, 1.2326655185243152);
}

// The clock LFO: two harmonics of a cycle, their five amplitudes solved so that the cycle reads 0.9273 at
// phase 0, 0.4767 at 1/4 and 0.3621 at 3/4, with its minimum -0.0485 (near 1/2) and maximum 0.9325.
double ClockLFO(double phase)
{
    const double w = 2.0 * cPi * phase;
    return 0.42985215681054273 + 0.48699568637891455 * std::cos(w) + 0.0573 * std::sin(w) +
           0.010452156810542738 * std::cos(2.0 * w) + 0.008597323978080796 * std::sin(2.0 * w);
}
} // namespace

const std::array<float, cSarnocDlyPoints> gSarnocDlyTable =
    Sampled<cSarnocDlyPoints>(cSarnocDlyMinInput, cSarnocDlyMaxInput, LineCurve);
const std::array<float, cCompanderPoints> gCompGain = Sampled<cCompanderPoints>(0.0, 1.0, CompressorGain);
const std::array<float, cCompanderPoints> gExpGain = Sampled<cCompanderPoints>(0.0, 1.0, ExpanderGain);
const std::array<float, cSarnocLFOPoints> gSarnocLFO =
    Sampled<cSarnocLFOPoints>(0.0, (cSarnocLFOPoints - 1.0) / (cSarnocLFOPoints - 2.0), ClockLFO);
} // namespace LUT
