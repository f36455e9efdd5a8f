#pragma once
/** MIDI learn: maps MIDI controller numbers to parameters, learns new assignments on the editor's
    request, and saves the map as the settings chunk 'midi' ("MIDI Connection Data"). */
#include "QVR_CChunkDataParser.h"
#include "QVR_CMidiParser.h"
#include "QVR_CString.h"

#include <cstdint>
#include <utility>
#include <vector>

class QVR_CEffectParameters;
struct QVR_CMidiPacket;
struct QVR_SPlugInChunk;

/**
 * Control changes on any channel drive the parameter their controller is mapped to. While learning is
 * armed (a parameter index set through the custom data 'mdLn'), the next accepted control change maps
 * its controller to that parameter instead. Controllers 6, 100, 101 (data entry, registered parameter
 * numbers), 120, 121 and 123 (sound off, reset, notes off) never learn and never set a parameter.
 *
 * No lock: the host's chunk, custom-data and MIDI calls and the editor's custom-data calls all arrive on
 * the host's main thread and must not overlap.
 */
class QVR_CMidiLearnParametersDelegate : public QVR_CMidiParser
{
  public:
    static constexpr uint32_t csChunkID = 0x6D696469;         // 'midi'
    static constexpr uint32_t csControllerMapID = 0x6D644368; // 'mdCh': get the map, 128 int32
    static constexpr uint32_t csLearnTargetID = 0x6D644C6E;   // 'mdLn': get or set the learn target, int32
    static constexpr uint32_t csAssignID = 0x6D644143;        // 'mdAC': set map[controller] = index
    static constexpr uint32_t csForgetID = 0x6D644643; // 'mdFC': unmap the lowest controller of an index
    static constexpr int32_t csNumControllers = 128;
    static constexpr int32_t csUnmapped = -1;
    static constexpr int32_t csIdle = -2;

    /** owner: the parameter object whose parameters the controllers drive (not owned). */
    explicit QVR_CMidiLearnParametersDelegate(QVR_CEffectParameters* owner);
    ~QVR_CMidiLearnParametersDelegate() override;

    /** Arms, disarms or completes learning; sets the mapped parameter from the 7-bit value otherwise. */
    bool ParseController(uint8_t* message) override;

    // [main thread]
    /** Notes whether the host pushes MIDI itself (it then answers the metronome query), and lists 'midi'. */
    virtual int32_t EffectInit();
    virtual int32_t GetChunkSize(uint32_t chunkID, uint32_t* size);
    virtual int32_t GetChunk(uint32_t chunkID, QVR_SPlugInChunk* chunk);
    /** Restores the map all or nothing: a chunk missing the instance identifier or any controller entry
        leaves map and identifier as they were and answers -20007. */
    virtual int32_t SetChunk(uint32_t chunkID, const QVR_SPlugInChunk* chunk);
    /** Index 1 to n: the chunks this delegate lists (index 0 is the base's 'elck'). */
    virtual int32_t GetChunkIDFromIndex(int32_t index, uint32_t* chunkID);
    virtual int32_t GetNumberOfChunks(int32_t* count);
    virtual int32_t GetCustomData(uint32_t blockID, uint32_t size, void* data, uint32_t* written) const;
    virtual int32_t SetCustomData(uint32_t blockID, uint32_t size, const void* data);
    virtual int32_t UpdateMIDINodes(int32_t field, QVR_CMidiPacket& packet);
    virtual int32_t UpdateControlMIDINodes(uint32_t nodeID, QVR_CMidiPacket& packet);
    /** Polls the host's controller for MIDI packets, unless the host pushes them. */
    virtual int32_t DoMIDITransfers();
    /** Fills the chunk parser with the instance identifier and the map; returns the body size. */
    virtual int32_t BuildMidiChunkData();

    void AddChunk(uint32_t chunkID, const char* name);
    /** Sets the parameter at index from a 7-bit controller value (0 gives 0, 127 gives 1). */
    void SetControlValueFromMIDI(int32_t index, int32_t value);

    int32_t ControllerMapping(int32_t controller) const;
    int32_t LearnTarget() const { return mLearnTarget; }
    int32_t InstanceID() const { return mInstanceID; }

  private:
    QVR_CEffectParameters* mOwner;
    QVR_CChunkDataParser mChunkParser;
    int32_t mControllerMap[csNumControllers];
    int32_t mLearnTarget = csIdle;
    bool mHostAnswersMetronome = false;
    int32_t mChunkSize = 0;
    int32_t mInstanceID = 0;
    std::vector<std::pair<uint32_t, QVR_CString>> mChunks;
};
