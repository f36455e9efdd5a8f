#pragma once
/** How the chorus/vibrato describes itself to the host. [main thread] */
#include "Ferrow_PluginConfig.h"

#include <cstdint>

class QVR_ICollection;
class QVR_IComponentDescriptor;
class QVR_IEffectDescriptor;

namespace Vantor
{
/** The effect identifier the chorus/vibrato is added under. */
inline constexpr const char* cEffectID = "com.tolbren.vantor";

/**
 * The model describer: a new effect descriptor (none: -20004), its MIDI node, the mono, mono-to-stereo and
 * stereo configurations, names and page table; the effect is added only when every configuration was
 * described without error (otherwise the configurations' results OR-ed are returned); the package name in
 * every case. Returns 0, the failing code, or the result of adding the effect.
 */
int32_t GetEffectDescriptions(QVR_ICollection* collection);

/** One channel configuration: its three components (one per rate family), create procedures and category.
    Returns the components' results OR-ed. */
int32_t GetPlugInDescription(QVR_IEffectDescriptor* effect, Ferrow::Plugin_Config& config);

/** One component of block length B for host rate mask M: context fields and the two process procedures. */
template <int B, int M>
int32_t DescribeAlgComponent(QVR_IComponentDescriptor& component, const Ferrow::Plugin_Config& config,
                             const char* acceleratorEntry);
} // namespace Vantor
