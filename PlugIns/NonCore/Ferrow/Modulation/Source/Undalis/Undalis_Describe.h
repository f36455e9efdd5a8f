#pragma once
/** How the photocell phaser describes itself to the host. [main thread] */
#include <cstdint>

class QVR_ICollection;
class QVR_IComponentDescriptor;
class QVR_IEffectDescriptor;

namespace Undalis
{
/** The effect identifier the photocell phaser is added under. */
inline constexpr const char* cEffectID = "com.tolbren.undalis";

/** The model describer: a new effect descriptor, its MIDI node and description; the effect is added only when
    the description succeeded, the package name "Ostrelle" in every case. Returns 0 or the failing code. */
int32_t GetEffectDescriptions(QVR_ICollection* collection);

/** The effect: its one component (added only when described without error), names, page table, category
    and create procedures. Returns 0, or the component's failing code. */
int32_t Undalis_GetPlugInDescription(QVR_IEffectDescriptor* effect);

/** The one component: context fields, and for mono and for stereo one native procedure per rate family and
    the accelerator builds. Returns the OR of every step's result (-20004 at once without a property map). */
int32_t UndalisDescribeAlgComponent(QVR_IComponentDescriptor& component);
} // namespace Undalis
