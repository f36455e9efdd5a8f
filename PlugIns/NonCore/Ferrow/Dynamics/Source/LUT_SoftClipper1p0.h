#pragma once
/** The OTA's transfer curve: a unit-gain soft clipper sampled at 1024 points over -4 .. 4. */
#include <array>

namespace LUT
{
/** Input range the curve is read over: point i stands for the input -4 + 8 i / 1023. */
inline constexpr float cSoftClipper1p0MinInput = -4.0f;
inline constexpr float cSoftClipper1p0MaxInput = 4.0f;
inline constexpr int cSoftClipper1p0Points = 1024;

/** Point i holds tanh(-4 + (i + 0.5) / 128). */
extern const std::array<float, cSoftClipper1p0Points> gSoftClipper1p0;
} // namespace LUT
