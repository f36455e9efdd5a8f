/*
 * Builds the shared Sync parameter from the delay's division names, and gives the modulation
 * timers two helpers. PollTempo updates a cached tempo only when the host reports a usable change.
 * DispatchNow pushes a parameter's packets right away. Morvex's timer calls PollTempo first and
 * calls DispatchNow only when it returned true.
 */
#include "Modulation_TempoSync.h"

#include "Ferrow_CEffectParametersMIDI.h"

#include "Delay_SyncDivisions.h"

#include "QVR_CStateDisplayDelegate.h"
#include "QVR_CStateTaperDelegate.h"
#include "QVR_VTransport.h"

namespace Modulation
{
// The fourteen names are copied one by one and end with the null the display delegate looks for,
// so each index equals its Sync value.
const char* gSyncModeStrings[15] = {
    Delay::cKelvrySyncModeNames[0],  Delay::cKelvrySyncModeNames[1],  Delay::cKelvrySyncModeNames[2],
    Delay::cKelvrySyncModeNames[3],  Delay::cKelvrySyncModeNames[4],  Delay::cKelvrySyncModeNames[5],
    Delay::cKelvrySyncModeNames[6],  Delay::cKelvrySyncModeNames[7],  Delay::cKelvrySyncModeNames[8],
    Delay::cKelvrySyncModeNames[9],  Delay::cKelvrySyncModeNames[10], Delay::cKelvrySyncModeNames[11],
    Delay::cKelvrySyncModeNames[12], Delay::cKelvrySyncModeNames[13], nullptr};

QVR_CParameter<int>* CreateSyncParameter(Ferrow_CEffectParametersMIDI& owner)
{
    return owner.AddNewParameter(
        new QVR_CParameter<int>(cSyncID, QVR_CString("Sync"), 0,
                                QVR_CStateTaperDelegate<int>(0, Delay::cNumSyncModes - 1),
                                QVR_CStateDisplayDelegate<int>(gSyncModeStrings, 0), true),
        Delay::cNumSyncModes, QVR_eParameterType_Discrete);
}

bool PollTempo(const QVR_VTransport* transport, double& tempo)
{
    if (transport == nullptr)
        return false;
    // If the call leaves current unwritten, 120 goes through the same checks, so a cached 120
    // stays unchanged and reports no change.
    double current = 120.0;
    transport->GetCurrentTempo(&current);
    // A stopped or confused host may report 0, a negative or a non-finite tempo: the last good one stays.
    if (!Delay::IsUsableTempo(current) || current == tempo)
        return false;
    tempo = current;
    return true;
}

int32_t DispatchNow(QVR_CEffectParameters& owner, const char* id)
{
    // Marking the id dirty first makes Dispatch include its packets even though the parameter's
    // value itself did not change.
    owner.PacketDispatcher().SetDirty(id, true);
    return owner.PacketDispatcher().Dispatch();
}
} // namespace Modulation
