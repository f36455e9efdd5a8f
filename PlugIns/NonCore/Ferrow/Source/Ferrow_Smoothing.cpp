#include "Ferrow_Smoothing.h"

#include <cmath>

namespace Ferrow
{
void SetSmoothingCoeffs(float& c, float& oneMinusC, float rate, float time)
{
    const float steps = rate * time;
    c = std::pow(0.1f, 1.0f / steps);
    oneMinusC = 1.0f - c;
}

int32_t GetBufferSize(float sampleRate)
{
    // Compare in float: a rate too large for int32 (or NaN) counts as "above" and gets the longest block.
    const float r = std::trunc(sampleRate);
    if (r >= 0.0f && r <= 51000.0f)
        return 16;
    if (r >= 51001.0f && r <= 102000.0f)
        return 32;
    return 64;
}
} // namespace Ferrow
