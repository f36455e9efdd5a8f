#include "Modulation_Frame.h"

#include "Ferrow_Smoothing.h"

namespace Modulation
{
float CrossfadeCoefficient(float blockRate) noexcept
{
    // A rate the host never reports (0, negative, NaN) would give k = 2, a crossfade that never settles.
    if (!(blockRate > 0.0f))
        blockRate = 44100.0f / 16.0f;
    float c = 0.0f, oneMinusC = 0.0f;
    Ferrow::SetSmoothingCoeffs(c, oneMinusC, blockRate, 0.04f);
    return 2.0f * oneMinusC;
}

void ResetFrameValues(SFrameValues& frame, int32_t bypass, float oneMinusMix, float blockRate) noexcept
{
    const float k = CrossfadeCoefficient(blockRate);
    const float b = bypass != 0 ? 1.0f : 0.0f;
    frame = {b, k, b, oneMinusMix, k, oneMinusMix};
}
} // namespace Modulation
