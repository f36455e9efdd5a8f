#pragma once
/**
 * The chorus/vibrato's tables and the computation of its packets and state from plain values, shared by the
 * parameter object and the tests. [main thread]
 */
#include "Vantor_Coefs.h"

#include "QVR_PotTaperTable.h"

#include <cstdint>

namespace LUT
{
/**
 * The chorus oscillator: a rounded triangle. With g(x) = 0.9 x + 0.1 x^2, entry i is g((i + 1) / 512) rising
 * to 1 at entry 511 and g((1023 - i) / 512) falling back to g(1 / 512) at entry 1022; entry 1023 is 0.
 */
extern const float (&gVantorTriLFO)[Vantor::cLFOSize];
} // namespace LUT

namespace Vantor
{
extern QVR_PotTaperTable gChorRateTaper; ///< chorus rate (Hz) by Chorus Intensity knob 0..1
extern QVR_PotTaperTable gVibRateTaper;  ///< vibrato rate (Hz) by Vibrato Rate knob 0..1
extern QVR_PotTaperTable gVibDepthTaper; ///< depth factor by vibrato rate (Hz)
/** The normalized depth of chorus mode. */
inline constexpr float cDepthDefNorm = 0.9698855f;

/** Fills the three tapers (filling again with the same points leaves them unchanged). */
void FillVantorTapers();

/**
 * The sweep rates in Hz for the two rate knobs (positions 0..1): through their tapers, or, with a Sync
 * division, both the division's rate at `tempo` beats per minute, at most the top vibrato rate.
 */
void SyncedRates(float& chorus, float& vibrato, int32_t sync, double tempo);

/** The sync/rate packet: mode, depth knob 0..1 (vibrato), the two rates in Hz, at `sampleRate`. */
SVantorSyncRateCoefs ComputeSyncRateCoefs(bool vibrato, float depthKnob, float chorusRate, float vibratoRate,
                                          float sampleRate);

/** The output matrix: full left dry and right wet for vibrato or a stereo output, else a mix on both. */
SVantorMixMatrix ComputeMixMatrix(bool vibrato, bool stereoOutput);

/** What a new state starts from: the last packets' values and the frame's remembered targets. */
struct SVantorSeed
{
    SVantorMixMatrix mMatrix{};
    float mDepth = 0.0f;
    int32_t mBypass = 0;
    float mOneMinusMix = 0.0f;
};

/** Fills a zeroed state for `sampleRate` and the channel mode, starting at the seed's values. */
void ResetVantorState(SVantorState& state, float sampleRate, int32_t channelMode, const SVantorSeed& seed);
} // namespace Vantor
