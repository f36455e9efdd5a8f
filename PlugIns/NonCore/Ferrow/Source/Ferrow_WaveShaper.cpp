#include "Ferrow_WaveShaper.h"

namespace Ferrow
{
void SetWaveShaperTable(QVR_FastInterpolatedTableLookup<float, float>* lookup, float* table,
                        const float* curve, float inputMinimum, float inputMaximum, float offset,
                        bool removeOffsetValue, float inputScale, float gain, int32_t n)
{
    if (lookup == nullptr || table == nullptr || curve == nullptr || n < 1)
        return;

    float c = 0.0f;
    if (removeOffsetValue)
    {
        // The curve's own value at the input `offset`: index the unscaled curve around offset and read 0.
        lookup->Set(inputMinimum - offset, inputMaximum - offset, n);
        c = lookup->Lookup(curve, 0.0f);
    }

    for (int32_t i = 0; i < n; ++i)
        table[i] = (curve[i] - c) * gain;

    const float reciprocalScale = 1.0f / inputScale;
    lookup->Set((inputMinimum - offset) * reciprocalScale, (inputMaximum - offset) * reciprocalScale, n);
}
} // namespace Ferrow
