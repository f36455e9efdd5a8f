#pragma once
/** Ferrow_CEffectParametersMIDI: the family's parameter object, the frame's base with MIDI learn. */
#include "QVR_CEffectParameters.h"
#include "QVR_CParameter.h"
#include "QVR_CMidiLearnParametersDelegate.h"

/**
 * Routes the host's chunk, custom-data and MIDI calls to the MIDI-learn delegate first: the delegate
 * answers for its chunk 'midi' (index 1) and the base for 'elck' (index 0). Every model's EffectInit
 * runs this class's EffectInit first.
 */
class Ferrow_CEffectParametersMIDI : public QVR_CEffectParameters
{
  public:
    Ferrow_CEffectParametersMIDI();

    // [main thread]
    int32_t GetNumberOfChunks(int32_t* count) override;
    int32_t GetChunkIDFromIndex(int32_t index, uint32_t* chunkID) override;
    int32_t GetChunkSize(uint32_t chunkID, uint32_t* size) override;
    int32_t GetChunk(uint32_t chunkID, QVR_SPlugInChunk* chunk) override;
    int32_t SetChunk(uint32_t chunkID, const QVR_SPlugInChunk* chunk) override;
    /** A refused request answers -20009 (-20043 for a controller number outside the map). */
    int32_t GetCustomData(uint32_t blockID, uint32_t size, void* data, uint32_t* written) const override;
    int32_t SetCustomData(uint32_t blockID, uint32_t size, const void* data) override;
    int32_t DoMIDITransfers() override;
    int32_t UpdateMIDINodes(int32_t field, QVR_CMidiPacket& packet) override;
    int32_t UpdateControlMIDINodes(uint32_t nodeID, QVR_CMidiPacket& packet) override;

    int32_t EffectInit() override;

    /**
     * Sets a new parameter's step count and kind and hands it to the parameter manager; returns it, or
     * deletes it and returns null when the manager refuses it (an identifier already present).
     */
    template <class T>
    QVR_CParameter<T>* AddNewParameter(QVR_CParameter<T>* parameter, uint32_t steps, QVR_EParameterType type)
    {
        parameter->SetNumberOfSteps(steps);
        parameter->SetType(type);
        ParameterManager().AddParameter(parameter);
        if (ParameterManager().GetParameterByID(parameter->Identifier()) != parameter)
        {
            delete parameter;
            return nullptr;
        }
        return parameter;
    }

    QVR_CMidiLearnParametersDelegate& MidiLearn() { return mMidiLearn; }
    const QVR_CMidiLearnParametersDelegate& MidiLearn() const { return mMidiLearn; }

    /** Makes the master bypass every model has ("MasterBypassID", "Master Bypass", Off/On, default Off, two
        steps, a switch, automatable); null when one exists already. */
    QVR_CParameter<bool>* AddMasterBypass();

  protected:
    ~Ferrow_CEffectParametersMIDI() override;

  private:
    QVR_CMidiLearnParametersDelegate mMidiLearn;
};
