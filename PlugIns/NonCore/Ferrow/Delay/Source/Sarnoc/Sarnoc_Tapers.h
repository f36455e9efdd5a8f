#pragma once
/**
 * The bucket-brigade delay's pot tapers: piecewise-linear maps from a knob position 0..1 (a parameter's
 * value / 10, or, for the delay's knob, the delay in seconds) to the circuit value the knob sets.
 * Process-wide tables, filled on the main thread by every construction of the parameter object and read only
 * there (by the coefficient computations).
 */
#include "QVR_PotTaperTable.h"

namespace Sarnoc
{
extern QVR_PotTaperTable gSrnMixTaper;           ///< wet/dry angle, x 0.0001
extern QVR_PotTaperTable gSrnFeedbackTaper;      ///< feedback gain, x 0.0001
extern QVR_PotTaperTable gSrnLFOTaper;           ///< LFO depth, x 0.00001
extern QVR_PotTaperTable gSrnInLevelTaper;       ///< input pot, ohms
extern QVR_PotTaperTable gSrnHPFGain;            ///< high-pass leak (to the 4th power)
extern QVR_PotTaperTable gSrnDistortGain;        ///< drive into the line's curve
extern QVR_PotTaperTable gSrnDlyOutGain;         ///< delay output gain
extern QVR_PotTaperTable gSrnLFOOffset;          ///< clock offset, stages per second
extern QVR_PotTaperTable gSrnLFOSpread;          ///< LFO spread
extern QVR_PotTaperTable gSrnLPFLeakGain;        ///< leak past the line's filters
extern QVR_PotTaperTable gSrnOutCutoff;          ///< output low-pass, Hz
extern QVR_PotTaperTable gSrnDlyOutScaler;       ///< second factor of the delay output gain
extern QVR_PotTaperTable gSrnBellDipGain;        ///< 1500 Hz bell, dB
extern QVR_PotTaperTable gSrnLPFQ;               ///< line low-pass Q
extern QVR_PotTaperTable gSrnLPFCutoff;          ///< line low-pass cut-off, Hz
extern QVR_PotTaperTable gSrnFeedbackDip;        ///< 600 Hz bell, dB
extern QVR_PotTaperTable gSrnDelayToKnobSetting; ///< delay (seconds) to its knob position

/** Fills all seventeen tables from their point lists. [main thread] */
void FillSarnocTapers();
} // namespace Sarnoc
