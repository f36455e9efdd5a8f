#pragma once
// The frame's up/down-samplers as numbers typed here, for the models that run a stage oversampled: the
// down-sampling sets of the 4x family (44.1 and 48 kHz) and the 2x family (88.2 and 96 kHz), each up-sampling
// set being its down set times the factor with its phases reversed, and the gain of a sine through the
// up-sampler then the down-sampler worked out from them.
#include "TypedNumbers.h"

#include <complex>

namespace TypedNumbers
{
// The down-sampling sets: phase q in rows, delay m = 0 (the newest) .. 5 in columns.
// clang-format off
inline constexpr float cDown44[24] = {
    0.18970871f,   0.0999948308f, -0.0702128336f, 0.0390673615f,   -0.0197206847f,  0.00897057727f,
    0.125597551f,  0.186481029f,  -0.0908080041f, 0.0441486686f,   -0.0212776773f,  0.00708628213f,
    0.0649746731f, 0.23513706f,   -0.0657870322f, 0.0215018149f,   -0.00827715732f, 0.00175177457f,
    0.024108829f,  0.233532056f,  0.0048982189f,  -0.0236035772f,  0.0161025021f,   -0.00915677566f};
inline constexpr float cDown48[24] = {
    0.171476275f,  0.126602694f,  -0.0779556632f, 0.0389560089f,   -0.0162574351f,  0.00543948077f,
    0.110174522f,  0.199107781f,  -0.0804643258f, 0.0308746491f,   -0.0103546465f,  0.00101312506f,
    0.0555173233f, 0.231975406f,  -0.0398134068f, -0.000271322089f, 0.00620049192f, -0.00485978508f,
    0.0199856386f, 0.219073579f,  0.0370488316f,  -0.0437292568f,  0.0268044025f,   -0.0125242416f};
inline constexpr float cDown96[12] = {
    0.0966523662f, 0.325037718f,  0.152766958f,   -0.0774984136f,  -0.00413308572f, 0.00597313838f,
    0.0208790023f, 0.224446729f,  0.301577955f,   -0.00958135445f, -0.0507274158f,  0.0122037586f};
// clang-format on

/** The oversampling factor of a host rate's family: 4 up to 51 kHz, 2 up to 102 kHz, 1 above. */
inline int OversamplingFactor(double rate)
{
    const auto r = static_cast<long long>(rate);
    return r <= 51000 ? 4 : (r <= 102000 ? 2 : 1);
}

/** Gain of a sine at f through the up-sampler then the down-sampler of the host rate's family (1 without). */
inline double ResamplerGain(double f, double rate)
{
    const int F = OversamplingFactor(rate);
    if (F == 1)
        return 1.0;
    const float* down = F == 2 ? cDown96 : (static_cast<int>(rate) == 48000 ? cDown48 : cDown44);
    const double R = rate * F;
    std::complex<double> up = 0.0, dn = 0.0;
    for (int p = 0; p < F; ++p)
        for (int m = 0; m < 6; ++m)
        {
            // Up: output F n + p from phase p; its taps are F times the down set's phase F - 1 - p.
            up += static_cast<double>(F) * down[6 * (F - 1 - p) + m] *
                  std::polar(1.0, -2.0 * cPi * f * (F * m + p) / R);
            dn += static_cast<double>(down[6 * p + m]) * std::polar(1.0, -2.0 * cPi * f * (F * m - p) / R);
        }
    return std::abs(up) / F * std::abs(dn);
}
} // namespace TypedNumbers
