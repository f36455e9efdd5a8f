#pragma once
/** How the rotary speaker describes itself to the host. [main thread] */
#include <cstdint>

class QVR_ICollection;
class QVR_IComponentDescriptor;
class QVR_IEffectDescriptor;

namespace Tornvel
{
/** The effect identifier the rotary speaker is added under. */
inline constexpr const char* cEffectID = "com.tolbren.tornvel";

/**
 * The model describer: a new effect descriptor, its MIDI node and description; the effect is added to the
 * collection only when the description succeeded, the package name "Wendalor" in every case. Returns 0 or
 * the failing result code.
 */
int32_t GetEffectDescriptions(QVR_ICollection* collection);

/** The effect: its one component (added only when described without error), names, page table, category
    and create procedures. Returns 0, or the component's failing code. */
int32_t Tornvel_GetPlugInDescription(QVR_IEffectDescriptor* effect);

/** The one component for every rate: context fields and one native procedure per channel configuration
    (mono, stereo, mono to stereo), each with its accelerator build. Returns the OR of every step's result. */
int32_t TornvelDescribeAlgComponent(QVR_IComponentDescriptor& component);
} // namespace Tornvel
