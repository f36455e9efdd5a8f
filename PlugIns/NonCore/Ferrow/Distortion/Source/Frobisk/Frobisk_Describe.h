#pragma once
/** How the fuzz (deliverable Gorsewick) describes itself to the host. [main thread] */
#include "Distortion_Describe.h"

#include <cstdint>

class QVR_ICollection;

namespace Frobisk
{
/** Gorsewick's identities and context fields. */
const Distortion::SModelIdentity& GorsewickIdentity();

/** The model describer: the category pattern with Gorsewick's identities. */
int32_t GetEffectDescriptions(QVR_ICollection* collection);
} // namespace Frobisk
