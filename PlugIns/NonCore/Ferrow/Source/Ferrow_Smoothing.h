#pragma once

#include <cstdint>

namespace Ferrow
{
/**
 * One-pole smoothing pair for the per-block step y = c*y + (1 - c)*x: c = 0.1^(1 / (rate * time)) in single
 * precision, so a step is 90 % closed after `time` seconds. rate is the step rate (sample rate / block
 * length for per-block smoothing).
 */
void SetSmoothingCoeffs(float& c, float& oneMinusC, float rate, float time);

/** Processing block length for a sample rate: 16 up to 51000 Hz, 32 up to 102000 Hz, 64 above. */
int32_t GetBufferSize(float sampleRate);
} // namespace Ferrow
