#include "LUT_SoftClipper1p0.h"

#include <cmath>
#include <cstddef>

namespace LUT
{
namespace
{
// A transconductance stage's differential pair: its output current follows tanh of the input voltage,
// linear with unit slope around 0 and saturating smoothly at +-1. The points sit at the centres of 1024
// cells of width 1/128 covering -4 .. 4.
std::array<float, cSoftClipper1p0Points> MakeSoftClipper1p0()
{
    std::array<float, cSoftClipper1p0Points> curve{};
    for (int i = 0; i < cSoftClipper1p0Points; ++i)
        curve[static_cast<std::size_t>(i)] = static_cast<float>(std::tanh(-4.0 + (i + 0.5) / 128.0));
    return curve;
}
} // namespace

const std::array<float, cSoftClipper1p0Points> gSoftClipper1p0 = MakeSoftClipper1p0();
} // namespace LUT
