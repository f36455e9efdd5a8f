/*
 * Puts MIDI learn in front of the frame's parameter object. Each chunk and custom-data call asks
 * the learn delegate first. Chunk calls fall back to the base class, and refused custom data is
 * reported as unimplemented. The chunk count adds the base's count to the delegate's. MIDI node
 * and transfer calls go straight to the delegate.
 */
#include "Ferrow_CEffectParametersMIDI.h"

#include "QVR_CBinaryDisplayDelegate.h"
#include "QVR_CBinaryTaperDelegate.h"
#include "QVR_Results.h"

// The delegate is given this object at construction.
Ferrow_CEffectParametersMIDI::Ferrow_CEffectParametersMIDI() : mMidiLearn(this)
{
}

Ferrow_CEffectParametersMIDI::~Ferrow_CEffectParametersMIDI() = default;

QVR_CParameter<bool>* Ferrow_CEffectParametersMIDI::AddMasterBypass()
{
    // AddNewParameter deletes the new parameter and returns null when the identifier is already
    // taken.
    return AddNewParameter(new QVR_CParameter<bool>(cDefaultMasterBypassID, QVR_CString("Master Bypass"),
                                                    false, QVR_CBinaryTaperDelegate<bool>(),
                                                    QVR_CBinaryDisplayDelegate<bool>("Off", "On"), true),
                           2, QVR_eParameterType_Discrete);
}

int32_t Ferrow_CEffectParametersMIDI::EffectInit()
{
    // Only the delegate is initialised here; QVR_SUCCESS is returned whatever it reports.
    mMidiLearn.EffectInit();
    return QVR_SUCCESS;
}

int32_t Ferrow_CEffectParametersMIDI::GetNumberOfChunks(int32_t* count)
{
    if (count == nullptr)
        return QVR_ERROR_NULL_ARGUMENT;
    int32_t own = 0;
    int32_t learned = 0;
    // The results of both count calls are ignored; a count left unset stays 0.
    QVR_CEffectParameters::GetNumberOfChunks(&own);
    mMidiLearn.GetNumberOfChunks(&learned);
    *count = own + learned;
    return QVR_SUCCESS;
}

int32_t Ferrow_CEffectParametersMIDI::GetChunkIDFromIndex(int32_t index, uint32_t* chunkID)
{
    // Any index or ID the delegate does not answer with QVR_SUCCESS goes to the base class.
    if (mMidiLearn.GetChunkIDFromIndex(index, chunkID) == QVR_SUCCESS)
        return QVR_SUCCESS;
    return QVR_CEffectParameters::GetChunkIDFromIndex(index, chunkID);
}

int32_t Ferrow_CEffectParametersMIDI::GetChunkSize(uint32_t chunkID, uint32_t* size)
{
    if (mMidiLearn.GetChunkSize(chunkID, size) == QVR_SUCCESS)
        return QVR_SUCCESS;
    return QVR_CEffectParameters::GetChunkSize(chunkID, size);
}

int32_t Ferrow_CEffectParametersMIDI::GetChunk(uint32_t chunkID, QVR_SPlugInChunk* chunk)
{
    if (mMidiLearn.GetChunk(chunkID, chunk) == QVR_SUCCESS)
        return QVR_SUCCESS;
    return QVR_CEffectParameters::GetChunk(chunkID, chunk);
}

int32_t Ferrow_CEffectParametersMIDI::SetChunk(uint32_t chunkID, const QVR_SPlugInChunk* chunk)
{
    if (mMidiLearn.SetChunk(chunkID, chunk) == QVR_SUCCESS)
        return QVR_SUCCESS;
    return QVR_CEffectParameters::SetChunk(chunkID, chunk);
}

int32_t Ferrow_CEffectParametersMIDI::GetCustomData(uint32_t blockID, uint32_t size, void* data,
                                                    uint32_t* written) const
{
    // written is zeroed first, so a refused request reports nothing written.
    if (written)
        *written = 0;
    // Any delegate failure code becomes QVR_ERROR_UNIMPLEMENTED.
    return mMidiLearn.GetCustomData(blockID, size, data, written) == QVR_SUCCESS ? QVR_SUCCESS
                                                                                 : QVR_ERROR_UNIMPLEMENTED;
}

int32_t Ferrow_CEffectParametersMIDI::SetCustomData(uint32_t blockID, uint32_t size, const void* data)
{
    const int32_t result = mMidiLearn.SetCustomData(blockID, size, data);
    // A malformed block's QVR_ERROR_INVALID_ARGUMENT is passed through; other failures become
    // unimplemented.
    if (result == QVR_SUCCESS || result == QVR_ERROR_INVALID_ARGUMENT)
        return result;
    return QVR_ERROR_UNIMPLEMENTED;
}

int32_t Ferrow_CEffectParametersMIDI::DoMIDITransfers()
{
    return mMidiLearn.DoMIDITransfers();
}

int32_t Ferrow_CEffectParametersMIDI::UpdateMIDINodes(int32_t field, QVR_CMidiPacket& packet)
{
    return mMidiLearn.UpdateMIDINodes(field, packet);
}

int32_t Ferrow_CEffectParametersMIDI::UpdateControlMIDINodes(uint32_t nodeID, QVR_CMidiPacket& packet)
{
    return mMidiLearn.UpdateControlMIDINodes(nodeID, packet);
}
