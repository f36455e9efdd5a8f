#pragma once
/**
 * The op-amp distortion's packets as plain functions of the knob values and the sample rate. The tapers of
 * the model type must be filled (FillGrixTapers). [main thread]
 */
#include "Grix_Coefs.h"

#include "Distortion_ModelType.h"

namespace Grix
{
/** The knobs as the parameter object holds them (real values); a missing knob reads as its default below. */
struct SGrixKnobs
{
    float distortion = 0.0f; ///< 0..10; a missing Distortion reads 0
    float treble = 5.0f;     ///< model type 1
    float bass = 0.0f;       ///< model type 1; a missing Bass reads position 0
    float cut = 6.0f;        ///< model type 0
    float volume = 0.0f;
    bool hasVolume = true; ///< a missing Volume gives level 1
    float inputTrim = 1.0f, outputTrim = 1.0f;
    bool line = true;
};

/** K(f, r): the bilinear one-pole coefficient of a corner f at rate r, the corner held to r / 2. */
double OnePoleK(double frequency, double rate);

/** Port 5 for model type `type` at host rate fs. */
SGrixCoefs ComputeGrixCoefs(Distortion::EDistortionModelType type, const SGrixKnobs& knobs, float sampleRate);
/** Port 6: the gain tables' columns at the Distortion knob value (NaN, below 0 or from 10 on: the last row).
 */
SGrixGainTable ComputeGainTable(Distortion::EDistortionModelType type, float distortion);
} // namespace Grix
