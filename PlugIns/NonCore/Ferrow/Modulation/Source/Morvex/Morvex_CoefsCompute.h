#pragma once
/** The four-stage phaser's tapers and the computation of its packet and state from plain values, shared by
    the parameter object and the tests. [main thread] */
#include "Morvex_Coefs.h"

#include "QVR_PotTaperTable.h"

#include <cstdint>

namespace Morvex
{
extern QVR_PotTaperTable cTessarySpeedTaper;         ///< sweep rate (Hz) by Rate knob 0..1
extern QVR_PotTaperTable cTessaryDepthTaper;         ///< sweep depth by rate (Hz)
extern QVR_PotTaperTable cTessaryFeedbackTaper;      ///< feedback by rate (Hz)
extern QVR_PotTaperTable gTessarySpeedToKnobSetting; ///< Rate knob 0..1 for a rate (Hz)

/** Fills the four tapers (filling again with the same points leaves them unchanged). */
void FillMorvexTapers();

/** The values the coefficient handler computes from Rate, the tempo and Sync. */
struct SMorvexRate
{
    float mPhaseStep = 0.0f, mPhaseStepRight = 0.0f, mOffset = 2.0f;
    float mSweepRest = 0.0f, mSweepSpan = 0.0f, mFeedback = 0.0f;
};

/** The sweep rate in Hz: the Rate knob's (0..1) through its taper, or with a Sync division the division's
    rate at `beatsPerSecond`, at most the top rate. */
float SweepRate(float knob, float beatsPerSecond, int32_t sync);

/** Rate, depth and feedback for a knob, tempo and Sync, at `sampleRate` with blocks of `block`. */
SMorvexRate ComputeRate(float knob, float beatsPerSecond, int32_t sync, float sampleRate, int32_t block);

/** The packet carrying `rate` for blocks of `block`. */
SMrvxPhaserCoefs MakeCoefs(const SMorvexRate& rate, int32_t block);

/** Fills a zeroed state for `sampleRate` and the channel mode: feedback gain from `feedback` (b), the frame
    settled on the bypass and 1 - Mix given. */
void ResetMorvexState(SMrvxPhaserState& state, float sampleRate, int32_t channelMode, float feedback,
                      int32_t bypass, float oneMinusMix);
} // namespace Morvex
