#pragma once
/**
 * The overdrive/boost's coefficient packet as a plain function of the knob values and the sample rate. The
 * tapers of the model type must be filled (FillZeltorTapers). [main thread]
 */
#include "Zeltor_Coefs.h"

#include "Distortion_ModelType.h"

namespace Zeltor
{
/** The knobs as the parameter object holds them (real values). */
struct SZeltorKnobs
{
    float drive = 0.0f;  ///< 0..10: Overdrive or Gain
    float tone = 5.0f;   ///< overdrive
    float treble = 5.0f; ///< boost
    float bass = 5.0f;   ///< boost
    float level = 10.0f; ///< 0..10: Level or Volume
    float inputTrim = 1.0f, outputTrim = 1.0f;
    bool line = true;
};

/** The circuit's rate: the host rate times the family's oversampling factor (4, 2 or 1). */
double OversampledRate(float sampleRate);

/** Port 5 for model type `type` (Kestrowell or Lumtane) at host rate fs. */
SZeltorCoefs ComputeZeltorCoefs(Distortion::EDistortionModelType type, const SZeltorKnobs& knobs,
                                float sampleRate);

/** The overdrive's tone stack at taper position t: coefficients of s^2, s and 1 of its analog prototype. */
void ToneStackPrototype(double t, double numerator[3], double denominator[3]);
} // namespace Zeltor
