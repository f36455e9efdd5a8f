#pragma once

#include <cstdint>

#include "QVR_FastInterpolatedTableLookup.h"

namespace Ferrow
{
/**
 * Fills an n-point wave-shaper table and its lookup record from a transfer curve of n points sampled over
 * inputMinimum .. inputMaximum. The table maps a signal value s to gain * (curve(s * inputScale + offset) -
 * c), where c is the curve's value at the input `offset` when removeOffsetValue is set (so silence stays
 * silent), else 0.
 */
void SetWaveShaperTable(QVR_FastInterpolatedTableLookup<float, float>* lookup, float* table,
                        const float* curve, float inputMinimum, float inputMaximum, float offset,
                        bool removeOffsetValue, float inputScale, float gain, int32_t n);
} // namespace Ferrow
