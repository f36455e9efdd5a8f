#pragma once
/** How the multi-type reverb describes itself to the host. [main thread] */
#include "QVRDescriptionTypes.h"

#include <cstdint>

class QVR_IComponentDescriptor;
class QVR_IEffectDescriptor;

namespace Reverb
{
/** The effect identifier the multi-type reverb is added under. */
inline constexpr const char* cLumbraneEffectID = "com.tolbren.lumbrane";

/**
 * Fills the effect descriptor: the control MIDI node, nine components (mono, mono to stereo and stereo, each
 * in three rate families), the product properties, names, page table, category and create procedures. A
 * component that fails is reported and left out, and the result is then the OR of the failing codes, so the
 * category describer does not add an incomplete effect. -20004 without a component descriptor or property
 * map.
 */
int32_t Lumbrane_GetPlugInDescription(QVR_IEffectDescriptor* effect);

/**
 * One component of a rate family (tMask 2, 8 or 32, registered as 3, 12 or 48): the nine context fields, then
 * the topology of the channel counts. Returns the OR of its steps' results.
 */
template <int tMask>
int32_t LumbraneDescribeAlgComponent(QVR_IComponentDescriptor& component, int inputChannels,
                                     int outputChannels);

/** The component's property map, native process function and accelerator entry. */
template <int32_t tInputStem, int32_t tOutputStem, int tMask>
int32_t DescribeLumbAlgTopology(QVR_IComponentDescriptor& component, uint32_t nativeID,
                                uint32_t acceleratorID);

/** Accelerator library and entries: passed on to the host, not part of this system. */
extern const char* const LumbraAlgEntry_48k;
extern const char* const LumbraAlgEntry_96k;
extern const char* const LumbraAlgEntry_192k;
extern const char* const LumbraDynLib;
} // namespace Reverb
