#pragma once
/** How the bucket-brigade delay describes itself to the host. [main thread] */
#include "Ferrow_PluginConfig.h"

#include <cstdint>

class QVR_ICollection;
class QVR_IComponentDescriptor;
class QVR_IEffectDescriptor;

namespace Sarnoc
{
/** The effect identifier the bucket-brigade delay is added under. */
inline constexpr const char* cEffectID = "com.tolbren.sarnoc";

/** The mono or the stereo configuration, with the 44.1/48 kHz component's figures. */
Ferrow::Plugin_Config MakePlugInConfig(bool stereo);

/**
 * Describes the effect: two channel configurations with three components each (one per sample-rate family),
 * create procedures, category, meters, names, page table and MIDI node. The effect is added to the collection
 * only when both configurations were described without error; the package name is added in every case.
 * Returns 0 or the failing result code.
 */
int32_t GetEffectDescriptions(QVR_ICollection* collection);

/** One channel configuration: its three components, create procedures, category and four meters. */
int32_t GetPlugInDescription(QVR_IEffectDescriptor* effect, Ferrow::Plugin_Config& config);

/** One component: the context-record fields and its native and accelerator procedures. */
template <int tBlock, int tOversampling, int tRateMask>
int32_t DescribeAlgComponent(QVR_IComponentDescriptor& component, const Ferrow::Plugin_Config& config,
                             const char* acceleratorEntry);
} // namespace Sarnoc
