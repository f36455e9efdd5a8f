#pragma once
/**
 * The tape-loop echo's pot tapers: piecewise-linear maps from a knob position 0..1 (the parameter value
 * / 10) to the circuit value each knob sets. Process-wide tables, filled on the main thread by every
 * construction of the parameter object and read only there (by the coefficient computations).
 */
#include "QVR_PotTaperTable.h"

namespace Omdrel
{
extern QVR_PotTaperTable gOmdrelMixTaper;       ///< mix pot, ohms
extern QVR_PotTaperTable gOmdrelFeedbackTaper;  ///< feedback pot, ohms
extern QVR_PotTaperTable gOmdrelFeedLPCutoff;   ///< Hz
extern QVR_PotTaperTable gOmdrelOutCutoff;      ///< Hz
extern QVR_PotTaperTable gOmdrelTapeTrebleFreq; ///< Hz
extern QVR_PotTaperTable gOmdrelRecLevel;       ///< gain
extern QVR_PotTaperTable gOmdrelCombAmt;        ///< gain
extern QVR_PotTaperTable gOmdrelHeadTilt;       ///< 0..1
extern QVR_PotTaperTable gOmdrelVqFeedCutoff;   ///< Hz
extern QVR_PotTaperTable gOmdrelVqOutCutoff;    ///< Hz
extern QVR_PotTaperTable gOmdrelVqPreDB;        ///< dB
extern QVR_PotTaperTable gOmdrelAzim2BellDB;    ///< dB

/** Fills all twelve tables from their point lists. [main thread] */
void FillOmdrelTapers();
} // namespace Omdrel
