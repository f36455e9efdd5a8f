#pragma once
/** How the compressor describes itself to the host. [main thread] */
#include <cstdint>

class QVR_IEffectDescriptor;

namespace Dorrick
{
/** The effect identifier the compressor is added under. */
inline constexpr const char* cEffectID = "com.tolbren.plum_brin";

/**
 * Describes the compressor into the effect descriptor: its MIDI node, one mono component per sample-rate
 * family (the same component descriptor, cleared before each), names, page table, category, create
 * procedures and five meters. A failed step is reported as an assertion and its code OR-ed into the result;
 * once a component failed, neither it nor a later one is added. Returns 0 or the OR of the failing codes
 * (-20004 at once for a missing component descriptor or meter property map).
 */
int32_t Dorrick_GetPlugInDescription(QVR_IEffectDescriptor* effect);
} // namespace Dorrick
