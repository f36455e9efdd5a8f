#pragma once
/** The category describers the family entry GetEffectDescriptions calls, one per deliverable. Each describes
   the deliverable's one effect into the host's collection and returns 0 or the failing result code. */
#include <cstdint>

class QVR_ICollection;

int32_t Delay_GetEffectDescriptions(QVR_ICollection* collection);      // Marrowbay, Quintlevy
int32_t Modulation_GetEffectDescriptions(QVR_ICollection* collection); // Wendalor, Ostrelle, Tressly, Pellory
int32_t Distortion_GetEffectDescriptions(
    QVR_ICollection* collection); // Grindelwick, Morvainster, Lumtane, Kestrowell, Gorsewick
int32_t Reverb_GetEffectDescriptions(QVR_ICollection* collection);   // Halvering, Tindral
int32_t Dynamics_GetEffectDescriptions(QVR_ICollection* collection); // Plumbrin
namespace Wah
{
int32_t GetEffectDescriptions(QVR_ICollection* collection); // Yowlen: category and model describer in one
}

/** The family entry (declared for the frame in QVR_EntryPoints.h). */
int32_t GetEffectDescriptions(QVR_ICollection* collection);
