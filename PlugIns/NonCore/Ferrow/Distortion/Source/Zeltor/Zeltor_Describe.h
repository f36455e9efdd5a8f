#pragma once
/** How the overdrive/boost's deliverables (Kestrowell, Lumtane) describe themselves. [main thread] */
#include "Distortion_Describe.h"
#include "Distortion_ModelType.h"

#include <cstdint>

class QVR_ICollection;

namespace Zeltor
{
/** The deliverable's identities and context fields: model type 2 Kestrowell, model type 3 Lumtane. */
template <Distortion::EDistortionModelType T> const Distortion::SModelIdentity& Identity();

/** The model describer of model type T: the category pattern with that deliverable's identities. */
template <Distortion::EDistortionModelType T> int32_t GetEffectDescriptions(QVR_ICollection* collection);
} // namespace Zeltor
