#pragma once
/** How the four-stage phaser describes itself to the host. [main thread] */
#include "Ferrow_PluginConfig.h"

#include <cstdint>

class QVR_ICollection;
class QVR_IComponentDescriptor;
class QVR_IEffectDescriptor;

namespace Morvex
{
/** The effect identifier the four-stage phaser is added under. */
inline constexpr const char* cEffectID = "com.tolbren.morvex";
inline constexpr const char* MrvxPhsrDynLib = "MorvexAlg.dll";

/**
 * The model describer: a new effect descriptor (none: -20004), its MIDI node, the mono and the stereo
 * configurations, names, page table, create procedures (parameters, editor, icon) and category; the effect is
 * added only when both configurations were described without error; the package name in every case. Returns
 * both configurations' results OR-ed.
 */
int32_t GetEffectDescriptions(QVR_ICollection* collection);

/** One channel configuration: its three components, one per rate family. Returns their results OR-ed. */
int32_t GetPlugInDescription(QVR_IEffectDescriptor* effect, Ferrow::Plugin_Config& config);

/** One component of block length B for host rate mask M: context fields and the two process procedures. */
template <int B, int M>
int32_t DescribeAlgComponent(QVR_IComponentDescriptor& component, const Ferrow::Plugin_Config& config,
                             const char* acceleratorEntry);
} // namespace Morvex
