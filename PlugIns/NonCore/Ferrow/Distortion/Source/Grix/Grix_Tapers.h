#pragma once
/**
 * The op-amp distortion's pot tapers: ten process-wide tables, each filled from the point list of the model
 * type that uses it (position -> value). Filled on the main thread by the parameter object's constructor and
 * read only there.
 */
#include "Distortion_ModelType.h"

#include "QVR_PotTaperTable.h"

namespace Grix
{
extern QVR_PotTaperTable gGrixDriveTaper;
extern QVR_PotTaperTable gGrixToneTaper;
extern QVR_PotTaperTable gGrixHPFilterFreq;
extern QVR_PotTaperTable gGrixInGain;
extern QVR_PotTaperTable gGrixInputDCBlockFreq; ///< model type 1 only
extern QVR_PotTaperTable gGrindlBassTaper;      ///< model type 1 only
extern QVR_PotTaperTable gGrixLevelTaper;
extern QVR_PotTaperTable gGrixFeedFilterGain;
extern QVR_PotTaperTable gGrixStabilityGain;
extern QVR_PotTaperTable gGrixOutBuffLPCutoff;

/** Fills the tables of model type `type` (a table another type filled before is emptied first). */
void FillGrixTapers(Distortion::EDistortionModelType type);
} // namespace Grix
