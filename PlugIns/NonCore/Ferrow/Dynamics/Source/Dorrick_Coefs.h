#pragma once
/**
 * The compressor's coefficient records and state set-up, computed from plain values: what the parameter
 * object's packet handlers and ResetFieldData write. No host, no parameter object. [main thread]
 */
#include "Dorrick_AlgContext.h"
#include "Dorrick_Tapers.h"

#include <cstdint>

namespace Dorrick
{
/** +28 dB: the OTA's input gain for small signals. */
inline constexpr double cOTAInputGain = 25.118864315095795;
/** -18 dB: the pre-emphasis shelf's gain at DC (1 at the Nyquist frequency). */
inline constexpr double cOTAInFilterGain = 0.12589254117941673;
/** The OTA curve is read 0.02 off its centre, scaled by 0.32, with its value there removed. */
inline constexpr float cOTAOffset = 0.02f;
inline constexpr float cOTAOutputGain = 0.32f;

/** The parameter values the Gain packet is made of. Defaults are the parameters' defaults. */
struct SDorrickGainValues
{
    double mLevel = 5.0;     ///< 0..10
    float mInputTrim = 1.0f; ///< linear
    float mOutputTrim = 1.0f;
    float mMix = 1.0f; ///< 0..1
    bool mLine = true; ///< "Line": -20 dB in, +20 dB out; "Instrument": -10 dB, +10 dB
};

/** The last Sustain and Gain values the parameter object computed; a new state block starts on them. */
struct SDorrickSeeds
{
    float mOTAGain;
    float mLevel;
    float mInputGain;
    float mOutputGain;
    float mMix;
};

/** One-pole detector coefficient 0.1^(1 / (ms * rate / 1000)): 90 % of a step in `ms`; 0 ms gives 0. */
float DetectorCoefficient(float milliseconds, float sampleRate) noexcept;

/** The Sustain packet for a Sustain value 0..10 at the rate, through the instance's tapers. */
SDorrickSustain ComputeSustain(double sustain, float sampleRate, const SDorrickTapers& tapers) noexcept;

/** The Gain packet. */
SDorrickGain ComputeGain(const SDorrickGainValues& values) noexcept;

/**
 * The Filters packet for the host rate: M = 192000 / rate (4, 2 or 1 for the three families; a rate the
 * division cannot serve, at or below 0 or above 192000 Hz, gives 1), the shelf at the oversampled rate
 * rate x M, the other filters at the rate.
 */
SDorrickFilters ComputeFilters(float sampleRate) noexcept;

/** Corner coefficient k = (tan w - 1) / (tan w + 1), w = pi f / r (f held at r / 2). */
double FirstOrderCorner(double frequency, double rate) noexcept;

/** The seeds the default parameter values give (before any packet was built). */
SDorrickSeeds DefaultSeeds(const SDorrickTapers& tapers) noexcept;

/**
 * Loads the sampler pair the rate uses (4x at 44.1/48 kHz, 2x at 88.2/96 kHz) and clears its histories.
 * Returns false, block untouched, at any other rate.
 */
bool ResetUpDownState(SDorrickUpDownState& block, float sampleRate) noexcept;

/**
 * Fills a state block: memories cleared, the OTA table and its lookup, the smoothing coefficients of the
 * rate family and every smoothed value on the seeds.
 */
void ResetState(SDorrickState& state, float sampleRate, const SDorrickSeeds& seeds) noexcept;

/** Smoothing coefficient of the per-block smoothers: 90 % of a step in 40 ms of blocks of 16, 32 or 64. */
float SmoothingCoefficient(float sampleRate) noexcept;
} // namespace Dorrick
