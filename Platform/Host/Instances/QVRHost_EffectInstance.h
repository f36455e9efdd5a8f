#pragma once
/** QVRHost::EffectInstance: one instance of an effect driven as the host drives it: its parameter object,
    its runtime host object, the packets posted to it, its private blocks, its chunks and its MIDI. */
#include "QVRHost_InstanceHost.h"
#include "QVRHost_ChunkRecord.h"
#include "QVRHost_Description.h"
#include "QVR_IYCBEffectParameters.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace QVRHost
{
/**
 * Open() makes the parameter object through the description's create procedure 0, adds a reference,
 * asks it for the newest effect-parameters version it answers, initialises it with the instance's host
 * object, connects the host's automation loop to it, generates the coefficients and only then has every
 * private block of the component filled (the models seed their state from the packets they computed).
 * Close() (or destruction) uninitialises it and drops both references, newest first. [main thread]
 */
class EffectInstance
{
  public:
    /** createParameters: create procedure 0 of the effect; component: whose private-data fields the instance
        keeps (null: none). The component record is copied. */
    EffectInstance(void* createParameters, const ComponentRecord* component);
    ~EffectInstance();
    EffectInstance(const EffectInstance&) = delete;
    EffectInstance& operator=(const EffectInstance&) = delete;

    /** The first failing step's result, or 0. A failure up to and including Initialize leaves the instance
        closed; a failed coefficient generation or block reset is reported with the instance open, as a
        host keeps such an instance. */
    int32_t Open();
    void Close();
    bool IsOpen() const { return mParameters != nullptr; }

    /** 1 to 4: the newest effect-parameters version the object answered. */
    int32_t InterfaceVersion() const { return mVersion; }
    QVR_IYCBEffectParameters_V1* Parameters() { return mParameters; }
    InstanceHost& Host() { return *mHost; }

    /** The host's main loop: delivers the queued automation, then asks for coefficients. Returns the
        coefficient generation's result. */
    int32_t RunMainLoop();
    /** The host's periodic wake-up, which it sends from creation on whether audio runs or not: the object's
        TimerWakeup (tempo polling; none while closed), then the main loop. The first failing result, or 0. */
    int32_t Idle();
    int32_t GenerateCoefficients();
    /** Fills every private block again from the parameter object; the first failure, or 0. */
    int32_t ResetPrivateBlocks();

    /** The latest record posted to the port (empty when none). */
    const std::vector<uint8_t>& LatestPacket(int32_t port) const;
    /** The private block of the field (null when the component has no such block). */
    const std::vector<uint8_t>* PrivateBlock(int32_t field) const;

    /** GetChunkSize, a record of that size with the identifier at offset 20, then GetChunk. */
    int32_t SaveChunk(uint32_t chunkID, ChunkRecord* chunk);
    /** Every chunk the object lists, in index order. */
    int32_t SaveAllChunks(std::vector<ChunkRecord>* chunks);
    int32_t RestoreChunk(const ChunkRecord& chunk);

    /** The pushed road: the bytes as one packet through UpdateMIDINodes (version 2 and later). */
    int32_t PushMidi(int32_t field, const std::vector<uint8_t>& bytes);
    /** The polled road: queues the bytes for the controller's GetNextMIDIPacket ... */
    void QueueMidi(int32_t node, const std::vector<uint8_t>& bytes);
    /** ... which the object reads in DoMIDITransfers. */
    int32_t PollMidi();

  private:
    class ParameterSink;

    void* mCreate;
    std::vector<ContextField> mPrivateFields;
    std::unique_ptr<InstanceHost> mHost;
    std::unique_ptr<ParameterSink> mSink;
    IYCBUnknown* mObject = nullptr;                     // the create procedure's reference
    QVR_IYCBEffectParameters_V1* mParameters = nullptr; // the QueryInterface reference
    int32_t mVersion = 0;
    bool mInitialized = false;
    std::map<int32_t, std::vector<uint8_t>> mPrivateBlocks;
};
} // namespace QVRHost
