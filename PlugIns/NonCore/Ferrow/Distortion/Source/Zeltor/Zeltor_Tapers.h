#pragma once
/**
 * The overdrive/boost's pot tapers: piecewise-linear maps from a knob position 0..1 (the knob value / 10) to
 * the circuit value it sets. Process-wide tables, filled on the main thread by every construction of the
 * parameter object with the point lists of its model type, and read only there (by the coefficient maths).
 */
#include "Distortion_ModelType.h"

#include "QVR_PotTaperTable.h"

namespace Zeltor
{
extern QVR_PotTaperTable gDistortionGainTaper;                  ///< Drive: gain stage's gain (from dB)
extern QVR_PotTaperTable gOpAmp1FeedbackFilterFreqTaper;        ///< Drive: feedback low-pass corner, Hz
extern QVR_PotTaperTable gZeltorFeedToGndFilterGainFudgeFactor; ///< overdrive, Drive: low-shelf divisor
extern QVR_PotTaperTable gZeltorToneTaper;                      ///< overdrive, Tone: tone-stack position
extern QVR_PotTaperTable gCallowinTrebFreqTaper;                ///< boost, Treble: shelf corner, Hz
extern QVR_PotTaperTable gCallowinTrebGainTaper;                ///< boost, Treble: shelf gain (from dB)
extern QVR_PotTaperTable gCallowinBassFreqTaper;                ///< boost, Bass: shelf corner, Hz
extern QVR_PotTaperTable gCallowinBassGainTaper;                ///< boost, Bass: shelf gain (from dB)

/** Fills the tables model type `type` (Kestrowell or Lumtane) uses; the other type's own tables are
    emptied. [main thread] */
void FillZeltorTapers(Distortion::EDistortionModelType type);
} // namespace Zeltor
