#include "Modulation_SineLFO.h"

#include <cmath>

namespace LUT
{
namespace
{
struct SSineLFO
{
    float mValues[cSineLFOSize];
};

SSineLFO MakeSineLFO()
{
    SSineLFO table{};
    constexpr double cTwoPi = 6.283185307179586;
    for (int32_t i = 0; i < cSineLFOPeriod; ++i)
        table.mValues[i] = static_cast<float>(0.5 + 0.5 * std::sin(cTwoPi * static_cast<double>(i) / 1022.0));
    table.mValues[cSineLFOSize - 1] = 0.5f;
    return table;
}
const SSineLFO cTable = MakeSineLFO();
} // namespace

// The table is filled before any code of the bundle runs (static initialisation of this unit), and only
// read afterwards.
const float (&gSineLFO)[cSineLFOSize] = cTable.mValues;
} // namespace LUT
