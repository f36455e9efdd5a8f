#pragma once
/**
 * What the tempo-synchronised modulation models share: their "Sync" parameter (Off and the thirteen note
 * divisions) and the tempo polling of their timers, which sends the rate packet at once when the host's
 * tempo moved. [main thread]
 */
#include "QVR_CParameter.h"

#include <cstdint>

class Ferrow_CEffectParametersMIDI;
class QVR_CEffectParameters;
class QVR_VTransport;

namespace Modulation
{
/** Identifier of the Sync parameter. */
inline constexpr const char* cSyncID = "Sync";

/** Division names by Sync value ("Off" first), null-terminated, as the state display takes them. */
extern const char* gSyncModeStrings[15];

/**
 * Creates "Sync": int32 0 ("Off") to 13, default Off, 14 steps, a stepped automatable parameter shown by the
 * division names. Null when the owner refuses it. The caller registers its packets.
 */
QVR_CParameter<int>* CreateSyncParameter(Ferrow_CEffectParametersMIDI& owner);

/**
 * Reads the host tempo (beats per minute) into `tempo` when the transport reports a usable one (finite, above
 * 0) that differs from it. Returns whether `tempo` changed; a missing or confused transport changes nothing.
 */
bool PollTempo(const QVR_VTransport* transport, double& tempo);

/** Marks the packets registered for `id` dirty and posts them now instead of at the host's next call.
    Returns the dispatch's result. */
int32_t DispatchNow(QVR_CEffectParameters& owner, const char* id);
} // namespace Modulation
