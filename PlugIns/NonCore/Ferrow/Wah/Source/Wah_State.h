#pragma once
/** Setting up the wah's records and private blocks: the pedal map lookup and the state resets. */
#include "Wah_AlgContext.h"
#include "Wah_Tables.h"

#include <cstdint>

namespace Wah
{
/** One interpolated pedal map row. */
struct SPedalRow
{
    float mValues[kNumColumns];
};

/**
 * The pedal map read at `position` (0 to 10): the rows either side of it interpolated linearly; a position
 * above 10 reads row 10, below 0 (or not a number) row 0.
 */
SPedalRow InterpolatePedalRow(const PedalMap& map, float position) noexcept;

/** Glide factor of the filter coefficients, per pair of samples: each stage closes 90 % of a step in 15 ms.
 */
float PedalSmoothing(float sampleRate) noexcept;

/**
 * The mix/gain record of the settings: the trims as given, the input 10 dB lower and the output 10 dB higher
 * at line level (the pedal works at instrument level), and the dry weight 1 - Mix.
 */
SWahMixGain MixGainRecord(float mix, float inputTrim, float outputTrim, bool line) noexcept;

/** The last values the parameter object sent, from which a new state block starts. */
struct SWahSeed
{
    SWahCoefs mPedal;
    SWahMixGain mMixGain;
    int32_t mBypass;
};

/** The seed the default settings give: Position 10, "Yowl", Mix 100 %, Line level, trims 0 dB, not bypassed.
 */
SWahSeed DefaultSeed() noexcept;

/**
 * Fills a state block for `sampleRate`: the shaper table, a neutral 1 kHz first filter stage that glides to
 * the seeded pedal setting, the 25 Hz high-pass, and the block smoothers (0.16 s) started on the seed.
 */
void ResetWahState(SWahState& state, float sampleRate, const SWahSeed& seed) noexcept;

/** Fills an up/down-sampler block: both coefficient sets, histories zero, a new block about to start. */
void ResetWahUpDown(SWahUpDown& upDown) noexcept;
} // namespace Wah
