#pragma once
/** How the tape-loop echo describes itself to the host. [main thread] */
#include "Ferrow_PluginConfig.h"

#include <cstdint>

class QVR_ICollection;
class QVR_IComponentDescriptor;
class QVR_IEffectDescriptor;

namespace Omdrel
{
/** The effect identifier the tape-loop echo is added under. */
inline constexpr const char* cEffectID = "com.tolbren.omdrel";

/** The mono (index 0) and stereo (index 1) configurations, with the 44.1/48 kHz component's figures. */
Ferrow::Plugin_Config MakePlugInConfig(bool stereo);

/**
 * Describes the effect: two channel configurations with three components each (one per sample-rate
 * family), meters, create procedures, names, page table, MIDI node and category. The effect is added to the
 * collection only when both configurations were described without error; the package name is added in
 * every case. Returns 0 or the failing result code.
 */
int32_t GetEffectDescriptions(QVR_ICollection* collection);

/** One channel configuration: its three components, four meters, create procedures and category. */
int32_t GetPlugInDescription(QVR_IEffectDescriptor* effect, Ferrow::Plugin_Config& config);

/** One component: the context-record fields of context C and its native and accelerator procedures. */
template <class C, int tBlock, int tOversampling, int tRateMask>
int32_t DescribeAlgComponent(QVR_IComponentDescriptor& component, const Ferrow::Plugin_Config& config,
                             const char* acceleratorEntry);
} // namespace Omdrel
