#pragma once
/** The category describers the family entry GetEffectDescriptions calls, one per deliverable. Each describes
   the deliverable's one effect into the host's collection and returns 0 or the failing result code. */
#include <cstdint>

class QVR_ICollection;

// Every describer returns 0 only when its effect was described and added to the collection; an effect is
// added only after its whole description succeeded, and a failure to add it is returned, never dropped. The
// collection-level calls (manufacturer name "Tolbren", package names, package version 1) follow the model's
// description whatever it returned, and their own results do not change the describer's.

/** Marrowbay, Quintlevy: the model describer, then manufacturer name and package version. */
int32_t Delay_GetEffectDescriptions(QVR_ICollection* collection);
/** Wendalor, Ostrelle, Tressly, Pellory. */
int32_t Modulation_GetEffectDescriptions(QVR_ICollection* collection);
/** Grindelwick, Morvainster, Lumtane, Kestrowell, Gorsewick: the deliverable's model describer (its result is
    returned), then manufacturer name and package version. */
int32_t Distortion_GetEffectDescriptions(QVR_ICollection* collection);
/** Halvering, Tindral: a new effect descriptor (none: -20004 at once), the reverb model, AddEffect on
   success; then manufacturer name, package names and package version. */
int32_t Reverb_GetEffectDescriptions(QVR_ICollection* collection);
/** Plumbrin: manufacturer name first, then as the reverb (descriptor, compressor model, AddEffect on
   success), then package names and package version. */
int32_t Dynamics_GetEffectDescriptions(QVR_ICollection* collection);
namespace Wah
{
/** Yowlen: category and model describer in one, called directly by the family entry. A new effect descriptor
    (none: -20004 at once), the wah's component, AddEffect when it returned 0; then manufacturer name, package
    names and package version. Returns AddEffect's result or the component's failing code. */
int32_t GetEffectDescriptions(QVR_ICollection* collection);
} // namespace Wah

/** The family entry (declared for the frame in QVR_EntryPoints.h). */
int32_t GetEffectDescriptions(QVR_ICollection* collection);
