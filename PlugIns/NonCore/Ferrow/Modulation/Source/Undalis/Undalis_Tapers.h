#pragma once
/** The photocell phaser's pot tapers: process-wide tables filled by every construction of its parameter
    object, read on the main thread. */
#include "QVR_PotTaperTable.h"

namespace Undalis
{
extern QVR_PotTaperTable gQuarnelSpeedTaper;                      ///< LFO rate (Hz) by Rate knob 0..1
extern QVR_PotTaperTable gQuarnelLFORateToKnobSetting;            ///< Rate knob for a rate in Hz
extern QVR_PotTaperTable gQuarnelLFODepthVoltageTaper;            ///< LFO depth (V) by Depth knob
extern QVR_PotTaperTable gQuarnelLFODepthVoltageSpeedTweakTaper;  ///< depth factor by Rate knob
extern QVR_PotTaperTable gQuarnelLFOOffsetVoltageTaper;           ///< LFO offset (V) by Depth knob
extern QVR_PotTaperTable gQuarnelLFOOffsetVoltageSpeedTweakTaper; ///< offset addition (V) by Rate knob
extern QVR_PotTaperTable gQuarnelLFOSquareFactorTaper;            ///< LFO squaring factor by Rate knob
extern QVR_PotTaperTable gQuarnelTriSawFactorTaper;               ///< rise fraction of the LFO by Depth knob
extern QVR_PotTaperTable gQuarnelTriSawFactorSpeedTweakTaper;     ///< rise-fraction addition by Rate knob
extern QVR_PotTaperTable
    gQuarnelPhotoCellSmoothingFreqTaper; ///< lamp and photocell lag corner (Hz) by Rate knob

/** Fills all ten tables (filling a table with the points it holds leaves it unchanged). [main thread] */
void FillUndalisTapers();
} // namespace Undalis
