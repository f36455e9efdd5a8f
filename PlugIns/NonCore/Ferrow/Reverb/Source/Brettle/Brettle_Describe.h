#pragma once
/** How the spring reverb describes itself to the host. [main thread] */
#include <cstdint>

class QVR_IComponentDescriptor;
class QVR_IEffectDescriptor;

namespace Reverb
{
/** The effect identifier the spring reverb is added under. */
inline constexpr const char* cBrettleEffectID = "com.tolbren.brettlin";

/**
 * Fills the effect descriptor: the control MIDI node, one mono component with its three native and three
 * accelerator procedures, names, page table, category and create procedures. A component that fails to
 * describe or to be added is reported, and its code returned, so the category describer adds no effect.
 */
int32_t Brettlin_GetPlugInDescription(QVR_IEffectDescriptor* effect);

/** The component's context fields, property map and procedures; the OR of its steps' results. */
int32_t BrettlinDescribeAlgComponent(QVR_IComponentDescriptor& component, QVR_IEffectDescriptor* effect);
} // namespace Reverb
