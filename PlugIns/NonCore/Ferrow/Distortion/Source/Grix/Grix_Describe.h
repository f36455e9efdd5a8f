#pragma once
/** How the op-amp distortion's deliverables (Grindelwick, Morvainster) describe themselves. [main thread] */
#include "Distortion_Describe.h"
#include "Distortion_ModelType.h"

#include <cstdint>

class QVR_ICollection;

namespace Grix
{
/** The deliverable's identities and context fields: model type 1 Grindelwick, model type 0 Morvainster. */
template <Distortion::EDistortionModelType T> const Distortion::SModelIdentity& Identity();

/** The model describer of model type T: the category pattern with that deliverable's identities. */
template <Distortion::EDistortionModelType T> int32_t GetEffectDescriptions(QVR_ICollection* collection);
} // namespace Grix
