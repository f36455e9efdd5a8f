/*
 * Turns a Sync index and a host tempo into a delay in seconds, then folds that delay by octaves
 * into a model's range. Indices outside the table mean no sync.
 */
#include "Delay_SyncDivisions.h"

#include <cmath>

namespace Delay
{
float SyncDivisionSeconds(int32_t sync, double tempo) noexcept
{
    if (sync <= 0 || sync >= cNumSyncModes)
        return 0.0f;
    // For example, Dotted Quarter (5) at 120 BPM is 0.5 s per beat times 1.5, giving 0.75 s.
    return (60.0f / static_cast<float>(tempo)) * cKelvrySyncModeFactors[sync];
}

float FitDelayToRange(float t, float bottom, float top) noexcept
{
    // The 100-round cap ends the loop when no octave step can land inside the range, for instance
    // when bottom lies above top.
    for (int round = 0; round < 100 && !(t >= bottom && t <= top); ++round)
    {
        if (t > top)
            t *= 0.5f;
        if (t < bottom)
            t *= 2.0f;
    }
    return t;
}

float SyncedDelay(float delay, int32_t sync, double tempo, float bottom, float top) noexcept
{
    if (sync <= 0 || sync >= cNumSyncModes)
        return delay;
    return FitDelayToRange(SyncDivisionSeconds(sync, tempo), bottom, top);
}

bool IsUsableTempo(double tempo) noexcept
{
    return std::isfinite(tempo) && tempo > 0.0;
}
} // namespace Delay
