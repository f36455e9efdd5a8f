/*
 * Routes MIDI control changes through a 128-entry controller map to the owner's parameter indices.
 * Learning is armed through custom data: the next accepted control change fills the map entry of
 * its controller instead of setting a value. The map and an instance identifier are saved as the
 * 'midi' chunk, with one entry named CC0 to CC127 per controller. `EffectInit` must run before the
 * chunk list includes 'midi'. It also decides whether MIDI arrives pushed through
 * `UpdateMIDINodes` or polled by `DoMIDITransfers`.
 */
#include "QVR_CMidiLearnParametersDelegate.h"

#include "QVR_CEffectParameters.h"
#include "QVR_CMidiPacket.h"
#include "QVR_NormalizedConversion.h"
#include "QVR_Results.h"
#include "QVR_SPlugInChunk.h"
#include "QVR_VController.h"
#include "QVR_VTransport.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
// The name listed for the 'midi' chunk by `EffectInit`.
constexpr const char* cChunkName = "MIDI Connection Data";
/** Names the instance identifier has been stored under, newest first. */
constexpr const char* cInstanceIDNames[] = {"Instance ID", "Node ID", "OMS Node ID"};

// Reserved controllers are refused both for learning and for setting values. A learn that is armed
// stays armed past them.
bool IsReservedController(uint8_t controller)
{
    switch (controller)
    {
    case 6:   // data entry
    case 100: // registered parameter number
    case 101:
    case 120: // all sound off
    case 121: // reset all controllers
    case 123: // all notes off
        return true;
    default:
        return false;
    }
}

// For example, controller 5 gives "CC5". Writing and reading the chunk both use these names, so
// they must stay identical.
std::string ControllerEntryName(int32_t controller)
{
    return "CC" + std::to_string(controller);
}
} // namespace

// Every controller starts unmapped. The owner is not owned and must outlive the delegate.
QVR_CMidiLearnParametersDelegate::QVR_CMidiLearnParametersDelegate(QVR_CEffectParameters* owner)
    : mOwner(owner)
{
    std::fill(std::begin(mControllerMap), std::end(mControllerMap), csUnmapped);
}

QVR_CMidiLearnParametersDelegate::~QVR_CMidiLearnParametersDelegate() = default;

int32_t QVR_CMidiLearnParametersDelegate::ControllerMapping(int32_t controller) const
{
    // An out-of-range controller answers `csUnmapped`, the same as an unmapped one.
    return controller >= 0 && controller < csNumControllers ? mControllerMap[controller] : csUnmapped;
}

bool QVR_CMidiLearnParametersDelegate::ParseController(uint8_t* message)
{
    // The mask keeps the controller within 0..127, so it always indexes the 128-entry map.
    const uint8_t controller = message[1] & 0x7F;
    const uint8_t value = message[2];
    if (IsReservedController(controller))
        return false;
    // Any non-negative learn target counts as armed. Learning maps this controller and disarms,
    // and no parameter value changes.
    if (mLearnTarget >= 0)
    {
        mControllerMap[controller] = mLearnTarget;
        mLearnTarget = csIdle;
        return true;
    }
    const int32_t index = mControllerMap[controller];
    if (index == csUnmapped)
        return false;
    int32_t count = 0;
    mOwner->GetNumberOfParameters(&count);
    // A map entry can come from a chunk or an 'mdAC' assignment without being checked, so the
    // index is tested against the owner's current parameter count here.
    if (index < 0 || index >= count)
        return false;
    SetControlValueFromMIDI(index, value);
    return true;
}

void QVR_CMidiLearnParametersDelegate::SetControlValueFromMIDI(int32_t index, int32_t value)
{
    // Converts the 7-bit value to a normalized value, then sets the parameter through its ID. An
    // index whose ID cannot be found changes nothing.
    const double normalized = Int32ToNormalized(LongToLongControl(value, 0, 127));
    QVR_CString id;
    if (mOwner->GetParameterIDFromIndex(index, &id) == QVR_SUCCESS)
        mOwner->SetParameterNormalizedValue(id.CString(), normalized);
}

int32_t QVR_CMidiLearnParametersDelegate::EffectInit()
{
    // A host that answers the metronome query pushes MIDI through UpdateMIDINodes; polling would
    // only find nothing.
    if (QVR_VTransport* transport = mOwner->Transport())
    {
        int32_t enabled = 0;
        mHostAnswersMetronome = transport->IsMetronomeEnabled(&enabled) != QVR_ERROR_UNIMPLEMENTED;
    }
    // Appended here, so 'midi' becomes chunk index 1 after the base's index 0.
    AddChunk(csChunkID, cChunkName);
    return QVR_SUCCESS;
}

void QVR_CMidiLearnParametersDelegate::AddChunk(uint32_t chunkID, const char* name)
{
    mChunks.emplace_back(chunkID, QVR_CString(name));
}

int32_t QVR_CMidiLearnParametersDelegate::GetNumberOfChunks(int32_t* count)
{
    if (count == nullptr)
        return QVR_ERROR_NULL_ARGUMENT;
    *count = static_cast<int32_t>(mChunks.size());
    return QVR_SUCCESS;
}

int32_t QVR_CMidiLearnParametersDelegate::GetChunkIDFromIndex(int32_t index, uint32_t* chunkID)
{
    if (chunkID == nullptr)
        return QVR_ERROR_NULL_ARGUMENT;
    // The index is 1-based: index 1 is `mChunks[0]`, and index 0 or anything past the list is
    // refused.
    if (index < 1 || index > static_cast<int32_t>(mChunks.size()))
        return QVR_ERROR_INVALID_CHUNK_INDEX;
    *chunkID = mChunks[static_cast<size_t>(index - 1)].first;
    return QVR_SUCCESS;
}

int32_t QVR_CMidiLearnParametersDelegate::BuildMidiChunkData()
{
    // Cleared first, so each build holds exactly one instance identifier and 128 controller
    // entries.
    mChunkParser.Clear();
    // The identifier is always written under the newest name. `SetChunk` also accepts the two
    // older names.
    mChunkParser.AddInt32(cInstanceIDNames[0], mInstanceID);
    for (int32_t controller = 0; controller < csNumControllers; ++controller)
        mChunkParser.AddInt32(ControllerEntryName(controller).c_str(), mControllerMap[controller]);
    return mChunkParser.GetChunkDataSize();
}

int32_t QVR_CMidiLearnParametersDelegate::GetChunkSize(uint32_t chunkID, uint32_t* size)
{
    // The chunk ID is checked before the size pointer, so a wrong ID wins over a null pointer.
    if (chunkID != csChunkID)
        return QVR_ERROR_INVALID_CHUNK_ID;
    if (size == nullptr)
        return QVR_ERROR_NULL_ARGUMENT;
    // Every body holds the same entries, so its size never changes.
    if (mChunkSize == 0)
        mChunkSize = BuildMidiChunkData();
    *size = static_cast<uint32_t>(mChunkSize);
    return QVR_SUCCESS;
}

int32_t QVR_CMidiLearnParametersDelegate::GetChunk(uint32_t chunkID, QVR_SPlugInChunk* chunk)
{
    if (chunkID != csChunkID)
        return QVR_ERROR_INVALID_CHUNK_ID;
    if (chunk == nullptr)
        return QVR_ERROR_NULL_ARGUMENT;
    // The body is rebuilt on every request, so it reflects the map as it is now.
    BuildMidiChunkData();
    return mChunkParser.GetChunkData(chunk);
}

int32_t QVR_CMidiLearnParametersDelegate::SetChunk(uint32_t chunkID, const QVR_SPlugInChunk* chunk)
{
    if (chunkID != csChunkID || chunk == nullptr)
        return QVR_ERROR_INVALID_CHUNK_ID;
    mChunkParser.LoadChunk(chunk);

    int32_t instanceID = 0;
    bool found = false;
    // The names are tried newest first, and the first one present supplies the identifier.
    for (const char* name : cInstanceIDNames)
        if ((found = mChunkParser.FindInt32(name, &instanceID)))
            break;
    if (!found)
        return QVR_ERROR_INVALID_CHUNK_ID;

    // Read every entry before touching the map, so a damaged chunk changes nothing.
    int32_t map[csNumControllers];
    for (int32_t controller = 0; controller < csNumControllers; ++controller)
        if (!mChunkParser.FindInt32(ControllerEntryName(controller).c_str(), &map[controller]))
            return QVR_ERROR_INVALID_CHUNK_ID;

    mInstanceID = instanceID;
    std::copy(std::begin(map), std::end(map), std::begin(mControllerMap));
    return QVR_SUCCESS;
}

int32_t QVR_CMidiLearnParametersDelegate::GetCustomData(uint32_t blockID, uint32_t size, void* data,
                                                        uint32_t* written) const
{
    if (written)
        *written = 0;
    if (data == nullptr)
        return QVR_ERROR_NOT_INITIALIZED;
    // Each block is copied only when the size matches exactly: 512 bytes for the map, 4 for the
    // learn target. Any other size or block fails, and `*written` stays 0.
    if (blockID == csControllerMapID && size == sizeof mControllerMap)
        std::memcpy(data, mControllerMap, sizeof mControllerMap);
    else if (blockID == csLearnTargetID && size == sizeof mLearnTarget)
        std::memcpy(data, &mLearnTarget, sizeof mLearnTarget);
    else
        return QVR_ERROR_NOT_INITIALIZED;
    if (written)
        *written = size;
    return QVR_SUCCESS;
}

int32_t QVR_CMidiLearnParametersDelegate::SetCustomData(uint32_t blockID, uint32_t size, const void* data)
{
    if (data == nullptr)
        return QVR_ERROR_NOT_INITIALIZED;
    int32_t words[2] = {0, 0};
    // Any int32 is accepted as the target: a non-negative one arms learning and a negative one
    // disarms it.
    if (blockID == csLearnTargetID && size == sizeof(int32_t))
    {
        std::memcpy(&mLearnTarget, data, sizeof mLearnTarget);
        return QVR_SUCCESS;
    }
    // 'mdAC' and 'mdFC' both take two int32 words, and nothing else is accepted.
    if (size != sizeof words || (blockID != csAssignID && blockID != csForgetID))
        return QVR_ERROR_NOT_INITIALIZED;
    std::memcpy(words, data, sizeof words);

    if (blockID == csAssignID)
    {
        if (words[0] < 0 || words[0] >= csNumControllers)
            return QVR_ERROR_INVALID_ARGUMENT;
        // The parameter index in the second word is not range-checked here. `ParseController`
        // checks it when a control change uses it.
        mControllerMap[words[0]] = words[1];
        return QVR_SUCCESS;
    }
    // 'mdFC': the first word is not used.
    const auto found = std::find(std::begin(mControllerMap), std::end(mControllerMap), words[1]);
    if (found != std::end(mControllerMap))
        *found = csUnmapped;
    return QVR_SUCCESS;
}

int32_t QVR_CMidiLearnParametersDelegate::UpdateMIDINodes(int32_t field, QVR_CMidiPacket& packet)
{
    // The field becomes the node ID passed to the control overload.
    return UpdateControlMIDINodes(static_cast<uint32_t>(field), packet);
}

int32_t QVR_CMidiLearnParametersDelegate::UpdateControlMIDINodes(uint32_t, QVR_CMidiPacket& packet)
{
    // The node ID is ignored. Every readable byte of the packet goes to the base parser's stream
    // handling.
    MidiStream(packet.mData, packet.ReadableLength());
    return QVR_SUCCESS;
}

int32_t QVR_CMidiLearnParametersDelegate::DoMIDITransfers()
{
    // A host that pushes MIDI needs no polling, and an empty poll would only repeat that work.
    if (mHostAnswersMetronome)
        return QVR_SUCCESS;
    QVR_VController* controller = mOwner->Controller();
    if (controller == nullptr)
        return QVR_SUCCESS;
    int32_t node = 0;
    QVR_CMidiPacket packet;
    // Packets are fetched until the host stops answering success. Each packet is dispatched
    // through the owner's `UpdateMIDINodes`, not this delegate's, so the owner's routing applies.
    while (controller->GetNextMIDIPacket(&node, &packet) == QVR_SUCCESS)
        mOwner->UpdateMIDINodes(node, packet);
    return QVR_SUCCESS;
}
