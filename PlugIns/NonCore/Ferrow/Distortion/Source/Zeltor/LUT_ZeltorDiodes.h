#pragma once
/** The overdrive's feedback-diode transfer curve. */
#include "LUT_SoftClippers.h"

#include <array>

namespace LUT
{
inline constexpr float cZeltorDiodesMinInput = -2.0f;
inline constexpr float cZeltorDiodesMaxInput = 2.0f;
/** The diode limit: the curve is flat at +-cZeltorDiodesLimit from about +-1.5 outward. */
inline constexpr double cZeltorDiodesLimit = 0.714286;
/** 1024 points over -2 .. 2 (point i at -2 + 4i/1023), odd, rising, slope 1 at 0. */
extern const std::array<float, cSoftClipperPoints> gZeltorDiodes;
} // namespace LUT
