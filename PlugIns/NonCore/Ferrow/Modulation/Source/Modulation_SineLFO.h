#pragma once
/** The sine table the rotary speaker's and the chorus/vibrato's modulation reads. */
#include <cstdint>

namespace LUT
{
/** Points in the table; entries 0 .. cSineLFOPeriod - 1 are one period. */
inline constexpr int32_t cSineLFOSize = 1024;
inline constexpr int32_t cSineLFOPeriod = 1023;

/**
 * One period of a unipolar sine over entries 0 .. 1022: entry i = 0.5 + 0.5 sin(2 pi i / 1022), so entry
 * 1022 closes the period (equal to entry 0). Entry 1023 repeats entry 1022 as the right-hand neighbour of
 * the last point in an interpolated read. Filled at load; read-only afterwards.
 */
extern const float (&gSineLFO)[cSineLFOSize];
} // namespace LUT
