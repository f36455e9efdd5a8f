#pragma once
/**
 * The fuzz's pot tapers: piecewise-linear maps from a knob position 0..1 (the knob value / 10) to the
 * circuit value it sets. Process-wide tables, filled on the main thread by every construction of the
 * parameter object and read only there (by the coefficient computations).
 */
#include "QVR_PotTaperTable.h"

namespace Frobisk
{
extern QVR_PotTaperTable gFrobiskGainTaper;          ///< Sustain: gain (from dB)
extern QVR_PotTaperTable gQ1BiasTaper;               ///< Sustain: first stage's bias
extern QVR_PotTaperTable gFrobiskOutLevelTaper;      ///< Volume: level
extern QVR_PotTaperTable gQ1FeedbackFilterFreqTaper; ///< Sustain: first stage's corner, Hz
extern QVR_PotTaperTable gQ2FeedbackFilterFreqTaper; ///< Sustain: second stage's corner, Hz
extern QVR_PotTaperTable gFrobiskToneTaper;          ///< Tone: tone-stack position
extern QVR_PotTaperTable gFrobiskToneGainCompTaper;  ///< Tone: gain compensation (from dB)

/** Fills all seven tables from their point lists. [main thread] */
void FillFrobiskTapers();
} // namespace Frobisk
