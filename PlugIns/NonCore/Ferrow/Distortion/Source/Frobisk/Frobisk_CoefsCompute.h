#pragma once
/**
 * The fuzz's packets as plain functions of the knob values and the sample rate. The tapers must be filled
 * (FillFrobiskTapers). [main thread]
 */
#include "Frobisk_Coefs.h"

namespace Frobisk
{
/** Sustain 0..10 at host rate fs (the circuit runs at fs times the family's oversampling factor). */
SFrobiskDriveCoefs ComputeDriveCoefs(float sustain, float sampleRate);
/** Tone 0..10: the tone stack's biquad at the oversampled rate, with the output gain and compensation. */
SFrobiskToneCoefs ComputeToneCoefs(float tone, float sampleRate);
/** Volume 0..10, the trims as gains, Line/Instrument true for "Line". */
SFrobiskVolumeCoefs ComputeVolumeCoefs(float volume, float inputTrim, float outputTrim, bool line);

/** The tone stack's analog prototype at taper position t, coefficients of s^2, s and 1. */
void ToneStackPrototype(double t, double numerator[3], double denominator[3]);
} // namespace Frobisk
