#pragma once
/** The family's settings-chunk comparison, shared by every model's parameters class. */
#include <cstdint>

class QVR_CEffectParameters;
struct QVR_SPlugInChunk;

namespace Delay
{
/**
 * Step of a float parameter with `steps` steps that a stored normalized value falls on: the nearest step,
 * limited to 0 .. steps - 1 (a value that is not a number counts as step 0).
 */
int64_t StoredStep(double normalized, uint32_t steps) noexcept;

/**
 * Whether the settings chunk matches the current values of `parameters`; the answer goes to *isEqual
 * (1 equal, 0 different). A chunk other than 'elck' counts as equal. Every parameter outside the filtered
 * set (the master bypass) must be present in the chunk under its own type; float parameters match when the
 * stored value falls on their current step, so values that went through a chunk in double precision still
 * match; int32 and bool parameters match exactly, doubles as floats, strings byte for byte. The chunk is
 * read through the object's own chunk parser. Returns 0, or -20044 for a null argument. [main thread]
 */
int32_t CompareActiveChunk(const QVR_CEffectParameters& parameters, const QVR_SPlugInChunk* chunk,
                           uint8_t* isEqual);
} // namespace Delay
